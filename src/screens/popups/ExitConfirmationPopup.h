// "Do you really want to quit?": No closes it, OK closes the game.
#pragma once

#include "screens/popups/ConfirmationScreen.h"

namespace pelloria {

class ExitConfirmationPopup : public ConfirmationScreen {
 public:
  static constexpr const char* CLASS_NAME = "confirmExitScreenClip";

  ExitConfirmationPopup();

 protected:
  void onOk() override;
  void onNo() override;
};

}  // namespace pelloria
