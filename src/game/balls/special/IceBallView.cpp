// The ice ball's view.
#include "game/balls/special/IceBallView.h"

#include "game/balls/BallViewCreator.h"
#include "game/balls/special/IceBall.h"
#include "platform/display/Clip.h"
#include "utils/helpers/FrameHelper.h"

namespace pelloria {

// Shows the ice ball's warning and plays its freezing burst, then reports back to the caller. Both
// clips are prepared in the constructor and attached only while needed, so their parent tells
// whether they are on display. Missing art or a missing label shortens the burst but still leads
// to the callback.
IceBallView* IceBall::iceBallView() const { return dynamic_cast<IceBallView*>(ballView); }

IceBallView::IceBallView(std::shared_ptr<IceBall> ball) : BallView(std::move(ball)) {
  effect_ = BallViewCreator::createClip("IcicleFreezeEffect");
  if (effect_) {
    effect_->stop();  // it plays only when the ball freezes a neighbour
    effect_->setMouseEnabled(false);
  }
  frameHelper_ = std::make_unique<FrameHelper>(effect_);
  if (viewComponent) {
    freezeSoon_ = viewComponent->getChildByName("freezeSoon");
    if (freezeSoon_) viewComponent->removeChild(freezeSoon_.get());
  }
}

IceBallView::~IceBallView() = default;

bool IceBallView::freezeSoonShown() const { return freezeSoon_ && freezeSoon_->parent() != nullptr; }

void IceBallView::showFreezeSoon() {
  if (!viewComponent || !freezeSoon_ || freezeSoonShown()) return;
  viewComponent->addChild(freezeSoon_);
  if (auto clip = std::dynamic_pointer_cast<platform::Clip>(freezeSoon_)) clip->gotoAndPlay(1);
}

void IceBallView::activateIceBall(Callback callback) {
  if (freezeSoon_ && freezeSoon_->parent()) freezeSoon_->parent()->removeChild(freezeSoon_.get());
  // Shared by the burst's end and the early exits. It cleans up first and then checks the ball,
  // which may have been destroyed or given another view during the burst.
  auto finish = [this, callback = std::move(callback)] {
    if (effect_ && effect_->parent()) effect_->parent()->removeChild(effect_.get());
    if (effect_) effect_->stop();
    const auto& shown = ball();
    if (shown && shown->ballView == this && !shown->destroyed() && callback) callback(*this);
  };
  if (!effect_ || !viewComponent) {
    finish();
    return;
  }
  viewComponent->addChild(effect_);
  effect_->gotoAndPlay(1);
  // Waiting for a label the clip lacks would hold up the freeze, so it is done at once.
  if (!effect_->hasLabel("freeze")) {
    finish();
    return;
  }
  frameHelper_->waitForFrame("freeze", finish);
}

}  // namespace pelloria
