// Base64 text of bytes and back (the standard alphabet, padded, no line breaks): bytes kept in
// stores of JSON values travel as such text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarnquill {

struct Base64 {
  static std::string encode(std::string_view bytes);
  // The bytes of the text; none when it is no padded Base64 text of the standard alphabet.
  static std::optional<std::string> decode(std::string_view text);
};

}  // namespace tarnquill
