// A ball of the level.
#include "game/balls/Ball.h"

namespace pelloria {

Ball::ViewHooks Ball::viewHooks{};

void Ball::setPosition(int cellX, int cellY) {
  if (!cellPosition) {
    cellPosition = CellPoint{cellX, cellY};
    return;
  }
  cellPosition->x = cellX;
  cellPosition->y = cellY;
}

}  // namespace pelloria
