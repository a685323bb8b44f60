// A bomb shot: flies without wall bounces and destroys itself and its six neighbours.
#pragma once

#include "game/balls/Ball.h"

namespace pelloria {

// Never stays on the field, so it is not a special ball.
class Bomb : public Ball {
 public:
  Bomb() = default;
};

}  // namespace pelloria
