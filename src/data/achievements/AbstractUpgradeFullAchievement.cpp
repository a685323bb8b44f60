// A hamster with every upgrade bought.
#include "data/achievements/AbstractUpgradeFullAchievement.h"

#include "data/user/ProfileManager.h"
#include "data/user/User.h"

namespace pelloria {

bool AbstractUpgradeFullAchievement::checkForWin() {
  const User* user = ProfileManager::currentUser;
  const Hamster* hamster = user ? user->getHamsterByType(hamsterKind_) : nullptr;
  return hamster && hamster->isFullUpgraded();
}

}  // namespace pelloria
