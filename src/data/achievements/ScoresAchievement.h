// The best score of the level just won reaches the threshold.
#pragma once

#include "data/achievements/AbstractLevelAchievement.h"

namespace pelloria {

class ScoresAchievement : public AbstractLevelAchievement {
 public:
  using AbstractLevelAchievement::AbstractLevelAchievement;

  bool checkForWin() override;
};

}  // namespace pelloria
