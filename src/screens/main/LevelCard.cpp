// A level's card on the map.
#include "screens/main/LevelCard.h"

#include <algorithm>
#include <string>

#include "data/level/LevelProgress.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/anim/Tweener.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "utils/helpers/HudText.h"
#include "screens/main/FriendsGrid.h"
#include "screens/main/PinView.h"
#include "screens/main/UserIcon.h"
#include "tarnquill/utils/ClassHelper.h"
#include "tarnquill/utils/GraphicsHelper.h"
#include "utils/helpers/TextHelper.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

using tarnquill::GraphicsHelper;

namespace {

// Shows one level on a button made of several clips: the open card, its locked twin, a pin, a
// gift, the player's icon and a friends' grid. updateView derives the whole look from the level's
// progress, and setAsCurrent adds the highlight and the player's icon on top, so it has to come
// after. The completion and unlock animations share cardState_ and one callback. Each swaps clips
// in, waits a number of frames through delayed calls, then puts the clips back, resets the state
// and runs the callback.
std::shared_ptr<platform::DisplayObject> numberOf(const std::shared_ptr<platform::DisplayObject>& clip) {
  auto container = std::dynamic_pointer_cast<platform::Container>(clip);
  if (!container) return nullptr;
  // The number is written by the card, never by a text list.
  return HudText::find(container->getChildByNameAs<platform::Container>("levelNumberClip"), "levelNumber").field();
}

void setShown(const std::shared_ptr<platform::DisplayObject>& object, bool shown) {
  if (object) object->setVisible(shown);
}

}  // namespace

LevelCard::LevelCard(const Parts& parts)
    : CustomButton(parts.card), locked_(parts.locked), gift_(parts.gift), playerIconClip_(parts.playerIcon) {
  // Made even when the page has no friend clip, so the other methods can use the grid without a
  // null check.
  friendsGrid_ = std::make_unique<FriendsGrid>(parts.friendIcon);
  if (parts.pin) pin_ = AbstractViewManager::create<PinView>(parts.pin);
  if (playerIconClip_) {
    // The icon is for show only and must not take a press meant for the card.
    playerIconClip_->setMouseEnabled(false);
    playerIconClip_->setMouseChildren(false);
    playerIcon_ = AbstractViewManager::create<UserIcon>(playerIconClip_);
    playerIconClip_->setVisible(false);
  }
  if (locked_) {
    lockedNumber_ = numberOf(locked_);
    locked_->setMouseEnabled(false);
    if (auto container = std::dynamic_pointer_cast<platform::Container>(locked_)) container->setMouseChildren(false);
  }
  if (gift_) {
    gift_->setMouseEnabled(false);
    gift_->setVisible(false);
  }
  // Without a card clip the part pointers stay null, which setShown accepts.
  if (!skin_) return;
  number_ = numberOf(skin_);
  highlight_ = skin_->getChildByName("lvlHighliht");
  // The order matters: showRestriction uses the kind of limit as the index, 0 for unlim, 1 for
  // puzzle and 2 for time.
  backgrounds_ = {skin_->getChildByNameAs<platform::Clip>("levelNumber_bg_unlim"),
                  skin_->getChildByNameAs<platform::Clip>("levelNumber_bg_puzzle"),
                  skin_->getChildByNameAs<platform::Clip>("levelNumber_bg_time")};
  for (const auto& background : backgrounds_) {
    // The frames of a background stand for button states, so it must not play through them;
    // updateState picks the frame.
    if (background) background->stop();
  }
  stars_ = {skin_->getChildByName("star1"), skin_->getChildByName("star2"), skin_->getChildByName("star3")};
  keyNail_ = skin_->getChildByName("key_nail");
  keyBg_ = skin_->getChildByName("key_bg");
  keysNumber_ = HudText::find(skin_, "keysNumber").field();
  someKeys_ = skin_->getChildByName("someKeys");
  allKeys_ = skin_->getChildByName("allKeys");
  // The card's parts show; only the card itself takes the press.
  skin_->setMouseChildren(false);
  setShown(highlight_, false);
  // The backgrounds are known only from here on, so the current state's frame is applied now.
  updateState();
}

// The animations' delayed calls hold a plain pointer to this card and must not fire after it is
// gone.
LevelCard::~LevelCard() { platform::Tweener::killDelayedCallsOf(this); }

std::shared_ptr<platform::DisplayObject> LevelCard::part(const char* name) const {
  return skin_ ? skin_->getChildByName(name) : nullptr;
}

void LevelCard::updateState() {
  CustomButton::updateState();
  // The shown kind's background takes the frame of the state, where it has one.
  for (const auto& background : backgrounds_) {
    if (background && background->visible() && background->hasLabel(state_))
      background->gotoAndStop(std::string_view(state_));
  }
}

