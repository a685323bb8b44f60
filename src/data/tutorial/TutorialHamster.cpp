// A hamster's first-gadget tutorial.
#include "data/tutorial/TutorialHamster.h"

#include "data/user/ProfileManager.h"
#include "data/user/User.h"

namespace pelloria {

// Looks the hamster up in the current player on each call, keeping no pointer; without a player or
// hamster, isHamsterBought() is false.
Hamster* TutorialHamster::hamster() const {
  const User* user = ProfileManager::currentUser;
  return user ? user->getHamsterByType(hamsterType_) : nullptr;
}

bool TutorialHamster::isHamsterBought() const {
  const Hamster* state = hamster();
  return state && state->isBoughtOrBonus();
}

}  // namespace pelloria
