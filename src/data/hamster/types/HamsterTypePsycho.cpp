// Psycho's definition.
#include "data/hamster/types/HamsterTypePsycho.h"

#include "data/hamster/upgrade/types/HamsterParams.h"

namespace pelloria {

// Loads the row and charge time used while no upgrade replaces them, throwing before either
// changes if params is not an object.
void HamsterTypePsycho::setParams(const nlohmann::json& params) {
  const nlohmann::json& p = HamsterParams::required(params);
  shootRows_ = HamsterParams::intOf(p, "shootRows");
  buttonChargeTime_ = HamsterParams::intOf(p, "chargeTime");
}

}  // namespace pelloria
