// A rainbow ball: as a shot it takes the colour most common around its landing cell.
#pragma once

#include "game/balls/special/SpecialBall.h"

namespace pelloria {

class RainbowBall : public SpecialBall {
 public:
  RainbowBall() : SpecialBall(true) {}
};

}  // namespace pelloria
