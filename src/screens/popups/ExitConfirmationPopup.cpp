// The quit confirmation.
#include "screens/popups/ExitConfirmationPopup.h"

#include "screens/ApplicationLink.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

// Reports each answer through the base first, so listeners hear it before the popup hides or the
// application is told to exit.
ExitConfirmationPopup::ExitConfirmationPopup()
    : ConfirmationScreen(tarnquill::ClassHelper::createClipByName(CLASS_NAME),
                         tarnquill::ClassHelper::createClipByName(ANIMATION_CENTER),
                         ScreenConfigs::exitConfirmationScreenTexts) {}

void ExitConfirmationPopup::onOk() {
  ConfirmationScreen::onOk();
  // Without an ApplicationLink, OK only reports the answer.
  if (ApplicationLink::instance) ApplicationLink::instance->exit();
}

void ExitConfirmationPopup::onNo() {
  ConfirmationScreen::onNo();
  hide();
}

}  // namespace pelloria
