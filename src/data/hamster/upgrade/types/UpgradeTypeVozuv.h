// Vozuv's cannon upgrade: the swap, then the long aim and its cooldown.
#pragma once

#include "data/hamster/upgrade/types/UpgradeType.h"

namespace pelloria {

class UpgradeTypeVozuv : public UpgradeType {
 public:
  explicit UpgradeTypeVozuv(int upgradeLevel) : UpgradeType(0, 0, upgradeLevel) {}

  void setParams(const nlohmann::json& params) override;

  // Ms the long-aim button charges.
  int aimCooldown() const { return aimCooldown_; }
  // Shots of one long aim.
  int aimShots() const { return aimShots_; }

 private:
  int aimCooldown_ = 0;
  int aimShots_ = 0;
};

}  // namespace pelloria
