// Psycho's charge upgrade.
#include "data/hamster/upgrade/types/UpgradeTypePsychoBranch1.h"

#include "data/hamster/upgrade/types/HamsterParams.h"

namespace pelloria {

// Loads the charge time that replaces the hamster's own, checking params before the base class or
// the field is touched.
void UpgradeTypePsychoBranch1::setParams(const nlohmann::json& params) {
  const nlohmann::json& p = HamsterParams::required(params);
  UpgradeType::setParams(params);
  buttonChargeTime_ = HamsterParams::intOf(p, "chargeTime");
}

}  // namespace pelloria
