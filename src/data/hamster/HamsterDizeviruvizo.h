// Dizeviruvizo: how his helmet stops, slows and rolls back the field, and how long it charges.
#pragma once

#include "data/hamster/Hamster.h"
#include "data/hamster/types/HamsterTypeDizeviruvizo.h"
#include "data/hamster/upgrade/types/UpgradeTypeDizeviruvizoBranch1.h"
#include "data/hamster/upgrade/types/UpgradeTypeDizeviruvizoBranch2.h"

namespace pelloria {

// Caches the helmet's numbers so that readers need not search the upgrade tree. Each time
// updateUpgrades has picked the effective upgrades, onUpgradesUpdated copies the numbers from
// them, or falls back for a branch without one. The getters return the result of the last such
// copy.
class HamsterDizeviruvizo : public Hamster {
 public:
  using Hamster::Hamster;

  int stopsDuration() const { return stopsDuration_; }
  int slowDuration() const { return slowDuration_; }
  double rewindSpeed() const { return rewindSpeed_; }
  double rewindRows() const { return rewindRows_; }
  int helmetChargeDuration() const { return helmetChargeDuration_; }
  // The casts give null for a missing definition or one of another class, which the update treats
  // as no value source.
  const HamsterTypeDizeviruvizo* hamsterTypeDizeviruvizo() const {
    return dynamic_cast<const HamsterTypeDizeviruvizo*>(hamsterType());
  }
  const UpgradeTypeDizeviruvizoBranch1* branch1UpgradeType() const {
    return dynamic_cast<const UpgradeTypeDizeviruvizoBranch1*>(effectiveType(0));
  }
  const UpgradeTypeDizeviruvizoBranch2* branch2UpgradeType() const {
    return dynamic_cast<const UpgradeTypeDizeviruvizoBranch2*>(effectiveType(1));
  }

 protected:
  void onUpgradesUpdated(bool lent) override;

 private:
  int stopsDuration_ = 0;
  int slowDuration_ = 0;
  double rewindSpeed_ = 0;
  double rewindRows_ = 0;
  int helmetChargeDuration_ = 0;
};

}  // namespace pelloria
