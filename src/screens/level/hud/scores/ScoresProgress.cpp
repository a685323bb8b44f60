// The score bar's progress clip: three bands, moved to or toward the frame of a fraction.
#include "screens/level/hud/scores/ScoresProgress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "platform/sound/Sound.h"
#include "utils/helpers/sound/FrameSoundPlayer.h"

namespace pelloria {

// Turns a fraction of one of three score bands into a frame of the clip and takes the clip there,
// at once or by playing. The constructor reads the bands from the frame labels, both setters get
// their frame from getPercentFrame, and targetFrame and state carry a running move over to
// onFrame, which stops the clip on arrival.
ScoresProgress::ScoresProgress(std::shared_ptr<platform::Clip> clip)
    : AbstractViewManager(clip ? std::move(clip) : std::make_shared<platform::Clip>()) {
  viewComponent->stop();
  viewComponent->setMouseEnabled(false);
  viewComponent->setMouseChildren(false);
  for (int band = 1; band <= BANDS; ++band) {
    Period period;
    // A label result below 1 is raised to 1 and an end before its start to the start, so a band
    // spans at least one frame.
    period.startFrame = std::max(1, viewComponent->frameOfLabel("progress" + std::to_string(band)));
    period.endFrame = std::max(period.startFrame, viewComponent->frameOfLabel("full" + std::to_string(band)));
    period.frames = period.endFrame - period.startFrame + 1;
    periods.push_back(period);
  }
  sounds_ = std::make_unique<FrameSoundPlayer>(viewComponent);
  sounds_->addSoundFrame("snd_sfx_star", platform::Sound::create("sfx_star"));
}

ScoresProgress::~ScoresProgress() {
  if (listening_) viewComponent->removeEventListener(platform::Event::ENTER_FRAME, this, &ScoresProgress::onFrame);
}

int ScoresProgress::getPercentFrame(double percent, int period) const {
  const Period& band = periods[static_cast<size_t>(std::clamp(period, 0, BANDS - 1))];
  // std::clamp lets NaN through and converting NaN to int is undefined, so non-finite input counts
  // as 0.
  if (!std::isfinite(percent)) percent = 0;
  percent = std::clamp(percent, 0.0, 1.0);
  // For a band of frames 11 to 20, 0.55 gives 10 × 0.55 = 5.5, cut to 5, so frame 16.
  return std::min(band.startFrame + static_cast<int>(band.frames * percent), viewComponent->totalFrames());
}

void ScoresProgress::setProgressImmediately(double percent, int period) {
  targetFrame = getPercentFrame(percent, period);
  state = STATE_NONE;
  viewComponent->gotoAndStop(targetFrame);
}

void ScoresProgress::setProgress(double percent, int period) {
  targetFrame = getPercentFrame(percent, period);
  if (targetFrame <= viewComponent->currentFrame()) {
    state = STATE_NONE;
    viewComponent->gotoAndStop(targetFrame);
    return;
  }
  state = STATE_PROGRESS;
  // Added once and kept until the destructor, so onFrame has to ignore frames while no move is
  // running.
  if (!listening_) {
    listening_ = true;
    viewComponent->addEventListener(platform::Event::ENTER_FRAME, this, &ScoresProgress::onFrame);
  }
  viewComponent->play();
}

void ScoresProgress::onFrame() {
  if (state != STATE_PROGRESS) return;
  if (viewComponent->currentFrame() >= targetFrame || viewComponent->currentFrame() == viewComponent->totalFrames()) {
    viewComponent->gotoAndStop(targetFrame);
    state = STATE_NONE;
  }
}

}  // namespace pelloria
