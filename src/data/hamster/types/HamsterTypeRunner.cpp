// Runner's definition.
#include "data/hamster/types/HamsterTypeRunner.h"

#include "data/hamster/upgrade/types/HamsterParams.h"

namespace pelloria {

// Loads the charging speed, keeping the current one, 0.005 at first, if the key is absent; params
// must be an object.
void HamsterTypeRunner::setParams(const nlohmann::json& params) {
  const nlohmann::json& p = HamsterParams::required(params);
  chargingSpeed_ = HamsterParams::realOf(p, "chargingSpeed", chargingSpeed_);
}

}  // namespace pelloria
