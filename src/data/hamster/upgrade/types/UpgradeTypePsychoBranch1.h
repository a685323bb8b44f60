// Psycho's charge upgrade: a shorter charge of the Tesla button.
#pragma once

#include "data/hamster/upgrade/types/UpgradeType.h"

namespace pelloria {

class UpgradeTypePsychoBranch1 : public UpgradeType {
 public:
  explicit UpgradeTypePsychoBranch1(int upgradeLevel) : UpgradeType(2, 0, upgradeLevel) {}

  void setParams(const nlohmann::json& params) override;

  // Ms the button charges.
  int buttonChargeTime() const { return buttonChargeTime_; }

 private:
  int buttonChargeTime_ = 0;
};

}  // namespace pelloria
