// Dizeviruvizo's charge upgrade.
#include "data/hamster/upgrade/types/UpgradeTypeDizeviruvizoBranch1.h"

#include "data/hamster/upgrade/types/HamsterParams.h"

namespace pelloria {

// Loads the charge time that replaces the hamster's own; params that are not an object throw
// before the base class sees them.
void UpgradeTypeDizeviruvizoBranch1::setParams(const nlohmann::json& params) {
  const nlohmann::json& p = HamsterParams::required(params);
  UpgradeType::setParams(params);
  chargeDuration_ = HamsterParams::intOf(p, "chargeTime");
}

}  // namespace pelloria