void LevelCard::mouseHandler(platform::Event& event) {
  if (event.type() != platform::Event::MOUSE_DOWN) {
    CustomButton::mouseHandler(event);
    return;
  }
  // The button ends a press's way up; the map's scroller hears it all the same.
  platform::Event press(event.type());
  // The copy carries the position and pointer of the original. Whatever the button does to stop
  // it, the original event travels on.
  press.stageX = event.stageX;
  press.stageY = event.stageY;
  press.pointerId = event.pointerId;
  CustomButton::mouseHandler(press);
}

void LevelCard::setLevelProgress(LevelProgress* level) {
  level_ = level;
  updateView();
}

// Can be called for any card: one that is locked or has no level is switched off instead, so
// callers need not check.
void LevelCard::activate() {
  if (level_ && !level_->locked()) {
    CustomButton::activate();
  } else {
    CustomButton::deactivate();
  }
}

void LevelCard::deactivate() {
  CustomButton::deactivate();
  friendsGrid_->showFriendAnimation(false, true);
}

void LevelCard::updateView() {
  if (!level_) return;
  const bool open = !level_->locked();
  activate();
  setShown(gift_, !level_->levelBoosters().empty());
  // The player's icon and the highlight belong to the current level only; both are cleared here
  // until setAsCurrent is called.
  hidePlayerIcon();
  setShown(highlight_, false);
  if (skin_) skin_->setVisible(open);
  setShown(locked_, !open);
  if (open) {
    // Must run before the stars and keys below, because it hides them all.
    showRestriction();
    const int best = level_->maxStars();
    // A best result of 2 shows the first two stars and hides the third.
    for (int k = 0; k < 3; ++k) setShown(stars_[static_cast<size_t>(k)], best >= k + 1);
    const int needed = level_->keysNeeded(), collected = level_->keysAmount();
    setShown(keyNail_, needed > 0);
    setShown(keyBg_, needed > 0);
    TextHelper::setText(keysNumber_, std::to_string(collected) + "/" + std::to_string(needed));
    // With 3 keys needed, 0 collected shows "0/3" alone, 1 shows "1/3" with someKeys, and 3 shows
    // allKeys without the text. A level that needs none hides every key part.
    setShown(keysNumber_, needed > 0 && collected < needed);
    setShown(allKeys_, needed > 0 && collected >= needed);
    setShown(someKeys_, needed > 0 && collected > 0 && collected < needed);
  } else {
    // Level numbers start at 0, so a level without a title and with number 0 is written as "1".
    TextHelper::setText(lockedNumber_, level_->title().value_or(std::to_string(level_->levelNumber() + 1)));
    if (pin_) pin_->setLocked();
  }
  updateFriendView();
}

void LevelCard::showRestriction() {
  if (!level_) return;
  TextHelper::setText(number_, level_->title().value_or(std::to_string(level_->levelNumber() + 1)));
  // Every level has a kind of limit; 0 is the laser line alone.
  const int kind = static_cast<int>(level_->restriction().type());
  // A kind outside 0 to 2 falls back to 0, which also keeps the index inside backgrounds_.
  const int shown = kind >= 0 && kind < 3 ? kind : 0;
  for (int k = 0; k < 3; ++k) setShown(backgrounds_[static_cast<size_t>(k)], k == shown);
  // The flag turns false while the card animates; showUnlockAnimation therefore sets the state
  // before it comes here.
  if (pin_) pin_->setRestriction(shown, !isAnimating());
  // A card being unlocked starts bare; its stars and keys appear with the next updateView.
  for (const auto& star : stars_) setShown(star, false);
  for (const auto& key : {keyNail_, keyBg_, keysNumber_, someKeys_, allKeys_}) setShown(key, false);
  // updateState changes visible backgrounds only, so the one just shown gets its frame now.
  updateState();
}

void LevelCard::updateFriendView() {
  const User* user = ProfileManager::currentUser;
  if (!user || !level_) {
    friendsGrid_->setFriends({});
    return;
  }
  auto friends = user->getFriendsForLevel(level_->experiment(), level_->levelNumber());
  // A missing list counts as no friends and empties the grid.
  friendsGrid_->setFriends(friends ? *friends : std::vector<std::shared_ptr<Friend>>());
}

void LevelCard::setAsCurrent() {
  setShown(highlight_, true);
  if (!playerIconClip_) return;
  playerIcon_->setUser(ProfileManager::currentUser);
  playerIconClip_->setVisible(true);
}

void LevelCard::hidePlayerIcon() { setShown(playerIconClip_, false); }

bool LevelCard::isPlayerIconShown() const { return playerIconClip_ && playerIconClip_->visible(); }

