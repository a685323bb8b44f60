// The time-left view: MM:SS, the bar and its danger, the +5 s notice and the win countdown.
#include "screens/level/hud/restrictions/RestrictionTimeView.h"

#include <algorithm>

#include "data/restrictions/Restriction.h"
#include "data/restrictions/RestrictionType.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/sound/Sound.h"
#include "game/LevelScreenController.h"
#include "utils/TimeHelper.h"
#include "utils/helpers/FrameHelper.h"
#include "utils/helpers/sound/FrameSoundPlayer.h"
#include "utils/viewmanagers/ProgressClip.h"

namespace pelloria {

RestrictionTimeView::RestrictionTimeView(std::shared_ptr<platform::Clip> clip)
    : RestrictionAmountView(std::move(clip)) {}

// The delayed calls capture this, so they must not outlive the view.
RestrictionTimeView::~RestrictionTimeView() { platform::Tweener::killDelayedCallsOf(this); }

void RestrictionTimeView::constructView() {
  RestrictionAmountView::constructView();
  viewFrames_ = std::make_unique<FrameHelper>(viewComponent);
  auto bar = viewComponent->getChildByNameAs<platform::Clip>("timer_progressBar");
  if (!bar) {
    platform::trace("time view: the art has no timer_progressBar");
    // An empty clip keeps progressBar and barSounds_ valid; it has no danger label, so dangerFrame
    // stays at 0 or below and the warning is off.
    bar = std::make_shared<platform::Clip>();
  }
  progressBar = std::make_shared<ProgressClip>(bar, BAR_START, BAR_END);
  dangerFrame = bar->frameOfLabel(BAR_DANGER);
  if (dangerFrame <= 0) platform::trace("time view: the bar has no {} label; it never warns", BAR_DANGER);
  barSounds_ = std::make_unique<FrameSoundPlayer>(bar);
  barSounds_->addSoundFrame("snd_sfx_timeOut", platform::Sound::create("sfx_timeOut"));
  add5Seconds = viewComponent->getChildByNameAs<platform::Clip>("add5Seconds");
  if (add5Seconds) {
    add5Seconds->stop();
    add5Seconds->setMouseEnabled(false);
    // Off the display but still owned by add5Seconds, so showAddTimeAnimation can put the same
    // clip back.
    viewComponent->removeChild(add5Seconds.get());
    addTimeFrames_ = std::make_unique<FrameHelper>(add5Seconds);
  }
}

void RestrictionTimeView::setRestriction(Restriction* value) {
  // A countdown of an earlier level ends here.
  platform::Tweener::killDelayedCallsOf(this);
  winCounting_ = false;
  winCallback_ = nullptr;
  // Together with the lines above this cuts off a win sequence at whatever stage it stands; its
  // callback is dropped, not called.
  viewFrames_->destroy();
  // A count cut off halfway would have left the bar's sounds disabled.
  barSounds_->enable();
  RestrictionAmountView::setRestriction(value);
  // The kill above also took the notice's timed removal, so the clip is taken off by hand.
  removeAddTimeClip();
  if (auto container = textContainer()) container->setVisible(true);
  // The base call may have started the danger through updateView. The view and the flag are reset
  // after it, so that the next updateView tests afresh.
  viewComponent->gotoAndStop(1);
  isDangerPlaying_ = false;
}

std::string RestrictionTimeView::convertToString(int value) const { return TimeHelper::toString(value); }

void RestrictionTimeView::updateView() {
  RestrictionAmountView::updateView();
  if (!restriction || restriction->type() != RestrictionType::TYPE_TIME) return;
  updateBar();
  // The danger is read from the bar's own frame, so updateBar must run first. The position of the
  // label in the art sets the moment, not a number of seconds.
  isDangerState_ = dangerFrame > 0 && progressBar->viewComponent->currentFrame() >= dangerFrame;
  // The flag lets the animation start once on entering the danger; without it each refresh would
  // send the view back to the first danger frame.
  if (isDangerState_ && !isDangerPlaying_) {
    viewComponent->gotoAndPlay(FRAME_DANGER);
    isDangerPlaying_ = true;
  } else if (!isDangerState_ && isDangerPlaying_) {
    viewComponent->gotoAndStop(FRAME_NORMAL);
    isDangerPlaying_ = false;
  }
}

void RestrictionTimeView::updateBar() {
  const int limit = restriction->limit();
  // The share of time used, not left: 45000 of 60000 ms gives 0.75. Overrun is capped at 1, and a
  // limit of 0 shows a full bar without dividing.
  const double fraction = limit > 0 ? std::min(1.0, static_cast<double>(restriction->currentAmount()) / limit) : 1.0;
  progressBar->setProgress(fraction);
}

void RestrictionTimeView::onUpdate() {
  if (isAddTimeMode_) return;
  RestrictionAmountView::onUpdate();
}

// ---- The +5 s notice -----------------------------------------------------------------------

void RestrictionTimeView::showAddTimeAnimation() {
  if (!add5Seconds) return;
  isAddTimeMode_ = true;
  // If notice 1 is followed by notice 2 before it ends, the removal set for 1 finds the serial at
  // 2 and does nothing.
  const uint64_t serial = ++addTimeSerial_;
  addChild(add5Seconds);
  add5Seconds->gotoAndPlay(1);
  addTimeFrames_->waitForFrame(ADD_TIME_LABEL, [this] { onAddTimeLabel(); });
  platform::Tweener::delayedCallFrames(
      add5Seconds->totalFrames(), platform::ListenerId{this, "RestrictionTimeView::addTimeEnd"},
      [this, serial] {
        if (serial == addTimeSerial_) removeAddTimeClip();
      },
      lifeToken());
}

// Lets onUpdate write again while the clip plays on; its removal comes later, by frame count.
void RestrictionTimeView::onAddTimeLabel() { isAddTimeMode_ = false; }

void RestrictionTimeView::removeAddTimeClip() {
  isAddTimeMode_ = false;
  if (!add5Seconds) return;
  addTimeFrames_->destroy();
  add5Seconds->stop();
  if (add5Seconds->parent()) add5Seconds->parent()->removeChild(add5Seconds.get());
}

// ---- The time-out and the win ---------------------------------------------------------------

void RestrictionTimeView::waitForDangerAnimationFinish(std::function<void()> callback) {
  if (!callback) return;
  // A view already standing on the label is answered here, without waiting for it to be reached
  // again.
  if (viewComponent->currentLabel() == std::optional<std::string>(FRAME_DANGER_END)) {
    callback();
    return;
  }
  viewFrames_->awaitFrame(FRAME_DANGER_END, std::move(callback));
}

// The win runs in stages: "win_anim" up to "win_reward", then winStep once a frame until the limit
// is used up, then "win_close" up to "win_end", where onWinEnd calls back. The callback waits in
// winCallback_ throughout.
void RestrictionTimeView::playWinAnimation(std::function<void()> callback) {
  winCallback_ = std::move(callback);
  removeAddTimeClip();
  if (auto container = textContainer()) container->setVisible(false);
  viewComponent->gotoAndPlay(FRAME_WIN);
  viewFrames_->awaitFrame(FRAME_WIN_REWARD, [this] { onWinReward(); });
}

void RestrictionTimeView::onWinReward() {
  // The count runs the bar on to its end, which could otherwise set off the time-out sound.
  barSounds_->disable();
  winCounting_ = true;
  winStep();
}

void RestrictionTimeView::winStep() {
  if (!winCounting_) return;
  if (restriction && restriction->currentAmount() < restriction->limit()) {
    const int used = restriction->currentAmount();
    // Rounds up to the next whole second, capped at the limit. From 42300 of 60000 ms the steps
    // are 43000, 44000 and so on to 60000: 18 steps, 180 points. Each step moves forward, so the
    // count ends.
    restriction->setCurrentAmount(std::min(used / 1000 * 1000 + 1000, restriction->limit()));
    // Moves the bar alone; updateView would also test the danger and could throw the view out of
    // its win animation.
    updateBar();
    if (LevelScreenController::instance) LevelScreenController::instance->addScores(POINTS_PER_SECOND);
    platform::Tweener::delayedCallFrames(
        1, platform::ListenerId{this, "RestrictionTimeView::winStep"}, [this] { winStep(); }, lifeToken());
    return;
  }
  winCounting_ = false;
  barSounds_->enable();
  viewComponent->gotoAndPlay(FRAME_WIN_CLOSE);
  viewFrames_->awaitFrame(FRAME_WIN_END, [this] { onWinEnd(); });
}

void RestrictionTimeView::onWinEnd() {
  // Moved out and cleared before the call, so the callback runs once and may itself start a new
  // win or set a new limit.
  auto callback = std::move(winCallback_);
  winCallback_ = nullptr;
  if (callback) callback();
}

}  // namespace pelloria
