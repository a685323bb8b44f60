// Runner's thoughts upgrade.
#include "data/hamster/upgrade/types/UpgradeTypeRunnerBranch1.h"

#include "data/hamster/upgrade/types/HamsterParams.h"

namespace pelloria {

// Hands the params to the base class, then takes the wish settings. The speed factor's current
// value, 1 on a first call, goes in with its key; the three times are read by key alone.
void UpgradeTypeRunnerBranch1::setParams(const nlohmann::json& params) {
  const nlohmann::json& p = HamsterParams::required(params);
  UpgradeType::setParams(params);
  speedMultiplier_ = HamsterParams::realOf(p, "speedMultiplier", speedMultiplier_);
  delayBetweenThinking_ = HamsterParams::intOf(p, "delayBetweenThinking");
  thinkingDuration_ = HamsterParams::intOf(p, "thinkingDuration");
  resetMultiplayerTime_ = HamsterParams::intOf(p, "resetMultiplayerTime");
}

}  // namespace pelloria
