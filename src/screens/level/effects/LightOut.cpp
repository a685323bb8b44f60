// The darkness cycle over the field.
#include "screens/level/effects/LightOut.h"

#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/time/Random.h"

namespace pelloria {

namespace {
// A uniform time in [from, to) seconds, in whole ms.
int randomMillis(double from, double to) {
  // With 7, 10 and a draw of 0.5 the sum is 8.5, so the result is 8500 ms.
  return static_cast<int>((from + platform::Random::looks().next() * (to - from)) * 1000);
}
}  // namespace

LightOut::LightOut(std::shared_ptr<platform::Clip> clip) : AbstractViewManager(std::move(clip)) {
  // Without a clip an empty one stands in, so the calls below and in setState need no null test.
  if (!viewComponent) viewComponent = std::make_shared<platform::Clip>();
  viewComponent->setMouseEnabled(false);
  viewComponent->setMouseChildren(false);
  frames_ = std::make_unique<FrameHelper>(viewComponent);
  // Comes last because setState uses both the clip and frames_.
  setState(STATE_NONE);
}

LightOut::~LightOut() = default;

void LightOut::show() {
  setState(STATE_IDLE);
  viewComponent->setVisible(true);
}

void LightOut::hide() {
  viewComponent->setVisible(false);
  setState(STATE_NONE);
}

void LightOut::update(int time) {
  // Zero or less means that no wait is running. While the darkening or lightening plays, the timer
  // stays spent and the frame callback alone moves the cycle on.
  if (timer <= 0) return;
  timer -= time;
  if (timer > 0) return;
  if (state_ == STATE_IDLE) {
    setState(STATE_DARK_SHOW);
  } else if (state_ == STATE_DARK) {
    setState(STATE_DARK_HIDE);
  }
}

void LightOut::setState(const char* state) {
  state_ = state;
  // Drops the label wait of the state before; otherwise hide() during the darkening could be
  // followed by a late switch to STATE_DARK.
  frames_->destroy();
  if (state_ == STATE_IDLE) {
    viewComponent->gotoAndStop(FRAME_IDLE);
    timer = randomMillis(7, 10);
  } else if (state_ == STATE_DARK_SHOW) {
    platform::trace("darkness: the lights go out");
    frames_->waitForFrame(FRAME_DARK, [this] { setState(STATE_DARK); });
    viewComponent->gotoAndPlay(FRAME_DARK_START);
  } else if (state_ == STATE_DARK) {
    viewComponent->gotoAndStop(FRAME_DARK);
    timer = randomMillis(2, 4);
  } else if (state_ == STATE_DARK_HIDE) {
    platform::trace("darkness: the lights come back");
    frames_->waitForFrame(FRAME_IDLE, [this] { setState(STATE_IDLE); });
    viewComponent->gotoAndPlay(FRAME_DARK_END);
  } else {
    viewComponent->gotoAndStop(FRAME_IDLE);
    timer = 0;
  }
}

}  // namespace pelloria
