// An in-level booster used in this attempt.
#include "data/achievements/LevelBoosterAchievement.h"

#include "data/achievements/AchievementsManager.h"

namespace pelloria {

bool LevelBoosterAchievement::checkForWin() { return AchievementsManager::levelBoosterUsed != nullptr; }

}  // namespace pelloria
