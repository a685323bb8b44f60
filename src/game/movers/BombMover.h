// The mover of a bomb or a colour bomb: it stops at the first side wall instead of bouncing.
#pragma once

#include "game/movers/BallMover.h"

namespace pelloria {

class BombMover : public BallMover {
 public:
  BombMover(std::shared_ptr<BallView> ballView, Callback callback)
      : BallMover(std::move(ballView), std::move(callback), false) {}
};

}  // namespace pelloria
