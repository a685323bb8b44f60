// Base of the balls that do not match by colour and carry a rule of their own.
#pragma once

#include "game/balls/Ball.h"

namespace pelloria {

class SpecialBall : public Ball {
 public:
  // False: the ball bursts in place when the level is won instead of falling.
  const bool fallable;
  // True for every kind; kept with the record, no rule reads it.
  const bool bombable = true;

 protected:
  explicit SpecialBall(bool fallable) : fallable(fallable) {}
};

}  // namespace pelloria
