// The poison ball's view.
#include "game/balls/special/BallPoisonView.h"

#include <string>

#include "fonts/AbstractFontsManager.h"
#include "game/balls/special/PoisonBall.h"
#include "platform/display/Clip.h"
#include "platform/display/TextField.h"
#include "ztBitmapFont/ZtTextField.h"

namespace pelloria {

// Shows a poison ball's remaining shots and adds a warning when few are left. The constructor
// takes both parts from the ball's clip, detaches the warning and fills in the first count; later
// refreshes rewrite the text from the model. The counter may be a bitmap or a native field, so
// each access tests for both types.
BallPoisonView* PoisonBall::ballPoisonView() const { return dynamic_cast<BallPoisonView*>(ballView); }

// The counter turns into a warning at this many shots left.
static constexpr int POISON_SOON_COUNTER = 3;

BallPoisonView::BallPoisonView(std::shared_ptr<PoisonBall> ball) : BallView(std::move(ball)) {
  if (auto clip = viewComponent) {
    counter_ = clip->getChildByName("counter");
    if (auto native = std::dynamic_pointer_cast<platform::TextField>(counter_)) {
      // Without a fonts manager or a bitmap replacement the native field stays in use.
      if (const auto* fonts = AbstractFontsManager::instance) {
        if (auto bitmap = fonts->replaceNativeTextField(native)) counter_ = bitmap;
      }
    }
    poisonSoon_ = clip->getChildByName("poisonSoon");
    // Detached but still owned here; whether it has a parent is what tells if it is shown.
    if (poisonSoon_) clip->removeChild(poisonSoon_.get());
  }
  updateView();
}

bool BallPoisonView::poisonSoonShown() const { return poisonSoon_ && poisonSoon_->parent() != nullptr; }

std::string BallPoisonView::counterText() const {
  if (auto bitmap = std::dynamic_pointer_cast<ZtTextField>(counter_)) return bitmap->text();
  if (auto native = std::dynamic_pointer_cast<platform::TextField>(counter_)) return native->text();
  return {};
}

void BallPoisonView::updateView() {
  BallView::updateView();
  const auto* poison = dynamic_cast<const PoisonBall*>(ball().get());
  if (!poison) return;
  const std::string text = std::to_string(poison->counterLeft());
  if (auto bitmap = std::dynamic_pointer_cast<ZtTextField>(counter_)) {
    bitmap->setText(text);
  } else if (auto native = std::dynamic_pointer_cast<platform::TextField>(counter_)) {
    native->setText(text);
  }
  // At 4 left nothing happens, at 3 the warning is added and played from frame 1, and at 2 it is
  // already shown, so its animation does not restart.
  if (poison->counterLeft() <= POISON_SOON_COUNTER && poisonSoon_ && !poisonSoonShown() && viewComponent) {
    viewComponent->addChild(poisonSoon_);
    if (auto clip = std::dynamic_pointer_cast<platform::Clip>(poisonSoon_)) clip->gotoAndPlay(1);
  }
}

}  // namespace pelloria
