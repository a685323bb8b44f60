// An in-level booster was bought and used in this attempt.
#pragma once

#include "data/achievements/Achievement.h"

namespace pelloria {

class LevelBoosterAchievement : public Achievement {
 public:
  using Achievement::Achievement;

  bool checkForWin() override;
};

}  // namespace pelloria
