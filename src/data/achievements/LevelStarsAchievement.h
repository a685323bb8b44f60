// Levels with three stars, counted up to the first locked level.
#pragma once

#include "data/achievements/AbstractLevelsAchievement.h"

namespace pelloria {

class LevelStarsAchievement : public AbstractLevelsAchievement {
 public:
  static constexpr int STARS = 3;
  using AbstractLevelsAchievement::AbstractLevelsAchievement;

 protected:
  int getLevelParamsAmount(const LevelProgress& level) const override;
};

}  // namespace pelloria
