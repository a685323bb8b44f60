// A tutorial shown at the next brief once its upgrade has been bought.
#include "data/tutorial/TutorialBuyUpgrade.h"

#include "data/user/ProfileManager.h"
#include "data/user/User.h"

namespace pelloria {

Upgrade* TutorialBuyUpgrade::upgrade() const {
  const User* user = ProfileManager::currentUser;
  return user ? user->getUpgrade(hamster_, branch_, level_) : nullptr;
}

bool TutorialBuyUpgrade::isUpgradeBought() const {
  const Upgrade* state = upgrade();
  return state && state->isBought();
}

}  // namespace pelloria
