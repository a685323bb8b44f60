// The no-cheese popup.
#include "screens/popups/NoCheeseScreen.h"

#include "platform/display/Clip.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

// Wires one button and, when it was the one pressed, opens the shop. prevScreen is read only at
// that moment, so it must be set before the tap is handled.
NoCheeseScreen::NoCheeseScreen()
    : AbstractPopupScreen(popupArt(CLASS_NAME), tarnquill::ClassHelper::createClipByName(ANIMATION_CENTER),
                          ScreenConfigs::noCheeseScreenTexts) {}

NoCheeseScreen::~NoCheeseScreen() = default;

void NoCheeseScreen::constructView() {
  AbstractPopupScreen::constructView();
  shopButton_ = initAnimatedCustomButton("shopButton", 0);
}

void NoCheeseScreen::postAnimationButtonLogic() {
  AbstractPopupScreen::postAnimationButtonLogic();
  // A press of another button ends here with the base logic alone.
  if (!shopButton_ || pressedButton != shopButton_->button()) return;
  if (ScreenManager::instance) ScreenManager::instance->showShopScreen(prevScreen);
}

}  // namespace pelloria
