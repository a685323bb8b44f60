// The level pin: its kind of limit and its lock.
#include "screens/main/PinView.h"

#include "platform/display/Clip.h"
#include "utils/helpers/FrameHelper.h"

namespace pelloria {

// Moves the level pin between resting on its locked frame, resting on its finished frame and
// playing the change between them. Both resting calls clear the pending frame wait first, so a
// change cut short cannot hide the lock later. Without a clip, setRestriction only records the
// kind.
PinView::PinView(std::shared_ptr<platform::Clip> clip) : AbstractViewManager(std::move(clip)) {
  if (!viewComponent) return;
  viewComponent->setMouseEnabled(false);
  viewComponent->setMouseChildren(false);
  unlim_ = viewComponent->getChildByName("unlim");
  puzzle_ = viewComponent->getChildByName("puzzle");
  time_ = viewComponent->getChildByName("time");
  lock_ = viewComponent->getChildByName("locked");
  frames_ = std::make_unique<FrameHelper>(viewComponent);
}

PinView::~PinView() = default;

void PinView::showKind(int kind) {
  restriction_ = kind;
  // A kind outside 0 to 2 hides all three views, though restriction() still reports it.
  if (unlim_) unlim_->setVisible(kind == 0);
  if (puzzle_) puzzle_->setVisible(kind == 1);
  if (time_) time_->setVisible(kind == 2);
}

void PinView::hideLock() {
  if (lock_) lock_->setVisible(false);
}

void PinView::setRestriction(int kind, bool atOnce) {
  showKind(kind);
  if (!viewComponent) return;
  if (atOnce) {
    frames_->destroy();
    viewComponent->gotoAndStop(LABEL_DONE);
    hideLock();
    return;
  }
  viewComponent->gotoAndPlay(LABEL_CHANGE);
  // With kind 1 the balls view is already visible here, while the lock stays until this wait ends.
  frames_->waitForFrame(LABEL_DONE, [this] { hideLock(); });
}

void PinView::setLocked() {
  if (!viewComponent) return;
  frames_->destroy();
  if (lock_) lock_->setVisible(true);
  viewComponent->gotoAndStop(LABEL_LOCKED);
}

bool PinView::isLockShown() const { return lock_ && lock_->visible(); }

}  // namespace pelloria
