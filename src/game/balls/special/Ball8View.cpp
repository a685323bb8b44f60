// The 8-ball's view.
#include "game/balls/special/Ball8View.h"

#include "game/balls/DesaturatableClip.h"
#include "game/balls/special/Ball8.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "utils/helpers/FrameHelper.h"

namespace pelloria {
namespace {
// Plays the 8-ball's faces on the timeline of the clip's "main" child and rewinds them afterwards.
// A face runs forward while the frame helper waits for its end label and then calls back; the
// return steps back one frame per ENTER_FRAME until it can rest on "idle". The state string ties
// the two together: a return is accepted only after a face and remembers which one to rewind. Each
// direction ends the other first, so the clip is never driven both ways.
const platform::ListenerId kReturnListener(const void* owner) { return {owner, "Ball8View::onReturnFrame"}; }
}  // namespace

Ball8View* Ball8::ball8View() const { return dynamic_cast<Ball8View*>(ballView); }

Ball8View::Ball8View(std::shared_ptr<Ball8> ball) : BallView(std::move(ball)) {
  // Never black and white: the base view's switch may already have faded it for the level.
  if (desaturator) desaturator->deactivateDesaturation(true);
  desaturator.reset();
  if (viewComponent) mainClip_ = viewComponent->getChildByNameAs<platform::Clip>("main");
  // Built even when there is no "main" clip, so that the face methods can use it unchecked.
  frameHelper_ = std::make_unique<FrameHelper>(mainClip_);
}

Ball8View::~Ball8View() { listenFrames(false); }

void Ball8View::playFace(const char* label, const char* endLabel, const char* state, Callback callback) {
  // A return still running would step the new face backwards.
  listenFrames(false);
  callback_ = std::move(callback);
  // The level waits on the face: without its art or its labels it ends on the next frame.
  frameHelper_->awaitFrame(endLabel, [this, alive = lifeToken()] {
    // The view may be gone by the time the label is reached.
    if (alive.expired()) return;
    // Called through a copy, because the callback may start another face and so replace the stored
    // one while it runs.
    Callback cb = callback_;
    if (cb) cb(*this);
  });
  if (mainClip_) mainClip_->gotoAndPlay(label);
  state_ = state;
}

void Ball8View::playSmile(Callback callback) { playFace("smile", "smile_end", STATE_SMILE, std::move(callback)); }

void Ball8View::playSad(Callback callback) { playFace("sad", "sad_end", STATE_SAD, std::move(callback)); }

void Ball8View::playReturnAnimation() {
  if (state_ == STATE_SAD) {
    state_ = STATE_SAD_RETURN;
  } else if (state_ == STATE_SMILE) {
    state_ = STATE_SMILE_RETURN;
  } else {
    return;
  }
  // The forward wait is dropped before the rewind starts.
  frameHelper_->destroy();
  if (mainClip_) mainClip_->stop();
  listenFrames(true);
}

void Ball8View::listenFrames(bool on) {
  // Repeated calls change nothing, and without a clip the flag stays false, so the frame handler
  // can rely on having one.
  if (on == listening_ || !mainClip_) return;
  listening_ = on;
  if (on) {
    mainClip_->addEventListener(
        platform::Event::ENTER_FRAME, kReturnListener(this), [this](platform::Event&) { onReturnFrame(); },
        lifeToken());
  } else {
    mainClip_->removeEventListener(platform::Event::ENTER_FRAME, kReturnListener(this));
  }
}

void Ball8View::onReturnFrame() {
  const char* startLabel = state_ == STATE_SAD_RETURN ? "sad" : "smile";
  const auto label = mainClip_->currentLabel();
  // Frame 1 also ends the rewind, so a start label that is not met cannot keep it running.
  if ((label && *label == startLabel) || mainClip_->currentFrame() <= 1) {
    listenFrames(false);
    mainClip_->gotoAndStop("idle");
    state_ = STATE_IDLE;
    return;
  }
  mainClip_->prevFrame();
}

}  // namespace pelloria
