// Vozuv and his cannon upgrades.
#include "data/hamster/HamsterVozuv.h"

namespace pelloria {

HamsterVozuv::HamsterVozuv(const HamsterType* hamsterType, User* user) : Hamster(hamsterType, user) {
  setIsUnlocked(true);
  setIsBought(true);
  // The swap depends on nothing: it is available from the start.
  if (Upgrade* swap = getUpgradeProgress(0, 0)) swap->setIsUnlocked(true);
}

const UpgradeTypeVozuv* HamsterVozuv::branch1UpgradeType() const {
  return dynamic_cast<const UpgradeTypeVozuv*>(effectiveType(0));
}

void HamsterVozuv::onUpgradesUpdated(bool lent) {
  const UpgradeType* effective = effectiveType(0);
  if ((isBoughtOrBonus() || lent) && effective) {
    secondBallSeen_ = true;
    swapBallsEnabled_ = effective->upgradeLevel() >= 0;
    longAimEnabled_ = effective->upgradeLevel() >= 1;
  } else {
    secondBallSeen_ = false;
    swapBallsEnabled_ = false;
    longAimEnabled_ = false;
  }
}

}  // namespace pelloria
