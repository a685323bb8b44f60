// The plain backdrop behind the level start, win and loss popups.
#pragma once

#include "screens/AbstractScreen.h"

namespace pelloria {

class BetweenLevelScreen : public AbstractScreen {
 public:
  static constexpr const char* CLASS_NAME = "betweenLevelScreen";
  BetweenLevelScreen();
};

}  // namespace pelloria
