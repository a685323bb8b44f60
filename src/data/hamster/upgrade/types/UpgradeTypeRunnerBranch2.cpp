// Runner's cookies upgrade.
#include "data/hamster/upgrade/types/UpgradeTypeRunnerBranch2.h"

#include "data/hamster/upgrade/types/HamsterParams.h"

namespace pelloria {

// Takes the combo value on each call but replaces the two-bomb chance only when the params yield
// one, so an earlier chance survives params without it.
void UpgradeTypeRunnerBranch2::setParams(const nlohmann::json& params) {
  const nlohmann::json& p = HamsterParams::required(params);
  UpgradeType::setParams(params);
  combos_ = HamsterParams::intOf(p, "combos");
  if (auto v = HamsterParams::optionalRealOf(p, "twoBombsChance")) twoBombsChance_ = v;
}

}  // namespace pelloria
