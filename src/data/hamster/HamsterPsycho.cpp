// Psycho's Tesla values.
#include "data/hamster/HamsterPsycho.h"

namespace pelloria {

void HamsterPsycho::onUpgradesUpdated(bool lent) {
  // Not owned and not lent: no one reads the values, which stay as they were.
  if (!isBoughtOrBonus() && !lent) return;
  const HamsterTypePsycho* type = hamsterTypePsycho();
  if (const auto* rows = branch2UpgradeType()) {
    shootRows_ = rows->shootRows();
  } else if (type) {
    shootRows_ = type->shootRows();
  }
  if (const auto* charge = branch1UpgradeType()) {
    buttonChargeDuration_ = charge->buttonChargeTime();
  } else if (type) {
    buttonChargeDuration_ = type->buttonChargeTime();
  }
}

}  // namespace pelloria
