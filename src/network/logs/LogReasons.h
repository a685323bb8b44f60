// Why a change-log event happened, as the game server reads it.
#pragma once

namespace pelloria {

struct LogReasons {
  static constexpr const char* NONE = "NONE";
  // A friend's gift.
  static constexpr const char* MESSAGE = "Message";
  // The lives timer.
  static constexpr const char* TIMER = "Timer";
  // Bought with cheese.
  static constexpr const char* PURCHASED = "Purchased";
  static constexpr const char* MISC = "Misc";
};

}  // namespace pelloria
