// The player's keys.
#include "data/achievements/KeysAmountAchievement.h"

#include "data/user/ProfileManager.h"
#include "data/user/User.h"

namespace pelloria {

// Wins once the current user's keys reach the trophy's amount; with no current user it answers
// false.
bool KeysAmountAchievement::checkForWin() {
  const User* user = ProfileManager::currentUser;
  return user && user->keys() >= amount();
}

}  // namespace pelloria
