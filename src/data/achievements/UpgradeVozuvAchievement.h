// Vozuv with every upgrade bought.
#pragma once

#include "data/achievements/AbstractUpgradeFullAchievement.h"
#include "data/hamster/types/HamsterType.h"

namespace pelloria {

// Adds no check of its own: it sets VOZUV as the hamster kind and leaves everything else to the
// base class.
class UpgradeVozuvAchievement : public AbstractUpgradeFullAchievement {
 public:
  UpgradeVozuvAchievement(int type, int stage) : AbstractUpgradeFullAchievement(type, stage) {
    setHamsterKind(HamsterType::VOZUV);
  }
};

}  // namespace pelloria
