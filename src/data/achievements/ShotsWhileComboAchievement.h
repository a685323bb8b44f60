// Shots fired at the highest combo in this attempt reach the threshold.
#pragma once

#include "data/achievements/Achievement.h"

namespace pelloria {

class ShotsWhileComboAchievement : public Achievement {
 public:
  using Achievement::Achievement;

  bool checkForWin() override;
};

}  // namespace pelloria
