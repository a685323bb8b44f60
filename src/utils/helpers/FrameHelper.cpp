// Calls back when a clip reaches a frame.
#include "utils/helpers/FrameHelper.h"

#include "platform/anim/Tweener.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"

namespace pelloria {

namespace {
// Runs a callback once a clip reaches a frame or a number of frame events has passed. One wait is
// held at a time: starting another replaces it, and its state decides what onFrame checks. The
// clip is listened to only during a wait, and finish clears everything before calling back.
// awaitFrame adds a delayed call for frames the clip cannot show, which the other entry points
// cancel so that it cannot end a newer wait.
const platform::ListenerId kFrameListener(const void* owner) { return {owner, "FrameHelper::onFrame"}; }
const platform::ListenerId kUnreachable(const void* owner) { return {owner, "FrameHelper::unreachable"}; }
}  // namespace

FrameHelper::FrameHelper(std::shared_ptr<platform::Clip> clip) : viewComponent_(std::move(clip)) {}

FrameHelper::~FrameHelper() { listen(false); }

void FrameHelper::listen(bool on) {
  if (on == listening_) return;
  // Set even without a clip, so that setViewComponent can carry a wait over to a clip supplied
  // later.
  listening_ = on;
  if (!viewComponent_) return;
  if (on) {
    viewComponent_->addEventListener(
        platform::Event::ENTER_FRAME, kFrameListener(this), [this](platform::Event&) { onFrame(); }, lifeToken());
  } else {
    viewComponent_->removeEventListener(platform::Event::ENTER_FRAME, kFrameListener(this));
  }
}

void FrameHelper::waitForFrame(const Frame& frame, Callback callback) {
  platform::Tweener::killDelayedCallsTo(kUnreachable(this));
  mustEnd_ = false;
  targetFrame = frame;
  delayCounter = 0;
  callback_ = std::move(callback);
  state_ = State::WaitingForFrame;
  listen(true);
}

void FrameHelper::awaitFrame(const Frame& frame, Callback callback) {
  waitForFrame(frame, std::move(callback));
  // Must follow waitForFrame, which resets the flag.
  mustEnd_ = true;
  if (canShow(frame)) return;
  // Nothing to watch for: the next frame ends the wait.
  platform::Tweener::delayedCallFrames(
      1, kUnreachable(this),
      [this] {
        // The wait may already have ended through onFrame in the meantime.
        if (state_ == State::WaitingForFrame) finish();
      },
      lifeToken());
}

bool FrameHelper::canShow(const Frame& frame) const {
  if (!viewComponent_) return false;
  // Frame numbers start at 1, so a smaller result means the label was not found.
  if (const auto* label = std::get_if<std::string>(&frame)) return viewComponent_->frameOfLabel(*label) >= 1;
  const int number = std::get<int>(frame);
  return number >= 1 && number <= viewComponent_->totalFrames();
}

void FrameHelper::delayCall(int frames, Callback callback) {
  platform::Tweener::killDelayedCallsTo(kUnreachable(this));
  mustEnd_ = false;
  targetFrame.reset();
  if (frames == 0) {
    // Clears an earlier wait before the callback, which may start a new one that must survive.
    destroy();
    if (callback) callback();
    return;
  }
  delayCounter = frames;
  callback_ = std::move(callback);
  state_ = State::CountingFrames;
  listen(true);
}

void FrameHelper::destroy() {
  platform::Tweener::killDelayedCallsTo(kUnreachable(this));
  mustEnd_ = false;
  listen(false);
  state_ = State::Idle;
  targetFrame.reset();
  delayCounter = 0;
  callback_ = nullptr;
}

void FrameHelper::onFrame() {
  if (!viewComponent_) return;
  if (state_ == State::WaitingForFrame && targetFrame) {
    bool met = false;
    if (const auto* label = std::get_if<std::string>(&*targetFrame)) {
      auto current = viewComponent_->currentLabel();
      met = current && *current == *label;
    } else {
      met = viewComponent_->currentFrame() == std::get<int>(*targetFrame);
    }
    // A clip standing still on another frame would never get there.
    if (met || (mustEnd_ && !viewComponent_->isPlaying())) finish();
  } else if (state_ == State::CountingFrames) {
    // A count of 3 goes 2, 1, 0 and ends on the third event; a negative count is already below
    // zero on the first.
    if (--delayCounter <= 0) finish();
  }
}

void FrameHelper::finish() {
  // Back to idle before calling: the callback may start the next wait, or drop this helper.
  Callback callback = std::move(callback_);
  destroy();
  if (callback) callback();
}

int FrameHelper::getClipFrameNumber(const platform::Clip& clip, const std::string& label) {
  return clip.frameOfLabel(label);
}

int FrameHelper::getFrameNumber(const std::string& label) const {
  return viewComponent_ ? getClipFrameNumber(*viewComponent_, label) : -1;
}

// The listener has to come off the old clip before the pointer changes, since listen acts on the
// current one. Target, counter and callback stay as they are.
void FrameHelper::setViewComponent(std::shared_ptr<platform::Clip> clip) {
  const bool wasListening = listening_;
  listen(false);
  viewComponent_ = std::move(clip);
  if (wasListening) listen(true);
}

}  // namespace pelloria
