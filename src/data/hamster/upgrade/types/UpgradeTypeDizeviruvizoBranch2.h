// Dizeviruvizo's field upgrade: the field stops, then rolls back.
#pragma once

#include "data/hamster/upgrade/types/UpgradeType.h"

namespace pelloria {

class UpgradeTypeDizeviruvizoBranch2 : public UpgradeType {
 public:
  explicit UpgradeTypeDizeviruvizoBranch2(int upgradeLevel) : UpgradeType(3, 1, upgradeLevel) {}

  void setParams(const nlohmann::json& params) override;

  // Ms the field stands still.
  int stopsDuration() const { return stopsDuration_; }
  // Ms the field is slowed.
  int slowDuration() const { return slowDuration_; }
  // Px per ms of the rollback.
  double rewindSpeed() const { return rewindSpeed_; }
  // Rows rolled back.
  double rewindRows() const { return rewindRows_; }

 private:
  int stopsDuration_ = 0;
  int slowDuration_ = 0;
  double rewindSpeed_ = 0;
  double rewindRows_ = 0;
};

}  // namespace pelloria
