// The debug log of the general library.
#pragma once

#include <string_view>

#include "platform/core/Trace.h"

namespace tarnquill {

inline void echo(std::string_view text) { platform::Trace::line(text); }

}  // namespace tarnquill
