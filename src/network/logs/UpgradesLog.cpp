// The upgrades log.
#include "network/logs/UpgradesLog.h"

#include "data/hamster/upgrade/types/UpgradeType.h"
#include "data/lives/LifeUpgradeType.h"
#include "network/logs/LogNames.h"

namespace pelloria {

// Turns two kinds of purchase into log events: both methods hand the base class the item's id, a 1
// and the cost negated, so an item costing 50 is logged as -50, under one shared reason.
UpgradesLog::UpgradesLog() : Log(LogNames::UPGRADES, "upgrades.log") {}

void UpgradesLog::upgradeBought(const UpgradeType& upgradeType) {
  addLogEventByParams(upgradeType.id(), 1, -upgradeType.cost(), LogReasons::PURCHASED, std::nullopt, "Upgrade Bought");
}

void UpgradesLog::lifeUpgradeBought(const LifeUpgradeType& lifeUpgrade) {
  addLogEventByParams(lifeUpgrade.id(), 1, -lifeUpgrade.cost(), LogReasons::PURCHASED, std::nullopt,
                      "Max life (upgrade) Bought");
}

}  // namespace pelloria
