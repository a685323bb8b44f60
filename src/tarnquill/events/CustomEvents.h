// Event keys shared by several views.
#pragma once

namespace tarnquill {

struct CustomEvents {
  static constexpr const char* EVENT_CLICK = "EVENT_CLICK";
};

}  // namespace tarnquill
