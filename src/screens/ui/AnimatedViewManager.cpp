// A popup part with its own appear animation: delayed start, the end reported, reset on hide.
#include "screens/ui/AnimatedViewManager.h"

#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "tarnquill/utils/ClassHelper.h"
#include "tarnquill/utils/GraphicsHelper.h"

namespace pelloria {

AnimatedViewManager::AnimatedViewManager(std::shared_ptr<platform::Clip> clip,
                                         std::shared_ptr<platform::Clip> animationClip,
                                         const std::string& containerName)
    : AbstractViewManager(std::move(clip)), animationClip_(std::move(animationClip)) {
  // From here on animationClip_ is never null, with an empty clip as the last resort, and the
  // other methods use it unchecked.
  if (!animationClip_) {
    animationClip_ =
        std::dynamic_pointer_cast<platform::Clip>(tarnquill::ClassHelper::createDisplayObjectByName(DEFAULT_ANIMATION));
    if (!animationClip_) {
      platform::trace("appear animation: no art class {}, the part appears without one", DEFAULT_ANIMATION);
      animationClip_ = std::make_shared<platform::Clip>();
    }
  }
  // The first frame is the hidden state: stay there until shown.
  animationClip_->stop();
  // The frame numbers are read once. A negative end frame is how startAppear knows that the art
  // has no appear labels.
  showStartFrame = FrameHelper::getClipFrameNumber(*animationClip_, LABEL_APPEAR_START);
  showEndFrame = FrameHelper::getClipFrameNumber(*animationClip_, LABEL_APPEAR_END);
  if (viewComponent) tarnquill::GraphicsHelper::convertClipIntoAnimation(viewComponent, animationClip_, containerName);
  frameManager_ = std::make_unique<FrameHelper>(animationClip_);
}

// A delayed start still pending would otherwise call into a destroyed object.
AnimatedViewManager::~AnimatedViewManager() { platform::Tweener::killDelayedCallsOf(this); }

void AnimatedViewManager::show() { showWithDelay(showFramesDelay_); }

// Cancels a pending start before setting its own, so repeated calls give one appearance: after a
// call with 10 frames, a call with 0 starts at once and nothing restarts it 10 frames later. The
// dependent object is hidden right away, not when the delay ends.
void AnimatedViewManager::showWithDelay(int frames) {
  if (viewComponent) viewComponent->setVisible(true);
  setDependentVisible(false);
  platform::Tweener::killDelayedCallsTo(this, &AnimatedViewManager::startAppear);
  if (frames > 0) {
    platform::Tweener::delayedCallFrames(frames, this, &AnimatedViewManager::startAppear);
  } else {
    startAppear();
  }
}

// Without labels the finish runs inside this call, so with a delay of 0 EVENT_SHOWN is dispatched
// before show() returns. Listeners must be added before showing.
void AnimatedViewManager::startAppear() {
  if (showEndFrame < 0) {
    // Art without the appear labels: the part stands shown at once.
    onShowAnimationFinished();
    return;
  }
  animationClip_->gotoAndPlay(LABEL_APPEAR_START);
  frameManager_->waitForFrame(LABEL_APPEAR_END, [this] { onShowAnimationFinished(); });
}

void AnimatedViewManager::hide() {
  // A delayed start still pending would make the part appear after all.
  platform::Tweener::killDelayedCallsTo(this, &AnimatedViewManager::startAppear);
  // The helper object is kept, because the next startAppear waits on it again.
  frameManager_->destroy();
  setDependentVisible(false);
  animationClip_->gotoAndStop(1);
  onHideAnimationFinished();
}

// The flag and the dependent object are set before the event, so a listener already finds
// isShown() true and the dependent part visible. Overrides must call this for that to hold.
void AnimatedViewManager::onShowAnimationFinished() {
  isShown_ = true;
  setDependentVisible(true);
  dispatchEvent(EVENT_SHOWN);
}

void AnimatedViewManager::onHideAnimationFinished() { isShown_ = false; }

// The part sits inside the animation clip, so both are switched together.
void AnimatedViewManager::setVisible(bool value) {
  AbstractViewManager::setVisible(value);
  animationClip_->setVisible(value);
}

// With no dependent object set the variant holds monostate, neither branch matches and nothing
// happens. A null pointer in either form is skipped as well.
void AnimatedViewManager::setDependentVisible(bool value) {
  if (auto* object = std::get_if<std::shared_ptr<platform::DisplayObject>>(&dependentObject_)) {
    if (*object) (*object)->setVisible(value);
  } else if (auto* view = std::get_if<std::shared_ptr<AbstractViewManager>>(&dependentObject_)) {
    if (*view) (*view)->setVisible(value);
  }
}

}  // namespace pelloria
