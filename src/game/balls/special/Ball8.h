// The 8-ball: a colour shot next to it makes it smile or frown.
#pragma once

#include "game/balls/special/SpecialBall.h"

namespace pelloria {

class Ball8View;

class Ball8 : public SpecialBall {
 public:
  Ball8() : SpecialBall(true) {}
  // The ball's view as an 8-ball view, or none.
  Ball8View* ball8View() const;
};

}  // namespace pelloria
