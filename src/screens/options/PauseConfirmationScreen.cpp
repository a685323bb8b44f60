// The pause popup's confirmation.
#include "screens/options/PauseConfirmationScreen.h"

#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

// Supplies the clip, the centre animation and the texts; asking, answering and the confirmed flag
// all come from the base class.
PauseConfirmationScreen::PauseConfirmationScreen()
    : ConfirmationScreen(tarnquill::ClassHelper::createClipByName(CLASS_NAME),
                         tarnquill::ClassHelper::createClipByName(ANIMATION_CENTER),
                         ScreenConfigs::pauseConfirmationScreenTexts) {}

}  // namespace pelloria
