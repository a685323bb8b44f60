// Dizeviruvizo's charge upgrade: a shorter charge of the helmet.
#pragma once

#include "data/hamster/upgrade/types/UpgradeType.h"

namespace pelloria {

class UpgradeTypeDizeviruvizoBranch1 : public UpgradeType {
 public:
  explicit UpgradeTypeDizeviruvizoBranch1(int upgradeLevel) : UpgradeType(3, 0, upgradeLevel) {}

  void setParams(const nlohmann::json& params) override;

  // Ms the helmet charges.
  int chargeDuration() const { return chargeDuration_; }

 private:
  int chargeDuration_ = 0;
};

}  // namespace pelloria
