// A stone: never matches; a dropped one scores more than a colour ball.
#pragma once

#include "game/balls/special/SpecialBall.h"

namespace pelloria {

class StoneBall : public SpecialBall {
 public:
  StoneBall() : SpecialBall(true) {}
};

}  // namespace pelloria
