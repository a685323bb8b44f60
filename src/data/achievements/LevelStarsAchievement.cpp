// Levels with three stars.
#include "data/achievements/LevelStarsAchievement.h"

#include "data/level/LevelProgress.h"

namespace pelloria {

int LevelStarsAchievement::getLevelParamsAmount(const LevelProgress& level) const {
  return level.maxStars() == STARS ? 1 : 0;
}

}  // namespace pelloria
