// Balls dropped by one drop in this attempt reach the threshold.
#pragma once

#include "data/achievements/Achievement.h"

namespace pelloria {

class BallsDroppedAchievement : public Achievement {
 public:
  using Achievement::Achievement;

  bool checkForWin() override;
};

}  // namespace pelloria
