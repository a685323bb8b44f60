// The no-cheese popup.
#include "screens/popups/NoCheeseScreen.h"

#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "screens/ScreenManager.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

namespace {
std::shared_ptr<platform::Clip> art() {
  auto clip = tarnquill::ClassHelper::createClipByName(NoCheeseScreen::CLASS_NAME);
  if (!clip) {
    platform::trace("popup: no art class {}", NoCheeseScreen::CLASS_NAME);
    clip = std::make_shared<platform::Clip>();
  }
  return clip;
}
}  // namespace

NoCheeseScreen::NoCheeseScreen()
    : AbstractPopupScreen(art(), tarnquill::ClassHelper::createClipByName(ANIMATION_CENTER),
                          ScreenConfigs::noCheeseScreenTexts) {}

NoCheeseScreen::~NoCheeseScreen() = default;

void NoCheeseScreen::constructView() {
  AbstractPopupScreen::constructView();
  shopButton_ = initAnimatedCustomButton("shopButton", 0);
}

void NoCheeseScreen::postAnimationButtonLogic() {
  AbstractPopupScreen::postAnimationButtonLogic();
  if (!shopButton_ || pressedButton != shopButton_->button()) return;
  if (ScreenManager::instance) ScreenManager::instance->showShopScreen(prevScreen);
}

}  // namespace pelloria
