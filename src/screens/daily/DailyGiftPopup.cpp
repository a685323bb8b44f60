// The daily-gift popup.
#include "screens/daily/DailyGiftPopup.h"

#include <string>

#include "data/DataTypes.h"
#include "data/boosters/BoosterType.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "fb/ConnectingFBPopup.h"
#include "platform/display/Clip.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "screens/daily/DailyGiftCard.h"
#include "screens/main/MainScreen.h"
#include "social/SocialManager.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

namespace {

// Runs one showing of the daily gift, from reset cards to the granted gift. updateView resets
// cards and buttons before the show animation; postUpdateView then either has the user save the
// next gift state or shows the days already received. When that save ends, onGiftSaved grants
// cheese or a booster and saves the profile. A guest is led to the connecting popup instead, whose
// hiding may open the gift again. A showing counter tells whether a late answer still belongs to
// the cards on screen.
tarnquill::ListenerId connectingId(const void* owner) { return {owner, "DailyGiftPopup::onConnectingHidden"}; }

void setShown(const std::shared_ptr<platform::DisplayObject>& object, bool on) {
  if (object) object->setVisible(on);
}

}  // namespace

DailyGiftPopup::DailyGiftPopup()
    : AbstractPopupScreen(popupArt(DailyGiftPopup::CLASS_NAME), tarnquill::ClassHelper::createClipByName(ANIMATION_TOP),
                          ScreenConfigs::dailyGiftScreenTexts) {}

DailyGiftPopup::~DailyGiftPopup() = default;

bool DailyGiftPopup::isConnected() {
  return SocialManager::instance && SocialManager::instance->platformId == SocialManager::PLATFORM_FACEBOOK;
}

void DailyGiftPopup::constructView() {
  AbstractPopupScreen::constructView();
  // Clips count from 0 and days from 1: "bonus0" is day 1, "bonus4" day 5. A clip missing from the
  // art leaves its slot null, so code that uses the cards tests each one.
  for (int i = 0; i < CARDS; ++i) {
    auto clip = viewComponent->getChildByNameAs<platform::Clip>("bonus" + std::to_string(i));
    if (clip) cards_[static_cast<size_t>(i)] = std::make_shared<DailyGiftCard>(clip, i + 1);
  }
  connectButton_ = initAnimatedCustomButton("connectButton", 0);
  okButton_ = initAnimatedCustomButton("okButton", 0);
}

std::shared_ptr<platform::DisplayObject> DailyGiftPopup::waitAnim() const {
  return viewComponent ? viewComponent->getChildByName("waitAnim") : nullptr;
}

HudText DailyGiftPopup::text(const char* name) const { return HudText::find(viewComponent, name); }

void DailyGiftPopup::updateView() {
  AbstractPopupScreen::updateView();
  ++showing_;
  setShown(waitAnim(), false);
  text("comeBackText").setVisible(false);
  const bool connected = isConnected();
  if (connectButton_) connectButton_->setVisible(!connected);
  if (closeButton) closeButton->setVisible(!connected);
  text("stayLoggedText").setVisible(!connected);
  if (okButton_) okButton_->setVisible(false);
  showReceived(0);
}

void DailyGiftPopup::showReceived(int days) {
  receivedDays_ = days;
  // With days at 2, cards 1 and 2 are received and 3 to 5 are not; 0 resets them all.
  for (const auto& card : cards_) {
    if (card) card->setReceivedState(card->day() <= days);
  }
}

void DailyGiftPopup::postUpdateView() {
  AbstractPopupScreen::postUpdateView();
  User* user = ProfileManager::currentUser;
  if (!isConnected() || !user) return;
  if (user->checkDailyBoosterWon() || user->dailyGiftCycle() == 0) {
    setShown(waitAnim(), true);
    const uint64_t showing = showing_;
    // The answer may come after the popup is gone, so the callback holds a weak token and tests it
    // before touching this.
    user->saveNextDailyGiftState([this, alive = std::weak_ptr<void>(lifeToken()), showing] {
      if (!alive.expired()) onGiftSaved(showing);
    });
    return;
  }
  showReceived(user->dailyGiftCycle());
  showDone();
}

void DailyGiftPopup::onGiftSaved(uint64_t showing) {
  User* user = ProfileManager::currentUser;
  if (!user) return;
  const int day = user->dailyGiftCycle();
  const bool sameShowing = showing == showing_;
  // Today's card is left unreceived for now, since its own animation turns it: on day 3, cards 1
  // and 2 are set here and card 3 below.
  if (sameShowing) showReceived(day - 1);
  // A day outside 1 to 5 gives no card, which keeps the index within the array.
  const std::shared_ptr<DailyGiftCard> card = day >= 1 && day <= CARDS ? cards_[static_cast<size_t>(day - 1)] : nullptr;
  if (day == User::dailyGiftPeriods) {
    const BoosterType* booster = DataTypes::instance ? DataTypes::instance->getDailyBooster() : nullptr;
    // The grant does not depend on sameShowing, only the drawing does: a player who closed and
    // reopened the popup still gets the gift.
    if (booster) user->addBooster(booster, 1, false);
    if (sameShowing && card) card->showReceivedAnimation(booster);
  } else {
    user->setCheesePurchased(user->cheesePurchased() + User::getCheeseBonus(day));
    if (sameShowing && card) card->showReceivedAnimation();
  }
  // showReceived left the count at day - 1, and the card's animation does not raise it.
  if (sameShowing) receivedDays_ = day;
  user->saveProfile(true);
  if (sameShowing) showDone();
}

void DailyGiftPopup::onConnectingHidden() {
  if (auto connecting = connecting_.lock()) connecting->removeEventListener(EVENT_HIDDEN, connectingId(this));
  connecting_.reset();
  const User* user = ProfileManager::currentUser;
  if (user && user->synced() && ScreenManager::instance) ScreenManager::instance->showDailyGiftPopup();
}

void DailyGiftPopup::showDone() {
  text("comeBackText").setVisible(true);
  setShown(waitAnim(), false);
  // updateView hides the button, so its entrance plays once per showing even if this is called
  // again.
  if (okButton_ && !okButton_->visible()) {
    okButton_->setVisible(true);
    okButton_->showWithDelay(0);
  }
}

void DailyGiftPopup::postAnimationButtonLogic() {
  AbstractPopupScreen::postAnimationButtonLogic();
  ScreenManager* screens = ScreenManager::instance;
  if (!screens) return;
  if (connectButton_ && pressedButton == connectButton_->button()) {
    if (const auto& connecting = screens->connectingPopup) {
      connecting_ = connecting;
      // Listening starts before the connecting popup is shown, so its hiding cannot be missed.
      connecting->addEventListener(
          EVENT_HIDDEN, connectingId(this), [this](const tarnquill::EventArgs&) { onConnectingHidden(); }, lifeToken());
    }
    screens->showConnectingPopup();
    return;
  }
  if (screens->mainScreen) screens->mainScreen->checkForMailBoxShow();
}

}  // namespace pelloria
