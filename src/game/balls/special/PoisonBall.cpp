// A poison ball.
#include "game/balls/special/PoisonBall.h"

#include <algorithm>

namespace pelloria {

// Lowers the count, stopping at 0, then notifies the view if there is one.
void PoisonBall::decrementCounter() {
  counterLeft_ = std::max(0, counterLeft_ - 1);
  if (ballView && viewHooks.counterChanged) viewHooks.counterChanged(*ballView);
}

}  // namespace pelloria
