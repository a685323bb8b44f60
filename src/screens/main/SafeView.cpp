// The safe of an experiment on the map.
#include "screens/main/SafeView.h"

#include "data/experiment/ExperimentProgress.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/anim/Tweener.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "platform/sound/Sound.h"
#include "platform/time/Clock.h"
#include "screens/ScreenManager.h"
#include "screens/main/FriendsGrid.h"
#include "screens/main/UserIcon.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "utils/helpers/FrameHelper.h"

namespace pelloria {

namespace {
// Runs the safe as a small state machine laid over the labels of its clip. updateView picks open
// or closed from the experiment's data. A tap on a closed safe either asks for the unlock popup or
// starts the sneak, which passes through showing, shown and hiding back to closed. Frame waits end
// showing and hiding, while a delayed call or another tap ends shown. These callbacks write the
// state themselves, so updateView and showUnlockAnimation cancel them before setting their own.
platform::ListenerId tapId(const void* owner) { return {owner, "SafeView::onTap"}; }
platform::ListenerId touchId(const void* owner) { return {owner, "SafeView::onTouchTap"}; }
}  // namespace

SafeView::SafeView(std::shared_ptr<platform::Clip> chest, std::shared_ptr<platform::Clip> playerIcon,
                   std::shared_ptr<platform::Clip> friendIcon)
    : AbstractViewManager(std::move(chest)), playerIconClip_(std::move(playerIcon)) {
  friendsGrid_ = std::make_unique<FriendsGrid>(std::move(friendIcon));
  if (playerIconClip_) {
    playerIconClip_->setMouseEnabled(false);
    playerIconClip_->setMouseChildren(false);
    // The icon is made together with its clip, because setAsCurrent tests only the clip before it
    // uses the icon.
    playerIcon_ = AbstractViewManager::create<UserIcon>(playerIconClip_);
    playerIconClip_->setVisible(false);
  }
  if (!viewComponent) return;
  // The key counts are live values: written here, never by a text list.
  if (auto text = viewComponent->getChildByNameAs<platform::Container>("txtClip")) {
    keysRow_ = text;
    keysTotal_ = HudText::find(text, "keysTotal_text");
    keysTarget_ = HudText::find(text, "keysTotalTarget_text");
  }
  openingAnim_ = viewComponent->getChildByNameAs<platform::Clip>("upgrBoughtAnim");
  if (openingAnim_) {
    openingAnim_->gotoAndStop(1);
    openingAnim_->setVisible(false);
    openingFrames_ = std::make_unique<FrameHelper>(openingAnim_);
  }
  attentionAnim_ = viewComponent->getChildByName("attentionAnim");
  frames_ = std::make_unique<FrameHelper>(viewComponent);
  viewComponent->gotoAndStop(LABEL_CLOSED);
  viewComponent->setButtonMode(true);
  viewComponent->setUseHandCursor(true);
  viewComponent->addEventListener(
      platform::Event::CLICK, tapId(this), [this](platform::Event&) { onTap(); }, lifeToken());
  viewComponent->addEventListener(
      TOUCH_TAP, touchId(this), [this](platform::Event&) { onTap(); }, lifeToken());
}

SafeView::~SafeView() {
  // The delayed calls are registered with a plain pointer to this safe, so none may be left
  // pending once it is gone.
  platform::Tweener::killDelayedCallsOf(this);
  if (viewComponent) {
    viewComponent->removeEventListener(platform::Event::CLICK, tapId(this));
    viewComponent->removeEventListener(TOUCH_TAP, touchId(this));
  }
}

void SafeView::setExperiment(ExperimentProgress* experiment) {
  experiment_ = experiment;
  updateView();
}

void SafeView::showKeys(bool on) {
  // The row's icon and slash go with the two counts.
  if (keysRow_) keysRow_->setVisible(on);
  keysTotal_.setVisible(on);
  keysTarget_.setVisible(on);
}

bool SafeView::isPlaceholder() const { return experiment_ && experiment_->isFake(); }

bool SafeView::isPlayerIconShown() const { return playerIconClip_ && playerIconClip_->visible(); }

bool SafeView::isAttentionShown() const { return attentionAnim_ && attentionAnim_->visible(); }

void SafeView::updateView() {
  // The photo is hidden before the early returns, so a refresh clears it in every case;
  // setAsCurrent has to come after updateView for the player to be seen here.
  hidePlayerIcon();
  if (!experiment_ || !viewComponent) return;
  const ExperimentProgress* previous = experiment_->prevExperiment();
  // Without a previous experiment there are no keys to count, and the safe keeps its current
  // frame, state and friends.
  if (!previous) return;
  const int collected = previous->keys();
  const int needed = experiment_->experimentType() ? experiment_->experimentType()->keysNeeded() : 0;
  // A sneak may be halfway through. Its frame wait or its timed return would otherwise overwrite
  // the state chosen below.
  frames_->destroy();
  platform::Tweener::killDelayedCallsTo(this, &SafeView::startSneakReturn);
  if (experiment_->unlocked()) {
    if (attentionAnim_) attentionAnim_->setVisible(false);
    state_ = STATE_OPEN;
    viewComponent->gotoAndStop(LABEL_OPEN);
    showKeys(false);
  } else {
    // The safe of the experiment still to come stays shut and asks for nothing.
    const bool canOpen =
        !isPlaceholder() && ((previous->isAllLevelsPassed() && collected >= needed) || experiment_->hasAllTickets());
    // Passed levels and keys count together, while a full set of tickets is enough alone. With
    // every previous level passed, 10 keys of 12 leave the attention hidden and 12 of 12 show it.
    if (attentionAnim_) attentionAnim_->setVisible(canOpen);
    keysTotal_.setText(std::to_string(collected));
    keysTarget_.setText(std::to_string(needed));
    showKeys(!isPlaceholder());
    state_ = STATE_CLOSED;
    viewComponent->gotoAndStop(LABEL_CLOSED);
  }
  updateFriendView();
}

void SafeView::updateFriendView() {
  const User* user = ProfileManager::currentUser;
  if (!user || !experiment_) {
    setFriends({});
    return;
  }
  auto friends = user->getFriendsForLevel(experiment_->type(), User::SAFE_LEVEL);
  // A missing list becomes an empty one, so the grid is handed a list in either case.
  setFriends(friends ? *friends : std::vector<std::shared_ptr<Friend>>());
}

void SafeView::setFriends(const std::vector<std::shared_ptr<Friend>>& friends) { friendsGrid_->setFriends(friends); }

void SafeView::setAsCurrent() {
  if (!playerIconClip_) return;
  playerIcon_->setUser(ProfileManager::currentUser);
  playerIconClip_->setVisible(true);
}

void SafeView::hidePlayerIcon() {
  if (playerIconClip_) playerIconClip_->setVisible(false);
}

platform::Point SafeView::getUserIconPosition() const {
  // The photo's clip gives the place even while it is hidden, and the safe itself stands in when
  // there is no such clip. The coordinates are relative to the parent, which converts them; a clip
  // without a parent returns them unconverted.
  const auto& place = playerIconClip_ ? std::static_pointer_cast<platform::DisplayObject>(playerIconClip_)
                                      : std::static_pointer_cast<platform::DisplayObject>(viewComponent);
  if (!place) return {};
  if (platform::Container* parent = place->parent()) return parent->localToGlobal({place->x(), place->y()});
  return {place->x(), place->y()};
}

void SafeView::deactivate() {
  // A re-arming delay still running from an earlier activate would switch taps back on in the
  // middle of the drag.
  platform::Tweener::killDelayedCallsTo(this, &SafeView::enableTaps);
  tapsEnabled_ = false;
  friendsGrid_->showFriendAnimation(false, true);
}

void SafeView::activate() {
  // Dropping the earlier delay leaves one pending call, counted from the latest activate.
  platform::Tweener::killDelayedCallsTo(this, &SafeView::enableTaps);
  platform::Tweener::delayedCall(tarnquill::CustomButton::REACTIVATION_DELAY, this, &SafeView::enableTaps);
}

void SafeView::enableTaps() { tapsEnabled_ = true; }

void SafeView::onTap() {
  if (!tapsEnabled_ || !experiment_) return;
  // One tap, however many reports of it arrive in its frame.
  const int64_t frame = platform::Clock::frame();
  // The popup branch below leaves the state closed, so without this check a second report of the
  // same tap would ask for the popup again.
  if (frame == lastTapFrame_) return;
  lastTapFrame_ = frame;
  // An open safe leaves before the sound, so tapping it is silent. Taps while the sneak is showing
  // or hiding do play the sound but change nothing.
  if (state_ == STATE_OPEN) return;
  playSound(platform::Sound::create(TAP_SOUND));
  switch (state_) {
    case STATE_CLOSED: {
      const ExperimentProgress* previous = experiment_->prevExperiment();
      // Keys are not looked at here: once the previous experiment is finished, the popup is asked
      // for even when too few are collected.
      if (isPlaceholder() || !previous || !previous->isAllLevelsPassed()) {
        startSneak();
      } else if (ScreenManager::instance) {
        // The popup is handed a shared pointer to this safe, so the safe must itself be owned by a
        // shared pointer.
        ScreenManager::instance->showUnlockExperimentScreen(std::static_pointer_cast<SafeView>(shared_from_this()));
      }
      break;
    }
    case STATE_CLOSED_SHOWN:
      // The tap ends the wait early; the timed call has to go, or it would start the return a
      // second time.
      platform::Tweener::killDelayedCallsTo(this, &SafeView::startSneakReturn);
      startSneakReturn();
      break;
    default:
      break;
  }
}

void SafeView::startSneak() {
  state_ = STATE_CLOSED_SHOWING;
  viewComponent->gotoAndPlay(LABEL_SNEAK);
  frames_->waitForFrame(LABEL_SNEAK_OPEN, [this] { onSneakShown(); });
}

void SafeView::onSneakShown() {
  // The clip is still playing when the wait ends and would run on past the raised pose if not
  // stopped.
  viewComponent->stop();
  state_ = STATE_CLOSED_SHOWN;
  platform::Tweener::delayedCall(SNEAK_SHOWN_TIME, this, &SafeView::startSneakReturn);
}

void SafeView::startSneakReturn() {
  state_ = STATE_CLOSED_HIDING;
  // The return is the stretch of the clip from "sneak_open" on to "closed".
  viewComponent->gotoAndPlay(LABEL_SNEAK_OPEN);
  frames_->waitForFrame(LABEL_CLOSED, [this] { onSneakReturned(); });
}

void SafeView::onSneakReturned() {
  viewComponent->stop();
  state_ = STATE_CLOSED;
}

void SafeView::showUnlockAnimation() {
  if (!viewComponent) return;
  frames_->destroy();
  platform::Tweener::killDelayedCallsTo(this, &SafeView::startSneakReturn);
  if (attentionAnim_) attentionAnim_->setVisible(false);
  // The state is open before the opening plays, so taps during it are ignored.
  state_ = STATE_OPEN;
  viewComponent->gotoAndStop(LABEL_OPEN);
  showKeys(false);
  if (!openingAnim_) {
    // Without the opening clip the comics are asked for at once, so the unlock still goes on.
    onOpeningPlayed();
    return;
  }
  openingAnim_->setVisible(true);
  openingAnim_->gotoAndPlay(1);
  openingFrames_->delayCall(openingAnim_->totalFrames(), [this] { onOpeningPlayed(); });
}

void SafeView::onOpeningPlayed() {
  if (openingAnim_) {
    openingAnim_->gotoAndStop(1);
    openingAnim_->setVisible(false);
  }
  if (experiment_ && ScreenManager::instance) ScreenManager::instance->showExperimentComicsStart(*experiment_);
}

}  // namespace pelloria
