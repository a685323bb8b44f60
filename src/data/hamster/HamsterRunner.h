// Runner, who charges bombs; his view reads his definitions directly.
#pragma once

#include "data/hamster/Hamster.h"
#include "data/hamster/types/HamsterTypeRunner.h"
#include "data/hamster/upgrade/types/UpgradeTypeRunnerBranch1.h"
#include "data/hamster/upgrade/types/UpgradeTypeRunnerBranch2.h"

namespace pelloria {

class HamsterRunner : public Hamster {
 public:
  using Hamster::Hamster;

  const HamsterTypeRunner* hamsterTypeRunner() const { return dynamic_cast<const HamsterTypeRunner*>(hamsterType()); }
  const UpgradeTypeRunnerBranch1* branch1UpgradeType() const {
    return dynamic_cast<const UpgradeTypeRunnerBranch1*>(effectiveType(0));
  }
  const UpgradeTypeRunnerBranch2* branch2UpgradeType() const {
    return dynamic_cast<const UpgradeTypeRunnerBranch2*>(effectiveType(1));
  }
  // The cookie branch has an effective upgrade.
  bool isDispenserEnabled() const { return branch2() != nullptr; }
};

}  // namespace pelloria
