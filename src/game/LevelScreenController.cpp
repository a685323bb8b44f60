// The level controller's defaults for the play screen.
#include "game/LevelScreenController.h"

#include "data/hamster/Hamster.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"

namespace pelloria {

bool LevelScreenController::isHamsterBoughtOrBonus(int hamsterIndex) const {
  const User* user = ProfileManager::currentUser;
  const Hamster* hamster = user ? user->getHamsterByType(hamsterIndex) : nullptr;
  return hamster && hamster->isBoughtOrBonus();
}

}  // namespace pelloria
