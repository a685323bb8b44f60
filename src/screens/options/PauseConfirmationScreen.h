// "Are you sure?" before a level is replayed or left from the pause popup: the level's progress
// and a life would be lost.
#pragma once

#include "screens/popups/ConfirmationScreen.h"

namespace pelloria {

class PauseConfirmationScreen : public ConfirmationScreen {
 public:
  static constexpr const char* CLASS_NAME = "areYouSureScreenClip";

  PauseConfirmationScreen();
};

}  // namespace pelloria
