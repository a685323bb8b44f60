// Psycho with every upgrade bought.
#pragma once

#include "data/achievements/AbstractUpgradeFullAchievement.h"
#include "data/hamster/types/HamsterType.h"

namespace pelloria {

// The constructor hands PSYCHO to the shared upgrade trophy, so the caller picks only type and
// stage, not the hamster.
class UpgradePsychoAchievement : public AbstractUpgradeFullAchievement {
 public:
  UpgradePsychoAchievement(int type, int stage) : AbstractUpgradeFullAchievement(type, stage) {
    setHamsterKind(HamsterType::PSYCHO);
  }
};

}  // namespace pelloria
