// A snowball: when it comes loose it flies into the cannon and freezes it.
#pragma once

#include "game/balls/special/SpecialBall.h"

namespace pelloria {

class SnowBall : public SpecialBall {
 public:
  SnowBall() : SpecialBall(true) {}
};

}  // namespace pelloria
