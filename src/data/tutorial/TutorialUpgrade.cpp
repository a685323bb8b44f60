// Tutorials tied to one upgrade.
#include "data/tutorial/TutorialUpgrade.h"

#include "data/user/ProfileManager.h"
#include "data/user/User.h"

namespace pelloria {

// Finds the upgrade afresh in the current player's record at each call; with no record or no such
// upgrade, it counts as not bought.
Upgrade* TutorialUpgrade::upgrade() const {
  const User* user = ProfileManager::currentUser;
  return user ? user->getUpgrade(hamster_, branch_, level_) : nullptr;
}

bool TutorialUpgrade::isUpgradeBought() const {
  const Upgrade* state = upgrade();
  return state && state->isBought();
}

}  // namespace pelloria
