// Counting over the experiments up to the first one not open.
#include "data/achievements/AbstractExperimentsAchievement.h"

#include "data/user/ProfileManager.h"
#include "data/user/User.h"

namespace pelloria {

bool AbstractExperimentsAchievement::checkForWin() {
  const User* user = ProfileManager::currentUser;
  if (!user) return false;
  int sum = 0;
  for (const auto& experiment : user->experimentProgress()) {
    if (!experiment->unlocked()) return false;
    sum += getExperimentParamsAmount(*experiment);
    if (sum >= amount()) return true;
  }
  return false;
}

}  // namespace pelloria
