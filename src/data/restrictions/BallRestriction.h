// A limit counted in shots.
#pragma once

#include "data/restrictions/Restriction.h"

namespace pelloria {

class BallRestriction : public Restriction {
 public:
  explicit BallRestriction(int shots) : Restriction(RestrictionType::TYPE_BALLS, shots) {}
};

}  // namespace pelloria
