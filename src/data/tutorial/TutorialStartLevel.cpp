// A tutorial of a level's brief.
#include "data/tutorial/TutorialStartLevel.h"

#include "data/level/LevelProgress.h"

namespace pelloria {

bool TutorialStartLevel::isForLevelProgress(const LevelProgress& level) const {
  return experiment_ == level.experiment() && level_ == level.levelNumber();
}

}  // namespace pelloria
