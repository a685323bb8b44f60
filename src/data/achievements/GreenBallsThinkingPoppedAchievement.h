// Green balls popped during one of Runner's wishes reach the threshold.
#pragma once

#include "data/achievements/Achievement.h"

namespace pelloria {

class GreenBallsThinkingPoppedAchievement : public Achievement {
 public:
  using Achievement::Achievement;

  bool checkForWin() override;
};

}  // namespace pelloria
