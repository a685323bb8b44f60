// Psycho's tower upgrade: the Tesla tower hits a higher row.
#pragma once

#include "data/hamster/upgrade/types/UpgradeType.h"

namespace pelloria {

class UpgradeTypePsychoBranch2 : public UpgradeType {
 public:
  explicit UpgradeTypePsychoBranch2(int upgradeLevel) : UpgradeType(2, 1, upgradeLevel) {}

  void setParams(const nlohmann::json& params) override;

  // The row hit, counted from the bottom.
  int shootRows() const { return shootRows_; }

 private:
  int shootRows_ = 0;
};

}  // namespace pelloria
