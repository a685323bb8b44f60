// An ice ball: on a timer shared by all ice balls, one freezes a colour neighbour into ice.
#pragma once

#include <cstdint>

#include "game/balls/special/SpecialBall.h"

namespace pelloria {

class IceBallView;

class IceBall : public SpecialBall {
 public:
  // Milliseconds of the shared timer at which the next freeze is marked, and done.
  static constexpr int64_t soonTime = 7000;
  static constexpr int64_t activationTime = 10000;

  // Every new ice ball restarts the shared timer.
  IceBall() : SpecialBall(true) { resetTimer(); }

  static bool soon() { return timer_ >= soonTime; }
  static bool ready() { return timer_ >= activationTime; }
  static void resetTimer() { timer_ = 0; }
  // Adds the milliseconds of a played frame.
  static void update(int64_t millis) { timer_ += millis; }
  static int64_t timer() { return timer_; }
  // The ball's view as an ice view, or none.
  IceBallView* iceBallView() const;

 private:
  static inline int64_t timer_ = 0;
};

}  // namespace pelloria
