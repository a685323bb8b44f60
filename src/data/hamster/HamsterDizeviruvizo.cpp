// Dizeviruvizo's helmet values.
#include "data/hamster/HamsterDizeviruvizo.h"

namespace pelloria {

void HamsterDizeviruvizo::onUpgradesUpdated(bool lent) {
  // Not owned and not lent: no one reads the values, which stay as they were.
  if (!isBoughtOrBonus() && !lent) return;
  const HamsterTypeDizeviruvizo* type = hamsterTypeDizeviruvizo();
  if (const auto* field = branch2UpgradeType()) {
    slowDuration_ = field->slowDuration();
    stopsDuration_ = field->stopsDuration();
    rewindSpeed_ = field->rewindSpeed();
    rewindRows_ = field->rewindRows();
  } else {
    slowDuration_ = type ? type->slowDuration() : 0;
    stopsDuration_ = 0;
    rewindSpeed_ = 0;
    rewindRows_ = 0;
  }
  if (const auto* charge = branch1UpgradeType()) {
    helmetChargeDuration_ = charge->chargeDuration();
  } else {
    helmetChargeDuration_ = type ? type->helmetChargeDuration() : 0;
  }
}

}  // namespace pelloria
