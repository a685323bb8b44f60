// A card of the daily gift.
#include "screens/daily/DailyGiftCard.h"

#include <string>

#include "data/boosters/BoosterType.h"
#include "data/user/User.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/sound/Sound.h"
#include "resources/StringsLibrary.h"
#include "tarnquill/utils/ClassHelper.h"
#include "utils/helpers/HudText.h"

namespace pelloria {

namespace {

// Shows one day of the gift by emptying the card and putting back only the parts needed at the
// moment. The constructor detaches the state clips, the animation and the booster container and
// keeps them as members, so they survive each emptying. setReceivedState lays down one state clip
// with fresh texts; showReceivedAnimation builds on it, and a delayed call takes the animation off
// again.
std::shared_ptr<platform::Clip> takeOut(const std::shared_ptr<platform::Clip>& card, const char* name) {
  if (!card) return nullptr;
  auto part = card->getChildByNameAs<platform::Clip>(name);
  if (part) card->removeChild(part.get());
  return part;
}

// Replaces the first "DDD" only: "Day DDD" becomes "Day 3" for day 3. Without a library string the
// result is the bare number.
std::string dayText(int day) {
  std::string text = StringsLibrary::getString("dayNumber").value_or("DDD");
  if (auto at = text.find("DDD"); at != std::string::npos) text.replace(at, 3, std::to_string(day));
  return text;
}

}  // namespace

DailyGiftCard::DailyGiftCard(std::shared_ptr<platform::Clip> clip, int day)
    : AbstractViewManager(std::move(clip)), day_(day) {
  inactive_ = takeOut(viewComponent, "inactive");
  received_clip_ = takeOut(viewComponent, "received");
  animation_ = takeOut(viewComponent, "upgrBoughtAnim");
  boosterContainer_ = takeOut(viewComponent, "boosterContainer");
  if (animation_) animation_->stop();
}

// The pending removal was registered with a plain pointer to this card, so it must not outlive it.
DailyGiftCard::~DailyGiftCard() { platform::Tweener::killDelayedCallsOf(this); }

void DailyGiftCard::setReceivedState(bool received) {
  received_ = received;
  // A removal still pending from an earlier animation would otherwise cut short one started after
  // this call.
  platform::Tweener::killDelayedCallsTo(this, &DailyGiftCard::removeAnimation);
  if (animation_) animation_->stop();
  removeAllChildren();
  const auto& state = received ? received_clip_ : inactive_;
  if (!state) return;
  // Looked up each time: a change of language may have replaced the fields.
  HudText::find(state, "dayNumber").setText(dayText(day_));
  HudText::find(state, "cheeseNumber").setText(std::to_string(User::getCheeseBonus(day_)));
  addChild(state);
}

void DailyGiftCard::showReceivedAnimation(const BoosterType* booster) {
  setReceivedState(true);
  if (animation_) {
    addChild(animation_);
    animation_->gotoAndPlay(1);
    platform::Tweener::delayedCallFrames(animation_->totalFrames(), this, &DailyGiftCard::removeAnimation);
  }
  if (booster && boosterContainer_) {
    // The container is reused, so a picture from an earlier showing has to leave first.
    boosterContainer_->removeChildren();
    const auto& name = booster->dailyIconName();
    auto picture = name ? tarnquill::ClassHelper::createDisplayObjectByName(*name) : nullptr;
    if (picture) {
      boosterContainer_->addChild(picture);
      addChild(boosterContainer_);
    } else {
      platform::trace("daily gift: no picture for booster {}", booster->id());
    }
  }
  playSound(platform::Sound::create(SOUND_GIFT));
}

void DailyGiftCard::removeAnimation() {
  if (animation_) {
    animation_->stop();
    removeChild(animation_);
  }
}

}  // namespace pelloria
