// The poison ball's view: the shots left before it explodes, and a warning from 3 on.
#pragma once

#include <memory>

#include "game/balls/BallView.h"

namespace platform {
class DisplayObject;
}

namespace pelloria {

class PoisonBall;

class BallPoisonView : public BallView {
 public:
  explicit BallPoisonView(std::shared_ptr<PoisonBall> ball);

  // The ball view's refresh, the counter's text, and the warning once 3 or fewer are left.
  void updateView() override;

  bool poisonSoonShown() const;
  // The text shown by the counter field.
  std::string counterText() const;

 private:
  std::shared_ptr<platform::DisplayObject> counter_;
  std::shared_ptr<platform::DisplayObject> poisonSoon_;
};

}  // namespace pelloria
