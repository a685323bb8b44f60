// Counting over the levels up to the first locked one.
#include "data/achievements/AbstractLevelsAchievement.h"

#include "data/user/ProfileManager.h"
#include "data/user/User.h"

namespace pelloria {

bool AbstractLevelsAchievement::checkForWin() {
  const User* user = ProfileManager::currentUser;
  if (!user) return false;
  int sum = 0;
  for (const auto& experiment : user->experimentProgress()) {
    for (const auto& level : experiment->levelProgresses()) {
      if (level->locked()) return false;
      sum += getLevelParamsAmount(*level);
      if (sum >= amount()) return true;
    }
  }
  return false;
}

}  // namespace pelloria
