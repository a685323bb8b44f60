// Dizeviruvizo's definition.
#include "data/hamster/types/HamsterTypeDizeviruvizo.h"

#include "data/hamster/upgrade/types/HamsterParams.h"

namespace pelloria {

// Loads the helmet's base numbers; params that are not an object throw before a field changes, and
// an absent slowDownSpeed keeps the current value, 0.001 at first.
void HamsterTypeDizeviruvizo::setParams(const nlohmann::json& params) {
  const nlohmann::json& p = HamsterParams::required(params);
  slowDownSpeed_ = HamsterParams::realOf(p, "slowDownSpeed", slowDownSpeed_);
  slowDuration_ = HamsterParams::intOf(p, "slowDuration");
  helmetChargeDuration_ = HamsterParams::intOf(p, "chargeTime");
}

}  // namespace pelloria
