// A colour bomb shot: hits every ball of the colour most common around it in view.
#pragma once

#include "game/balls/Ball.h"

namespace pelloria {

// Never stays on the field, so it is not a special ball.
class ColorBomb : public Ball {
 public:
  ColorBomb() = default;
};

}  // namespace pelloria
