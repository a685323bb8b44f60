// The rate-the-game popup.
#include "screens/rateup/RateUpPopup.h"

#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/display/Clip.h"
#include "platform/lifecycle/NativeApplication.h"
#include "screens/PopupArt.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

RateUpPopup::RateUpPopup()
    : AbstractPopupScreen(popupArt(CLASS_NAME), tarnquill::ClassHelper::createClipByName(ANIMATION_TOP),
                          ScreenConfigs::rateScreenTexts) {}

RateUpPopup::~RateUpPopup() = default;

void RateUpPopup::constructView() {
  AbstractPopupScreen::constructView();
  // A plain button: it shows with the popup, without an appear animation of its own.
  rateButton_ = initButton("buyButton", [this](platform::Event&) { onRate(); });
}

void RateUpPopup::onRate() {
  platform::NativeApplication::openWebPage(rateURL);
  if (User* user = ProfileManager::currentUser) {
    user->setRated(true);
    user->saveProfile(false);
  }
  clickButton(rateButton_);
}

void RateUpPopup::reset() {
  rateURL.clear();
  disabled = false;
}

}  // namespace pelloria
