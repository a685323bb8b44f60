// The ball that matches by colour.
#include "game/balls/color/ColorBall.h"

namespace pelloria {

// With removesNeeded 2, the first call returns false and the second true.
bool ColorBall::tryRemove() {
  ++removeCount_;
  return removeCount_ >= removesNeeded;
}

// A single removal left counts as hard only after a hit.
bool ColorBall::isHardBall() const {
  if (removeCount_ == 0) return getRemovesLeft() > 1;
  return getRemovesLeft() > 0;
}

void ColorBall::setBonus(int type) {
  bonusType = type;
  if (ballView && viewHooks.bonusChanged) viewHooks.bonusChanged(*ballView);
}

}  // namespace pelloria
