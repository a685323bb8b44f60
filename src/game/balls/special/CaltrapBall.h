// A caltrap: a shot resting below it is destroyed and the glass cracks.
#pragma once

#include "game/balls/special/SpecialBall.h"

namespace pelloria {

class CaltrapBall : public SpecialBall {
 public:
  CaltrapBall() : SpecialBall(true) {}
};

}  // namespace pelloria
