// A desaturator: a shot landing next to it turns the field black and white for a while.
#pragma once

#include "game/balls/special/SpecialBall.h"

namespace pelloria {

class DesaturatorBall : public SpecialBall {
 public:
  DesaturatorBall() : SpecialBall(true) {}
};

}  // namespace pelloria
