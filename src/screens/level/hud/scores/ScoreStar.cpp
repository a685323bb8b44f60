// A star of the score bar: resting, appearing and shown.
#include "screens/level/hud/scores/ScoreStar.h"

#include "platform/display/Clip.h"
#include "utils/helpers/FrameHelper.h"

namespace pelloria {

ScoreStar::ScoreStar(std::shared_ptr<platform::Clip> clip)
    : AbstractViewManager(clip ? std::move(clip) : std::make_shared<platform::Clip>()) {
  viewComponent->setMouseEnabled(false);
  viewComponent->setMouseChildren(false);
  viewComponent->gotoAndStop(1);
  frameHelper_ = std::make_unique<FrameHelper>(viewComponent);
}

ScoreStar::~ScoreStar() = default;

void ScoreStar::show() {
  viewComponent->setVisible(true);
  // A repeated call must not restart an appearance that is running or done.
  if (showing || isShown()) return;
  showing = true;
  const int last = viewComponent->totalFrames();
  frameHelper_->waitForFrame(FrameHelper::Frame(last), [this, last] {
    showing = false;
    // Holds the clip on its last frame, which isShown tests for.
    viewComponent->gotoAndStop(last);
  });
  viewComponent->gotoAndPlay(FRAME_START);
}

void ScoreStar::hide() {
  // Without this the pending wait could still bring a hidden star to its last frame.
  frameHelper_->destroy();
  showing = false;
  viewComponent->setVisible(false);
  viewComponent->gotoAndStop(1);
}

void ScoreStar::showImmediately() {
  frameHelper_->destroy();
  showing = false;
  viewComponent->gotoAndStop(FRAME_END);
  viewComponent->setVisible(true);
}

// The steps from frame 2 to the last: a clip of 20 frames gives 18.
int ScoreStar::framesToShown() const { return viewComponent->totalFrames() - 2; }

// Goes by the frame, not by visibility: a star that show() has started no longer counts as hidden
// once it leaves frame 1.
bool ScoreStar::isHidden() const { return viewComponent->currentFrame() == 1; }

bool ScoreStar::isShown() const {
  // In a clip of one frame the first frame is also the last; the size test keeps such a star from
  // counting as shown and hidden at once.
  return !showing && viewComponent->currentFrame() == viewComponent->totalFrames() && viewComponent->totalFrames() > 1;
}

}  // namespace pelloria
