// A fixed ball: anchors the balls around it as the top row does, while it has a neighbour.
#pragma once

#include "game/balls/special/SpecialBall.h"

namespace pelloria {

class FixedBall : public SpecialBall {
 public:
  FixedBall() : SpecialBall(false) {}
};

}  // namespace pelloria
