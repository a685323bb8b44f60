// The last-chance offer.
#include "screens/level/AboutToLooseScreen.h"

#include <algorithm>

#include "analytics/AnalyticsManager.h"
#include "data/DataTypes.h"
#include "data/achievements/AchievementsManager.h"
#include "data/boosters/Booster.h"
#include "data/restrictions/Restriction.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/LevelManager.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "screens/ui/BoosterButton.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"
#include "tarnquill/utils/EnumCodes.h"

namespace pelloria {

namespace {

// Each reason's picture, reason text and offer text.
struct Layout {
  // Its code serves as the screen type, so setLooseRestriction can pick the matching layout by the
  // restriction's type.
  RestrictionType::Kind reason;
  const char* parts[3];
};
constexpr Layout kLayouts[] = {
    {RestrictionType::TYPE_LASER, {"reasonLaser", "laserText", "rollBack"}},
    {RestrictionType::TYPE_BALLS, {"reasonOutOfBalls", "outOfBallsText", "getMoreBalls"}},
    {RestrictionType::TYPE_TIME, {"reasonOutOfTime", "outOfTimeText", "getMoreTime"}},
    {RestrictionType::LOOSE_POISON, {"reasonPoison", "poisonText", "antidote"}},
};

// Adding and removing the listener must use the same owner and name, so both build the id here.
platform::ListenerId boosterClickId(const void* owner) { return {owner, "AboutToLooseScreen::onBoosterClick"}; }
tarnquill::ListenerId infoHiddenId(const void* owner) { return {owner, "AboutToLooseScreen::onInfoHidden"}; }

}  // namespace

AboutToLooseScreen::AboutToLooseScreen()
    : AbstractPopupScreen(popupArt(CLASS_NAME, "last-chance offer"),
                          tarnquill::ClassHelper::createClipByName(ANIMATION_CENTER),
                          ScreenConfigs::aboutToLooseScreenTexts) {}

AboutToLooseScreen::~AboutToLooseScreen() {
  stopListeningToInfo();
  if (currentBoosterButton_) currentBoosterButton_->removeEventListener(platform::Event::CLICK, boosterClickId(this));
}

void AboutToLooseScreen::constructView() {
  AbstractPopupScreen::constructView();
  if (!viewComponent) return;
  boosterContainer_ = viewComponent->getChildByNameAs<platform::Container>("boosterContainer");
  // The price text lies two levels down, in the "btnName" container of the buy button's skin.
  if (auto buySkin = viewComponent->getChildByNameAs<platform::Container>("buyButton")) {
    priceText_ = HudText::find(buySkin->getChildByNameAs<platform::Container>("btnName"), "boosterPriceText");
  }
  // Registers one screen type per reason. A picture or text missing from the clip is left out of
  // its group.
  for (const auto& layout : kLayouts) {
    DisplayObjects parts;
    for (const char* name : layout.parts) {
      if (auto part = viewComponent->getChildByName(name)) parts.push_back(part);
    }
    addScreenType(tarnquill::toCode(layout.reason), std::move(parts));
  }
  initAnimatedViewManager("boosterContainer", 0);
  auto buyPart = initAnimatedCustomButton("buyButton", 1);
  auto giveUpPart = initAnimatedCustomButton("btnGiveUp", 2);
  if (auto info = initAnimatedViewManager("btnInfoIcon", 3)) {
    // A mark only: the booster's own picture is what takes the tap.
    info->viewComponent->setMouseEnabled(false);
    info->viewComponent->setMouseChildren(false);
  }
  // The plain buttons are kept because presses are recognised by comparing pointers with them.
  buyButton_ = buyPart ? buyPart->button() : nullptr;
  giveUpButton_ = giveUpPart ? giveUpPart->button() : nullptr;
}

// Gives null without a restriction or the data tables, and when the restriction answers with a
// negative id, its sign for having no booster.
const BoosterType* AboutToLooseScreen::offeredBoosterType() const {
  if (!looseRestriction_ || !DataTypes::instance) return nullptr;
  const int id = looseRestriction_->getBoosterLevelForRestriction();
  return id < 0 ? nullptr : DataTypes::instance->getBoosterType(id);
}

bool AboutToLooseScreen::hasOffer() const { return offerOpen_ && offeredBoosterType(); }

int AboutToLooseScreen::price() const {
  const BoosterType* type = offeredBoosterType();
  User* user = ProfileManager::currentUser;
  // Uses the same buyRate_ as the purchase in buy, so the price shown and the price asked for stay
  // in step. Without a booster or a user it is 0.
  return type && user ? user->getBoosterPrice(*type, buyRate_) : 0;
}

void AboutToLooseScreen::setLooseRestriction(std::shared_ptr<Restriction> restriction, int tryNumber) {
  looseRestriction_ = std::move(restriction);
  // Offer 5 is priced as offer 3, and 0 is raised to 1.
  buyRate_ = std::clamp(tryNumber, 1, MAX_BUY_RATE);
  // Must follow the assignment of looseRestriction_, from which the offered booster is worked out.
  // A reason without a booster leaves the offer closed.
  offerOpen_ = offeredBoosterType() != nullptr;
  setScreenType(looseRestriction_ ? tarnquill::toCode(looseRestriction_->type()) : -1);
}

void AboutToLooseScreen::updateView() {
  AbstractPopupScreen::updateView();
  // The old button loses its listener and is deactivated before it is dropped. The container is
  // then emptied, so repeated updates don't pile up skins.
  if (currentBoosterButton_) {
    currentBoosterButton_->removeEventListener(platform::Event::CLICK, boosterClickId(this));
    currentBoosterButton_->deactivate();
    currentBoosterButton_.reset();
  }
  if (boosterContainer_) boosterContainer_->removeChildren();
  const BoosterType* type = offeredBoosterType();
  // Without a booster the price is blank and no button is made, so currentBoosterButton_ stays
  // null.
  if (!type) {
    priceText_.setText("");
    return;
  }
  currentBoosterButton_ = std::make_shared<BoosterButton>(std::make_shared<Booster>(type, false));
  priceText_.setText(std::to_string(price()));
  if (boosterContainer_ && currentBoosterButton_->skin()) boosterContainer_->addChild(currentBoosterButton_->skin());
  currentBoosterButton_->addEventListener(
      platform::Event::CLICK, boosterClickId(this), [this](platform::Event&) { onBoosterClick(); }, lifeToken());
}

void AboutToLooseScreen::show() {
  // Shown again (after the shop, say): a press or an info popup of before no longer counts.
  stopListeningToInfo();
  pressedButton = nullptr;
  purchased_ = false;
  AbstractPopupScreen::show();
}

void AboutToLooseScreen::preAnimationButtonClick(const std::shared_ptr<tarnquill::CustomButton>& button) {
  // A press on buy skips the base handling, because buy itself decides whether the popup hides or
  // stays.
  if (button && button == buyButton_) {
    buy();
    return;
  }
  AbstractPopupScreen::preAnimationButtonClick(button);
}

void AboutToLooseScreen::buy() {
  const BoosterType* type = offeredBoosterType();
  User* user = ProfileManager::currentUser;
  if (!hasOffer() || !type || !user) {
    // Forgets the press, so that it can't later be taken for an answer to the offer.
    pressedButton = nullptr;
    return;
  }
  if (user->buyBooster(type, false, buyRate_)) {
    if (AnalyticsManager::instance && LevelManager::instance && LevelManager::instance->currentLevelProgress)
      AnalyticsManager::instance->onBoosterBought(*type, *LevelManager::instance->currentLevelProgress);
    // Set before hide, since postAnimationButtonLogic reads this flag to tell a purchase from
    // giving up.
    purchased_ = true;
    hide();
    return;
  }
  // Too little cheese: nothing is charged and the offer stays under the no-cheese popup.
  pressedButton = nullptr;
  if (ScreenManager::instance) ScreenManager::instance->showNoCheeseScreen(ScreenManager::instance->gameScreen);
}

void AboutToLooseScreen::onBoosterClick() {
  if (!hasOffer() || !currentBoosterButton_ || !ScreenManager::instance) return;
  // This button is neither the give-up nor the close button, so postAnimationButtonLogic doesn't
  // count the press as a loss.
  pressedButton = currentBoosterButton_;
  // Drops the link to an earlier info popup, so that one popup at a time reports back here.
  stopListeningToInfo();
  auto info = ScreenManager::instance->showBoosterInfoScreen(currentBoosterButton_->booster(), buyRate_);
  if (!info) {
    pressedButton = nullptr;
    return;
  }
  // Held weakly: this screen doesn't keep the info popup alive, and stopListeningToInfo copes with
  // one that is gone.
  infoPopup_ = info;
  info->addEventListener(
      EVENT_HIDDEN, infoHiddenId(this), [this](const tarnquill::EventArgs&) { onInfoHidden(); }, lifeToken());
}

void AboutToLooseScreen::onInfoHidden() {
  stopListeningToInfo();
  // The booster was paid for in the info popup, so it is not charged again; the screen just hides
  // and applies it. Otherwise the offer stays open.
  if (hasOffer() && ScreenManager::instance && ScreenManager::instance->isInfoBoosterBought()) {
    purchased_ = true;
    hide();
    return;
  }
  pressedButton = nullptr;
}

void AboutToLooseScreen::stopListeningToInfo() {
  if (auto info = infoPopup_.lock()) info->removeEventListener(EVENT_HIDDEN, infoHiddenId(this));
  infoPopup_.reset();
}

void AboutToLooseScreen::postAnimationButtonLogic() {
  // The flag is copied and cleared first, so one purchase can't apply the booster twice.
  const bool bought = purchased_;
  purchased_ = false;
  if (bought) {
    // The booster is applied before the offer closes, because applyBooster still needs the
    // restriction and onOfferClosed hands control to outside code.
    applyBooster();
    closeOffer();
    return;
  }
  // Giving up and closing both lose the level. Another button, or none, leaves the offer open.
  if (pressedButton && (pressedButton == giveUpButton_ || pressedButton == closeButton)) {
    // The offer ends before the loss is reported, so hasOffer is already false when onLoose runs.
    closeOffer();
    if (LevelManager::instance) LevelManager::instance->onLoose();
  }
}

void AboutToLooseScreen::applyBooster() {
  const BoosterType* type = offeredBoosterType();
  LevelManager* level = LevelManager::instance;
  if (!type || !level) return;
  AchievementsManager::onLevelBoosterUsed(type);
  const Booster booster(type, false);
  // useBooster tells whether the booster acts. If it does, the callback resumes play; if not, the
  // line below does so at once, or the level would stay paused. The callback looks the manager up
  // again instead of keeping the pointer, which may be out of date by then.
  const bool acts = level->useBooster(booster, [] {
    if (LevelManager::instance) LevelManager::instance->unpauseGame();
  });
  if (!acts) level->unpauseGame();
}

void AboutToLooseScreen::closeOffer() {
  // Cleared before the callback, so the listener already finds hasOffer false.
  offerOpen_ = false;
  if (onOfferClosed) onOfferClosed();
}

}  // namespace pelloria
