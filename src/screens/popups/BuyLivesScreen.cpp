// The buy-lives popup.
#include "screens/popups/BuyLivesScreen.h"

#include "system/SystemProperties.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/display/Clip.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "screens/main/MainScreen.h"
#include "screens/ui/LivesViewComponent.h"
#include "social/SocialManager.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

namespace {

// Shows the player's lives and offers a refill, a request to friends or, when the lives are full,
// the upgrade. updateView picks texts and buttons from the current user's lives, and a listener
// held from show to onHidden repeats that at each change. Buying and asking friends act with the
// popup left open, while the upgrade opens only after it has hidden. The listener follows the user
// who was current when it was added, so listenToLives has to be called again to follow another.
tarnquill::ListenerId livesId(const void* owner) { return {owner, "BuyLivesScreen::onLivesChanged"}; }

void setShown(const std::shared_ptr<platform::DisplayObject>& object, bool on) {
  if (object) object->setVisible(on);
}

}  // namespace

BuyLivesScreen::BuyLivesScreen()
    : AbstractPopupScreen(popupArt(CLASS_NAME), tarnquill::ClassHelper::createClipByName(ANIMATION_CENTER),
                          ScreenConfigs::noLivesScreenTexts) {}

// Covers a popup destroyed without onHidden, whose listener would otherwise still be registered
// with the user.
BuyLivesScreen::~BuyLivesScreen() { listenToLives(false); }

void BuyLivesScreen::constructView() {
  AbstractPopupScreen::constructView();
  for (const char* name : {"noLivesText", "fullText", "refillLivesText", "nextLifeText", "orText", "moreMaxLivesText"})
    text(name);
  // The popup's own clip carries the counter's texts; the counter takes no taps here.
  livesView_ = std::make_shared<LivesViewComponent>(viewComponent, false);
  buyButton_ = initAnimatedCustomButton("buyButton", 0);
  askFriendsButton_ = initAnimatedCustomButton("askFriendsButton", 1);
  viewVideoButton_ = initAnimatedCustomButton("viewVideoButton", 2);
  upgradeButton_ = initAnimatedCustomButton("upgradeButton", 3);
  // The price is nested inside the buy button's own skin, so it is looked up there and not in the
  // popup's clip.
  if (buyButton_ && buyButton_->button()->skin()) {
    priceText_ =
        HudText::find(buyButton_->button()->skin()->getChildByNameAs<platform::Container>("btnName"), "livesPriceText");
  }
}

std::shared_ptr<platform::DisplayObject> BuyLivesScreen::part(const char* name) const {
  return viewComponent ? viewComponent->getChildByName(name) : nullptr;
}

void BuyLivesScreen::updateView() {
  AbstractPopupScreen::updateView();
  User* user = ProfileManager::currentUser;
  if (!user) return;
  // Read first: the lives catch up with the refill by time.
  const int lives = user->lives();
  const bool full = user->isFullLives();
  // Three states: with 0 of 5 lives the no-lives text shows, with 3 of 5 the refill text and the
  // full heart, with 5 of 5 the full text, the heart and the upgrade. Buying and asking friends
  // are offered in the first two.
  text("noLivesText").setVisible(lives == 0);
  text("fullText").setVisible(full);
  text("refillLivesText").setVisible(lives > 0 && !full);
  setShown(part("fullHeart"), lives > 0);
  text("nextLifeText").setVisible(!full);
  text("orText").setVisible(!full);
  if (buyButton_) buyButton_->setVisible(!full);
  if (askFriendsButton_) askFriendsButton_->setVisible(!full);
  priceText_.setText(std::to_string(user->getLivesFullRefillCost()));
  // Hidden in every state, so the button never shows after a refresh.
  if (viewVideoButton_) viewVideoButton_->setVisible(false);
  text("moreMaxLivesText").setVisible(full);
  if (upgradeButton_) upgradeButton_->setVisible(full);
}

void BuyLivesScreen::listenToLives(bool on) {
  // The user is held by plain pointer, so the life token is checked before it is touched; a user
  // already gone needs no removal.
  if (listenedUser_ && !listenedUserAlive_.expired())
    listenedUser_->removeEventListener(User::EVENT_LIVES_CHANGED, livesId(this));
  // The old listener is always removed first, so showing twice leaves one listener, and a changed
  // current user is picked up.
  listenedUser_ = nullptr;
  if (!on) return;
  User* user = ProfileManager::currentUser;
  if (!user) return;
  listenedUser_ = user;
  listenedUserAlive_ = user->lifeToken();
  user->addEventListener(
      User::EVENT_LIVES_CHANGED, livesId(this), [this](const tarnquill::EventArgs&) { onLivesChanged(); }, lifeToken());
}

void BuyLivesScreen::show() {
  // From the moment it is shown: a life that comes during the appear animation shows too.
  listenToLives(true);
  AbstractPopupScreen::show();
}

void BuyLivesScreen::onHidden() {
  listenToLives(false);
  AbstractPopupScreen::onHidden();
}

void BuyLivesScreen::onLivesChanged() {
  updateView();
  // While it appears, its buttons come in at the end of the animation anyway.
  if (!isShown) return;
  User* user = ProfileManager::currentUser;
  if (user && user->isFullLives()) {
    // Full lives swap the offered buttons, buy and ask for upgrade, so the buttons are taken away
    // and brought in again.
    hideButtons();
    showButtons();
  }
}

void BuyLivesScreen::preAnimationButtonClick(const std::shared_ptr<tarnquill::CustomButton>& button) {
  if (buyButton_ && button == buyButton_->button()) {
    // Clearing the press keeps the popup open and leaves nothing for postAnimationButtonLogic to
    // act on.
    pressedButton = nullptr;
    buy();
    return;
  }
  if (askFriendsButton_ && button == askFriendsButton_->button()) {
    pressedButton = nullptr;
    askFriends();
    return;
  }
  AbstractPopupScreen::preAnimationButtonClick(button);
}

void BuyLivesScreen::buy() {
  User* user = ProfileManager::currentUser;
  if (!user) return;
  // Success refreshes the popup in place, though the lives listener may already have done so; a
  // refused refill leads to the screen for too little currency, with the main screen passed along.
  if (user->refillLives()) {
    updateView();
    hideButtons();
    showButtons();
    return;
  }
  if (ScreenManager* screens = ScreenManager::instance) screens->showNoCheeseScreen(screens->mainScreen);
}

void BuyLivesScreen::askFriends() {
  ScreenManager* screens = ScreenManager::instance;
  if (!screens) return;
  // Asking friends needs a social account, so without one the player is first invited to connect.
  if (!SocialManager::instance || !SocialManager::instance->isSocialConnected()) {
    screens->showConnectPopup(CONNECT_LIVES);
    return;
  }
  screens->showFriendScreen(MESSAGE_TYPE_REQUEST, ITEM_LIFE);
}

void BuyLivesScreen::postAnimationButtonLogic() {
  AbstractPopupScreen::postAnimationButtonLogic();
  // The upgrade button is not caught before the hide, so its press is still recorded here. The
  // check for the button itself keeps a missing one from matching an empty press.
  if (upgradeButton_ && pressedButton == upgradeButton_->button() && ScreenManager::instance)
    ScreenManager::instance->showUpgradeScreen();
}

}  // namespace pelloria

namespace pelloria {
HudText BuyLivesScreen::text(const char* name) const { return HudText::find(viewComponent, name); }
}  // namespace pelloria
