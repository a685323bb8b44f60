// The progress clip: a fraction shown as a frame between two labels.
#include "utils/viewmanagers/ProgressClip.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Clip.h"

namespace pelloria {

// Turns a fraction into a frame between two labels looked up once at construction, and stops the
// clip there. Without a clip the range keeps its defaults and setProgress does nothing.
ProgressClip::ProgressClip(std::shared_ptr<platform::Clip> clip, const std::string& startLabel,
                           const std::string& endLabel)
    : AbstractViewManager(std::move(clip)) {
  if (!viewComponent) return;
  viewComponent->stop();
  // A negative lookup result becomes 0.
  startFrame = std::max(0, viewComponent->frameOfLabel(startLabel));
  endFrame = std::max(0, viewComponent->frameOfLabel(endLabel));
  frames = endFrame - startFrame + 1;
}

void ProgressClip::setProgress(double fraction) {
  if (viewComponent) viewComponent->gotoAndStop(getPercentFrame(fraction));
}

int ProgressClip::getPercentFrame(double fraction) const {
  if (!std::isfinite(fraction)) fraction = 0;
  // With labels at 1 and 10 there are 10 frames: 0.5 gives frame 6, while 1.0 gives 11 and is cut
  // to 10.
  return std::min(startFrame + static_cast<int>(frames * fraction), endFrame);
}

}  // namespace pelloria