bool LevelCard::isHighlightShown() const { return highlight_ && highlight_->visible(); }

platform::Point LevelCard::getUserIconPosition() const {
  std::shared_ptr<platform::DisplayObject> place = playerIconClip_;
  // A page without a player icon for this level gives the card's own place instead.
  if (!place) place = skin_;
  if (!place) return {};
  // The place is in the parent's coordinates, so the parent converts it. Without a parent the
  // local position is returned as it is.
  if (platform::Container* parent = place->parent()) return parent->localToGlobal({place->x(), place->y()});
  return {place->x(), place->y()};
}

// ---- Completion -----------------------------------------------------------------------------

void LevelCard::showCompleteAnimation(std::function<void()> callback) {
  cardState_ = STATE_ANIMATING;
  callback_ = std::move(callback);
  starsPopped_ = 0;
  // Kept within 0 to 3, because the count is used to index stars_ and pops_.
  starsToPop_ = level_ ? std::clamp(level_->starsEarned(), 0, 3) : 0;
  if (starsToPop_ == 0) {
    // With no star to wait for, a fixed pause stands in, so the callback still comes later and not
    // within this call.
    platform::Tweener::delayedCall(NO_STAR_PAUSE, this, &LevelCard::endCompleteAnimation);
    return;
  }
  popNextStar();
}

void LevelCard::popNextStar() {
  const auto& star = stars_[static_cast<size_t>(starsPopped_)];
  // Raised before the delayed call, so the next run takes the next star; the current one is now at
  // starsPopped_ - 1.
  ++starsPopped_;
  int frames = 1;
  if (star) {
    star->setVisible(true);
    if (auto pop = tarnquill::ClassHelper::createClipByName(POP_ANIMATION)) {
      GraphicsHelper::convertClipIntoAnimation(star, pop, POP_CONTAINER);
      // Remembered so that endCompleteAnimation can undo the swap.
      pops_[static_cast<size_t>(starsPopped_ - 1)] = pop;
      pop->gotoAndPlay(1);
      frames = std::max(1, pop->totalFrames());
    }
  }
  // Stars start one frame apart, and only the last one's length is waited for. With two earned,
  // the first run leaves the count at 1 and calls again a frame later; the second reaches 2 and
  // waits for its clip to finish.
  if (starsPopped_ >= starsToPop_) {
    platform::Tweener::delayedCallFrames(frames, this, &LevelCard::endCompleteAnimation);
  } else {
    platform::Tweener::delayedCallFrames(1, this, &LevelCard::popNextStar);
  }
}

void LevelCard::endCompleteAnimation() {
  for (int k = 0; k < starsPopped_; ++k) {
    auto& pop = pops_[static_cast<size_t>(k)];
    // Only a pop clip that still has a parent is swapped back for its star.
    if (pop && pop->parent()) GraphicsHelper::convertClipFromAnimation(stars_[static_cast<size_t>(k)]);
    pop.reset();
  }
  setShown(highlight_, false);
  // State and callback are cleared before the call, so the callback may start another animation on
  // this card.
  cardState_ = STATE_NONE;
  auto callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback();
}

// ---- Unlocking ------------------------------------------------------------------------------

void LevelCard::showUnlockAnimation(std::function<void()> callback) {
  cardState_ = STATE_ANIMATING;
  callback_ = std::move(callback);
  // The open card replaces the locked one before the paper is laid over it, so the animation works
  // on a visible card.
  if (skin_) skin_->setVisible(true);
  setShown(locked_, false);
  showRestriction();
  int frames = 1;
  // The paper needs a card that stands in a container; without one the wait depends on the pin
  // alone.
  paper_ = skin_ && skin_->parent() ? tarnquill::ClassHelper::createClipByName(PAPER_ANIMATION) : nullptr;
  if (paper_) {
    GraphicsHelper::convertClipIntoAnimation(skin_, paper_, PAPER_CONTAINER);
    paper_->gotoAndPlay(1);
    frames = paper_->totalFrames();
  }
  // Waits for the longer of the two: 20 frames of paper and a pin clip of 31 give max(20, 30), so
  // 30.
  if (pin_ && pin_->viewComponent) frames = std::max(frames, pin_->viewComponent->totalFrames() - 1);
  // At least one frame passes, so the callback does not run before this method returns.
  platform::Tweener::delayedCallFrames(std::max(1, frames), this, &LevelCard::endUnlockAnimation);
}

void LevelCard::endUnlockAnimation() {
  // The card is taken back out of the paper before the paper is released.
  if (paper_ && paper_->parent()) GraphicsHelper::convertClipFromAnimation(skin_);
  paper_.reset();
  cardState_ = STATE_NONE;
  auto callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback();
}

}  // namespace pelloria
