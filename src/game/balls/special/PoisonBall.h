// A poison ball: counts down with each landed shot and at 0 poisons the level.
#pragma once

#include "game/balls/special/SpecialBall.h"

namespace pelloria {

class BallPoisonView;

class PoisonBall : public SpecialBall {
 public:
  explicit PoisonBall(int counter) : SpecialBall(true), counterTotal_(counter) { resetCounter(); }

  void resetCounter() { counterLeft_ = counterTotal_; }
  // One landed shot: never below 0; the view redraws the count.
  void decrementCounter();
  int counterLeft() const { return counterLeft_; }
  int counterTotal() const { return counterTotal_; }
  // The ball's view as a poison view, or none.
  BallPoisonView* ballPoisonView() const;

 private:
  int counterTotal_;
  int counterLeft_ = 0;
};

}  // namespace pelloria
