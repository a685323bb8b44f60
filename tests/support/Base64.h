// Base64 text to bytes, for fixtures and the checks on keys: the game's own decoder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tarnquill/utils/Base64.h"

namespace pelloria::test {

// The bytes of a Base64 text (padded, no line breaks); none when it is not one.
inline std::optional<std::string> decodeBase64(std::string_view text) { return tarnquill::Base64::decode(text); }

}  // namespace pelloria::test
