// Balls dropped by one drop in this attempt reach the threshold.
#include "data/achievements/BallsDroppedAchievement.h"

#include "data/achievements/AchievementsManager.h"

namespace pelloria {

bool BallsDroppedAchievement::checkForWin() { return AchievementsManager::droppedBallsInTime >= amount(); }

}  // namespace pelloria
