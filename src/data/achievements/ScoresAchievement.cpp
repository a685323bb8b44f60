// The best score of the level just won.
#include "data/achievements/ScoresAchievement.h"

#include "data/level/LevelProgress.h"

namespace pelloria {

bool ScoresAchievement::checkForWin() { return levelProgress() && levelProgress()->scores() >= amount(); }

}  // namespace pelloria
