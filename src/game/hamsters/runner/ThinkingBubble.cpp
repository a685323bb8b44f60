// Runner's thought bubble.
#include "game/hamsters/runner/ThinkingBubble.h"

#include "game/balls/color/ColorBall.h"
#include "game/gamefield/GameFieldView.h"
#include "platform/display/Clip.h"
#include "platform/sound/Sound.h"

namespace pelloria {

// Drives a clip that pops up with a ball view and a number inside. Showing and hiding start
// timeline animations, and frames_ holds the wait that makes the clip invisible once the removal
// has played. The ball view and its clip in the container are set and cleared together. A null
// clip is replaced by an empty one, so the methods use viewComponent unchecked.
ThinkingBubble::ThinkingBubble(std::shared_ptr<platform::Clip> clip)
    : AbstractViewManager(clip ? std::move(clip) : std::make_shared<platform::Clip>()) {
  viewComponent->setMouseEnabled(false);
  viewComponent->setMouseChildren(false);
  thinkingBallContainer = viewComponent->getChildByNameAs<platform::Container>("ballContainer");
  thinkingBallsNumberText =
      HudText::find(viewComponent->getChildByNameAs<platform::Container>("thoughtsTextClip"), "thinkBallsNumber");
  frames_ = std::make_unique<FrameHelper>(viewComponent);
  wishSound_ = platform::Sound::create("sfx_wishOn");
}

ThinkingBubble::~ThinkingBubble() = default;

void ThinkingBubble::show() {
  // Drops the wait of an earlier hide, which could otherwise turn the bubble invisible during this
  // appearance.
  frames_->destroy();
  viewComponent->gotoAndPlay("appear");
  playSound(wishSound_);
  viewComponent->setVisible(true);
}

void ThinkingBubble::hide() {
  // The wait is set before the jump to "remove", so the end frame cannot pass unnoticed.
  frames_->waitForFrame("remove_end", [this] { viewComponent->setVisible(false); });
  viewComponent->gotoAndPlay("remove");
}

void ThinkingBubble::setThinkingBall(const std::shared_ptr<ColorBall>& ball) {
  // Clearing comes before the null test, so a null ball leaves the bubble empty.
  clearThinkingBall();
  if (!ball) return;
  shownBall = GameFieldView::createViewFor(ball);
  if (thinkingBallContainer && shownBall && shownBall->viewComponent) {
    shownBall->viewComponent->setX(0);
    shownBall->viewComponent->setY(0);
    thinkingBallContainer->addChild(shownBall->viewComponent);
  }
}

void ThinkingBubble::clearThinkingBall() {
  shownBall.reset();
  if (thinkingBallContainer) thinkingBallContainer->removeChildren();
}

void ThinkingBubble::setThinkingBallsAmount(int amount) { thinkingBallsNumberText.setText(std::to_string(amount)); }

void ThinkingBubble::updateBallView() {
  if (shownBall) shownBall->updateView();
}

}  // namespace pelloria
