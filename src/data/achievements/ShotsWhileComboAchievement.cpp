// Shots fired at the highest combo in this attempt reach the threshold.
#include "data/achievements/ShotsWhileComboAchievement.h"

#include "data/achievements/AchievementsManager.h"

namespace pelloria {

bool ShotsWhileComboAchievement::checkForWin() { return AchievementsManager::shotsWhileMaxCombo >= amount(); }

}  // namespace pelloria
