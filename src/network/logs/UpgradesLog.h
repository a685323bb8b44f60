// The upgrades log: hamsters, their upgrades and life upgrades bought for cheese.
#pragma once

#include "network/logs/Log.h"

namespace pelloria {

class LifeUpgradeType;
class UpgradeType;

class UpgradesLog : public Log {
 public:
  UpgradesLog();

  void upgradeBought(const UpgradeType& upgradeType);
  void lifeUpgradeBought(const LifeUpgradeType& lifeUpgrade);
};

}  // namespace pelloria
