// Psycho: the row his Tesla tower hits and how long its button charges.
#pragma once

#include "data/hamster/Hamster.h"
#include "data/hamster/types/HamsterTypePsycho.h"
#include "data/hamster/upgrade/types/UpgradeTypePsychoBranch1.h"
#include "data/hamster/upgrade/types/UpgradeTypePsychoBranch2.h"

namespace pelloria {

// Caches the Tesla numbers, which onUpgradesUpdated copies from the effective upgrade of each
// branch or, without one, from the hamster's own definition.
class HamsterPsycho : public Hamster {
 public:
  using Hamster::Hamster;

  int shootRows() const { return shootRows_; }
  int buttonChargeDuration() const { return buttonChargeDuration_; }
  const HamsterTypePsycho* hamsterTypePsycho() const { return dynamic_cast<const HamsterTypePsycho*>(hamsterType()); }
  const UpgradeTypePsychoBranch1* branch1UpgradeType() const {
    return dynamic_cast<const UpgradeTypePsychoBranch1*>(effectiveType(0));
  }
  const UpgradeTypePsychoBranch2* branch2UpgradeType() const {
    return dynamic_cast<const UpgradeTypePsychoBranch2*>(effectiveType(1));
  }

 protected:
  void onUpgradesUpdated(bool lent) override;

 private:
  // When neither an upgrade nor a definition of the expected class is found, the update keeps the
  // previous number, so these zeros last until a first source appears.
  int shootRows_ = 0;
  int buttonChargeDuration_ = 0;
};

}  // namespace pelloria
