// Dizeviruvizo with every upgrade bought.
#pragma once

#include "data/achievements/AbstractUpgradeFullAchievement.h"
#include "data/hamster/types/HamsterType.h"

namespace pelloria {

// Ties the shared upgrade trophy to DIZEVIRUVIZO at construction; type and stage pass through to
// the base class unchanged.
class UpgradeWiseAchievement : public AbstractUpgradeFullAchievement {
 public:
  UpgradeWiseAchievement(int type, int stage) : AbstractUpgradeFullAchievement(type, stage) {
    setHamsterKind(HamsterType::DIZEVIRUVIZO);
  }
};

}  // namespace pelloria
