// Runner's charge bar.
#include "game/hamsters/runner/BombChargeProgress.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Clip.h"
#include "platform/events/Event.h"

namespace pelloria {

// Turns a charge fraction into a frame of the bar and stops there, skipping repeats. Separately, a
// listener on each frame sends the bar back to its start from the last frame.
BombChargeProgress::BombChargeProgress(std::shared_ptr<platform::Clip> clip)
    : ProgressClip(clip ? std::move(clip) : std::make_shared<platform::Clip>(), "chargeStart", "bombProduction") {
  viewComponent->stop();
  viewComponent->addEventListener(
      platform::Event::ENTER_FRAME, platform::ListenerId{this, "BombChargeProgress::frame"},
      [this](platform::Event&) { onFrame(); }, lifeToken());
}

BombChargeProgress::~BombChargeProgress() {
  viewComponent->removeEventListener(platform::Event::ENTER_FRAME,
                                     platform::ListenerId{this, "BombChargeProgress::frame"});
}

void BombChargeProgress::onFrame() {
  // A clip of one frame is left out, since its first frame is also its last.
  if (viewComponent->totalFrames() > 1 && viewComponent->currentFrame() == viewComponent->totalFrames()) {
    viewComponent->gotoAndStop(1);
  }
}

void BombChargeProgress::setProgress(double fraction) {
  // Converting NaN or infinity to int is undefined, so both count as no charge.
  if (!std::isfinite(fraction)) fraction = 0;
  // Fractions are cut off: 0.427 gives 42, and 0.005 gives 0, which is shown as frame 1.
  const int frame = std::min(static_cast<int>(fraction * 100), 100);
  if (frame == prevFrame) return;
  prevFrame = frame;
  viewComponent->gotoAndStop(std::max(1, frame));
}

}  // namespace pelloria
