// Dizeviruvizo's field upgrade.
#include "data/hamster/upgrade/types/UpgradeTypeDizeviruvizoBranch2.h"

#include "data/hamster/upgrade/types/HamsterParams.h"

namespace pelloria {

// Loads the stop, slow and rewind numbers after checking that params is an object; an absent
// rewind speed or row count keeps its current value, 0 at first.
void UpgradeTypeDizeviruvizoBranch2::setParams(const nlohmann::json& params) {
  const nlohmann::json& p = HamsterParams::required(params);
  UpgradeType::setParams(params);
  stopsDuration_ = HamsterParams::intOf(p, "stopsDuration");
  slowDuration_ = HamsterParams::intOf(p, "slowDuration");
  rewindSpeed_ = HamsterParams::realOf(p, "rewindSpeed", rewindSpeed_);
  rewindRows_ = HamsterParams::realOf(p, "rewindRows", rewindRows_);
}

}  // namespace pelloria
