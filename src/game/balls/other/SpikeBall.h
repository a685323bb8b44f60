// A spike ball: destroys a shot landing next to it and renews the cannon's balls.
#pragma once

#include "game/balls/special/SpecialBall.h"

namespace pelloria {

class SpikeBall : public SpecialBall {
 public:
  SpikeBall() : SpecialBall(true) {}
};

}  // namespace pelloria
