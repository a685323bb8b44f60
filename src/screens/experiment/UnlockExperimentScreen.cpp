// The unlock popup of a safe.
#include "screens/experiment/UnlockExperimentScreen.h"

#include <string>

#include "analytics/AnalyticsManager.h"
#include "analytics/ExperimentUnlockWays.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/messages/MessageItemTypes.h"
#include "data/user/Friend.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/display/Clip.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "utils/helpers/HudText.h"
#include "screens/main/MainScreen.h"
#include "screens/main/SafeView.h"
#include "social/SocialManager.h"
#include "tarnquill/utils/ClassHelper.h"
#include "tarnquill/utils/GraphicsHelper.h"
#include "utils/helpers/FrameHelper.h"
#include "utils/helpers/TextHelper.h"

namespace pelloria {

using tarnquill::GraphicsHelper;

// Offers the ways to open a locked experiment and carries out the one chosen. The safe or
// experiment must be set before updateView, which draws everything from the experiment's current
// record. Enough keys or tickets bring in the unlock button, which opens the experiment once the
// button's animation is over. Paying with cheese unlocks at once, blocks the popup for the keys
// animation and then hides it. The safe's opening then waits for onHidden, and unlockedByCheese_
// carries that across.
UnlockExperimentScreen::UnlockExperimentScreen()
    : AbstractPopupScreen(popupArt(CLASS_NAME, "unlock popup"), popupArt(ANIMATION_CENTER, "unlock popup"),
                          ScreenConfigs::experimentUnlockScreenTexts) {}

UnlockExperimentScreen::~UnlockExperimentScreen() = default;

void UnlockExperimentScreen::constructView() {
  AbstractPopupScreen::constructView();
  buyButton_ = initAnimatedCustomButton("buyButton", 0);
  askButton_ = initAnimatedCustomButton("askFriendsButton", 1);
  unlockButton_ = initAnimatedCustomButton("unlockButton", 1);
  // Live values: written here, never by a text list.
  keysNumber_ = HudText::find(viewComponent, "keysNumber").field();
  // The price sits inside the button's skin, under "btnName", so each level is tested on the way
  // down.
  if (buyButton_ && buyButton_->button() && buyButton_->button()->skin()) {
    if (auto name = buyButton_->button()->skin()->getChildByNameAs<platform::Container>("btnName"))
      priceText_ = HudText::find(name, "boosterPriceText").field();
  }
  // The art counts from 1: "friendIcon1" and "checkmark1" go to index 0.
  for (int i = 0; i < FRIEND_SLOTS; ++i) {
    const std::string n = std::to_string(i + 1);
    friendSlots_[static_cast<std::size_t>(i)] = viewComponent->getChildByNameAs<platform::Clip>("friendIcon" + n);
    checkmarks_[static_cast<std::size_t>(i)] = viewComponent->getChildByName("checkmark" + n);
  }
}

std::shared_ptr<platform::DisplayObject> UnlockExperimentScreen::part(const char* name) const {
  return viewComponent ? viewComponent->getChildByName(name) : nullptr;
}

void UnlockExperimentScreen::setShown(const char* name, bool shown) const {
  if (auto object = part(name)) object->setVisible(shown);
}

// A null safe clears the experiment too; the buy, ask and unlock handlers then return without
// doing anything.
void UnlockExperimentScreen::setSafeView(const std::shared_ptr<SafeView>& safe) {
  safe_ = safe;
  experiment_ = safe ? safe->experiment() : nullptr;
}

// The keys are counted on the previous experiment, and all its levels must be passed as well. With
// 10 keys needed, 12 keys and one level open is not ready; 10 keys and every level passed is.
// Without a previous experiment, keys cannot open the safe.
bool UnlockExperimentScreen::isReadyByKeys() const {
  const ExperimentProgress* previous = experiment_ ? experiment_->prevExperiment() : nullptr;
  if (!previous || !experiment_->experimentType()) return false;
  return previous->isAllLevelsPassed() && previous->keys() >= experiment_->experimentType()->keysNeeded();
}

// One flag drives both sets of parts, so the unlock button never shows beside buy and ask. It is
// stored because updateView reads it again at its end.
void UnlockExperimentScreen::setReady(bool ready) {
  ready_ = ready;
  setShown("experimentUnLocked", ready);
  setShown("getHelp", !ready);
  setShown("collectKeys", !ready);
  if (buyButton_) buyButton_->setVisible(!ready);
  if (askButton_) askButton_->setVisible(!ready);
  if (unlockButton_) unlockButton_->setVisible(ready);
}

void UnlockExperimentScreen::updateView() {
  AbstractPopupScreen::updateView();
  if (!experiment_) return;
  const ExperimentProgress* previous = experiment_->prevExperiment();
  const int needed = experiment_->experimentType() ? experiment_->experimentType()->keysNeeded() : 0;
  int collected = previous ? previous->keys() : 0;
  // Surplus keys are cut to the need, so 12 of 10 reads "10/10". An unlocked experiment also reads
  // full, even if it was opened with fewer keys.
  if (experiment_->unlocked() || collected > needed) collected = needed;
  TextHelper::setText(keysNumber_, std::to_string(collected) + "/" + std::to_string(needed));
  TextHelper::setText(priceText_, std::to_string(experiment_->unlockCost()));

  // updateView can run again on the same popup, and the branches below only turn these parts on,
  // so they start from off each time.
  setReady(false);
  for (const char* name : {"keysCollected", "keysCollectedText", "ticketsCollected", "ticketsCollectedText"})
    setShown(name, false);
  // Keys go before tickets: when both suffice, the friend slots are hidden and only the keys texts
  // appear.
  if (isReadyByKeys()) {
    for (int i = 0; i < FRIEND_SLOTS; ++i) {
      if (const auto& slot = friendSlots_[static_cast<std::size_t>(i)]) slot->setVisible(false);
      if (const auto& mark = checkmarks_[static_cast<std::size_t>(i)]) mark->setVisible(false);
    }
    setShown("friendiconBgs", false);
    setReady(true);
    setShown("keysCollected", true);
    setShown("keysCollectedText", true);
  } else {
    if (experiment_->hasAllTickets()) {
      setReady(true);
      setShown("ticketsCollected", true);
      setShown("ticketsCollectedText", true);
    }
    setShown("friendiconBgs", true);
    const auto& tickets = experiment_->tickets();
    const User* user = ProfileManager::currentUser;
    // Slot i stands for ticket i: with two tickets the first two slots and checkmarks show and the
    // third pair is hidden. A ticket whose friend is not found keeps its slot and checkmark,
    // without a photo.
    for (int i = 0; i < FRIEND_SLOTS; ++i) {
      const auto& slot = friendSlots_[static_cast<std::size_t>(i)];
      const bool shown = i < static_cast<int>(tickets.size());
      if (const auto& mark = checkmarks_[static_cast<std::size_t>(i)]) mark->setVisible(shown);
      if (!slot) continue;
      auto holder = slot->getChildByNameAs<platform::Container>("friendIconClip");
      // Emptied before the early exit below, so a redraw neither stacks photos nor keeps an old
      // one in a hidden slot.
      if (holder) holder->removeChildren();
      slot->setVisible(shown);
      if (!shown || !holder || !user) continue;
      if (auto friendRecord = user->getFriend(nlohmann::json(tickets[static_cast<std::size_t>(i)]))) {
        if (auto photo = friendRecord->createNewPhoto()) holder->addChild(photo);
      }
    }
  }
  // Comes last, because ready_ is settled only after both the keys and the tickets have been
  // tested.
  setShown("experimentLocked", !ready_);
}

void UnlockExperimentScreen::preAnimationButtonClick(const std::shared_ptr<tarnquill::CustomButton>& button) {
  if (buyButton_ && button == buyButton_->button()) {
    onBuy();
    return;
  }
  if (askButton_ && button == askButton_->button()) {
    onAskFriends();
    return;
  }
  AbstractPopupScreen::preAnimationButtonClick(button);
}

void UnlockExperimentScreen::onBuy() {
  User* user = ProfileManager::currentUser;
  // An experiment already open is not paid for a second time.
  if (!user || !experiment_ || experiment_->unlocked()) return;
  // The exact price is enough: at a cost of 30, 30 cheese buys and 29 leads to the no-cheese
  // screen.
  if (user->cheeseAmount() < experiment_->unlockCost()) {
    if (ScreenManager::instance) {
      std::shared_ptr<AbstractScreen> back = ScreenManager::instance->mainScreen;
      ScreenManager::instance->showNoCheeseScreen(back);
    }
    return;
  }
  user->buyExperimentUnlock(*experiment_);
  // The experiment's own state tells whether the purchase took effect; if not, the popup stays as
  // it was and nothing is reported.
  if (!experiment_->unlocked()) return;
  if (AnalyticsManager::instance)
    AnalyticsManager::instance->onExperimentUnlocked(*experiment_, ExperimentUnlockWays::CHEESE);
  // Lifted in onKeysAnimationPlayed, which is reached with or without an animation clip.
  block();
  keysAnimation_ = keysNumber_ ? tarnquill::ClassHelper::createClipByName(KEYS_ANIMATION) : nullptr;
  if (keysAnimation_) {
    GraphicsHelper::convertClipIntoAnimation(keysNumber_, keysAnimation_, KEYS_ANIMATION_CONTAINER);
    keysAnimation_->gotoAndPlay(1);
  }
  const int needed = experiment_->experimentType() ? experiment_->experimentType()->keysNeeded() : 0;
  TextHelper::setText(keysNumber_, std::to_string(needed) + "/" + std::to_string(needed));
  if (!keysAnimation_) {
    onKeysAnimationPlayed();
    return;
  }
  // Held in a member, since a local helper would be destroyed on return, before the animation has
  // played out.
  keysFrames_ = std::make_unique<FrameHelper>(keysAnimation_);
  keysFrames_->delayCall(keysAnimation_->totalFrames(), [this] { onKeysAnimationPlayed(); });
}

void UnlockExperimentScreen::onKeysAnimationPlayed() {
  // Undoes the conversion made in onBuy, and must run while the animation clip is still held.
  if (keysAnimation_ && keysAnimation_->parent()) GraphicsHelper::convertClipFromAnimation(keysNumber_);
  keysAnimation_.reset();
  updateView();
  unblock();
  // Set before hide(), because onHidden reads it to decide whether the safe opens.
  unlockedByCheese_ = true;
  hide();
}

void UnlockExperimentScreen::onAskFriends() {
  ScreenManager* screens = ScreenManager::instance;
  if (!screens || !experiment_) return;
  if (!SocialManager::instance || !SocialManager::instance->isSocialConnected()) {
    screens->showConnectPopup(CONNECT_UNLOCK);
    return;
  }
  if (experiment_->hasAllTickets()) return;
  screens->showFriendScreen(MESSAGE_REQUEST, MessageItemTypes::encodeKeyId(experiment_->type()),
                            experiment_->tickets());
}

void UnlockExperimentScreen::postAnimationButtonLogic() {
  if (unlockButton_ && pressedButton == unlockButton_->button()) {
    unlockExperiment();
    return;
  }
  AbstractPopupScreen::postAnimationButtonLogic();
}

void UnlockExperimentScreen::onHidden() {
  // Keeps the popup alive to the end of this method, in case the base handling or the safe drops
  // the last other owner.
  auto keep = weak_from_this().lock();
  AbstractPopupScreen::onHidden();
  if (!unlockedByCheese_) return;
  // Cleared before the safe is called, so a later close without payment does not open it again.
  unlockedByCheese_ = false;
  if (safe_) safe_->showUnlockAnimation();
}

void UnlockExperimentScreen::unlockExperiment() {
  if (!experiment_) return;
  // Decided before unlock() changes the record, and in the same order as updateView: with both
  // keys and tickets complete, keys are reported. With neither, the experiment is unlocked without
  // a report.
  const char* way = isReadyByKeys()                ? ExperimentUnlockWays::KEYS
                    : experiment_->hasAllTickets() ? ExperimentUnlockWays::FRIENDS
                                                   : nullptr;
  // Not saved here: the start comics save the record when they end.
  experiment_->unlock();
  if (way && AnalyticsManager::instance) AnalyticsManager::instance->onExperimentUnlocked(*experiment_, way);
  if (safe_) safe_->showUnlockAnimation();
}

}  // namespace pelloria
