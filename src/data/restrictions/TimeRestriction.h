// A limit counted in milliseconds of play.
#pragma once

#include "data/restrictions/Restriction.h"

namespace pelloria {

class TimeRestriction : public Restriction {
 public:
  explicit TimeRestriction(int millis) : Restriction(RestrictionType::TYPE_TIME, millis) {}

  void update(int elapsedMs) override { setCurrentAmount(currentAmount() + elapsedMs); }
  int totalTime() const { return limit(); }
  // Whole seconds left, the fraction dropped.
  int secondsLeft() const { return amountLeft() / 1000; }
};

}  // namespace pelloria
