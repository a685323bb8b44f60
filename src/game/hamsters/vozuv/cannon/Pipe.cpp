// A cannon pipe: its roll from the first to the last frame carries a ball into its cell.
#include "game/hamsters/vozuv/cannon/Pipe.h"

#include "platform/display/Clip.h"

namespace pelloria {

Pipe::Pipe(std::shared_ptr<platform::Clip> clip) : AbstractViewManager(std::move(clip)) {
  if (!viewComponent) viewComponent = std::make_shared<platform::Clip>();
  viewComponent->gotoAndStop(1);
  viewComponent->setMouseEnabled(false);
  viewComponent->setMouseChildren(false);
  ballContainer = viewComponent->getChildByNameAs<platform::Container>("ballContainer");
  if (!ballContainer) {
    ballContainer = std::make_shared<platform::Clip>();
    ballContainer->setName("ballContainer");
    viewComponent->addChild(ballContainer);
  }
  frameHelper_ = std::make_unique<FrameHelper>(viewComponent);
}

Pipe::~Pipe() = default;

void Pipe::setBall(const BallViewPtr& ball) {
  clearBall();
  if (!ball || !ball->viewComponent) return;
  ball->setX(0);
  ball->setY(0);
  ballContainer->addChild(ball->viewComponent);
}

void Pipe::clearBall() { ballContainer->removeChildren(); }

void Pipe::stopRolling() {
  frameHelper_->destroy();
  callback_ = nullptr;
  rolling_ = false;
  clearBall();
  viewComponent->gotoAndStop(1);
}

void Pipe::startRollingOut(std::function<void()> onRolled) {
  callback_ = std::move(onRolled);
  rolling_ = true;
  const int last = viewComponent->totalFrames();
  if (last <= 1) {
    // A pipe without a roll delivers at once.
    onRollEnd();
    return;
  }
  frameHelper_->awaitFrame(FrameHelper::Frame(last), [this] { onRollEnd(); });
  // From the first frame, also when a roll under way starts over: landing on frame 1 from
  // another frame would run its stop.
  viewComponent->gotoAndStop(1);
  viewComponent->play();
}

void Pipe::onRollEnd() {
  rolling_ = false;
  clearBall();
  viewComponent->gotoAndStop(1);
  auto callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback();
}

}  // namespace pelloria
