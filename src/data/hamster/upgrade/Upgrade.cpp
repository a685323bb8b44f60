// The player's state of one hamster or upgrade.
#include "data/hamster/upgrade/Upgrade.h"

#include "data/hamster/Hamster.h"
#include "data/user/RecordLinks.h"
#include "data/user/User.h"

namespace pelloria {

// Keeps the unlocked and bought flags of one hamster or upgrade: buy asks the user first and
// announces a success with EVENT_BUY, while setIsBought changes the flags without an event.
Upgrade::Upgrade(const UpgradeType* upgradeType, Hamster* hamster, User* user)
    : upgradeType_(upgradeType), hamster_(hamster), user_(user) {}

Hamster* Upgrade::owner() const { return hamster_; }

void Upgrade::setIsBought(bool v) {
  isBought_ = v;
  // Taking a purchase back leaves the upgrade unlocked; clear resets both flags.
  if (!v) return;
  isUnlocked_ = true;
  if (Hamster* hamster = owner()) hamster->unlockNextUpgrade(*this, false);
}

bool Upgrade::buy() {
  if (!user_ || !user_->buyUpgrade(*this)) return false;
  RecordTutorials& tutorials = RecordLinks::tutorials();
  // Closed before EVENT_BUY goes out, so listeners find this tutorial already finished.
  if (tutorials.isSpecificUpgradeActive() && tutorials.specificTutorialUpgrade() == this) {
    tutorials.finishSpecificTutorial();
  }
  dispatchEvent(EVENT_BUY);
  return true;
}

void Upgrade::unlock() {
  isUnlocked_ = true;
  dispatchEvent(EVENT_UNLOCK);
}

void Upgrade::clear() {
  isBought_ = false;
  isUnlocked_ = false;
}

}  // namespace pelloria
