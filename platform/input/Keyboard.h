// Key codes the game and the backends share; Escape and the phone's back key are one key.
#pragma once

namespace platform {

struct Keyboard {
  // The phone's back key; its default action quits the application.
  static constexpr int BACK = 16777238;
  // Escape arrives from the backends with this code and is turned into BACK by the stage.
  static constexpr int ESCAPE = 27;
  static constexpr int ENTER = 13;
  static constexpr int SPACE = 32;
  static constexpr int LEFT = 37;
  static constexpr int UP = 38;
  static constexpr int RIGHT = 39;
  static constexpr int DOWN = 40;
  // Letters use their upper-case character codes (A = 65 ... Z = 90), digits 48 to 57.
  static constexpr int A = 65;
  static constexpr int Z = 90;
};

}  // namespace platform
