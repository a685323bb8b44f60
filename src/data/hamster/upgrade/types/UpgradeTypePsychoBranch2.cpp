// Psycho's tower upgrade.
#include "data/hamster/upgrade/types/UpgradeTypePsychoBranch2.h"

#include "data/hamster/upgrade/types/HamsterParams.h"

namespace pelloria {

// Passes the params through HamsterParams::required before the base class reads them, then sets
// the row, which is 0 until this call.
void UpgradeTypePsychoBranch2::setParams(const nlohmann::json& params) {
  const nlohmann::json& p = HamsterParams::required(params);
  UpgradeType::setParams(params);
  shootRows_ = HamsterParams::intOf(p, "shootRows");
}

}  // namespace pelloria
