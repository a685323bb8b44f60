// The guided purchase of the first upgrade, shown on the map until that upgrade is bought.
#include "data/tutorial/TutorialSpecificUpgrade.h"

#include "data/user/ProfileManager.h"
#include "data/user/User.h"

namespace pelloria {

Upgrade* TutorialSpecificUpgrade::upgrade() const {
  const User* user = ProfileManager::currentUser;
  return user ? user->getUpgrade(hamster_, branch_, level_) : nullptr;
}

bool TutorialSpecificUpgrade::isUpgradeBought() const {
  const Upgrade* state = upgrade();
  return state && state->isBought();
}

}  // namespace pelloria
