// Vozuv's cannon upgrade.
#include "data/hamster/upgrade/types/UpgradeTypeVozuv.h"

#include "data/hamster/upgrade/types/HamsterParams.h"

namespace pelloria {

void UpgradeTypeVozuv::setParams(const nlohmann::json& params) {
  // The swap carries no params: nothing is kept and both values stay 0.
  if (!params.is_object()) return;
  UpgradeType::setParams(params);
  const nlohmann::json& p = params;
  aimCooldown_ = HamsterParams::intOf(p, "aimCooldown");
  aimShots_ = HamsterParams::intOf(p, "aimDuration");
}

}  // namespace pelloria
