// Runner's cookies upgrade: combos drop cookies that give bombs.
#pragma once

#include <optional>

#include "data/hamster/upgrade/types/UpgradeType.h"

namespace pelloria {

class UpgradeTypeRunnerBranch2 : public UpgradeType {
 public:
  explicit UpgradeTypeRunnerBranch2(int upgradeLevel) : UpgradeType(1, 1, upgradeLevel) {}

  void setParams(const nlohmann::json& params) override;

  // Combo value that drops the cookie.
  int combos() const { return combos_; }
  // Probability 0..1 of two bombs per cookie.
  std::optional<double> twoBombsChance() const { return twoBombsChance_; }

 private:
  int combos_ = 0;
  std::optional<double> twoBombsChance_;
};

}  // namespace pelloria
