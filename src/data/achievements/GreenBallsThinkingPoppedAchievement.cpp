// Green balls popped during one of Runner's wishes reach the threshold.
#include "data/achievements/GreenBallsThinkingPoppedAchievement.h"

#include "data/achievements/AchievementsManager.h"

namespace pelloria {

bool GreenBallsThinkingPoppedAchievement::checkForWin() {
  return AchievementsManager::greenBallsPoppedRunnerThinkingAbout >= amount();
}

}  // namespace pelloria
