// Runner with every upgrade bought.
#pragma once

#include "data/achievements/AbstractUpgradeFullAchievement.h"
#include "data/hamster/types/HamsterType.h"

namespace pelloria {

// Differs from its sibling trophies only in the hamster kind, RUNNER, which the constructor sets
// before anyone can use the object.
class UpgradeRunnerAchievement : public AbstractUpgradeFullAchievement {
 public:
  UpgradeRunnerAchievement(int type, int stage) : AbstractUpgradeFullAchievement(type, stage) {
    setHamsterKind(HamsterType::RUNNER);
  }
};

}  // namespace pelloria
