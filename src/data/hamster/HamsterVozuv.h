// Vozuv, owned from the start: his cannon upgrades give the second ball, the swap and the long aim.
#pragma once

#include "data/hamster/Hamster.h"
#include "data/hamster/upgrade/types/UpgradeTypeVozuv.h"

namespace pelloria {

class HamsterVozuv : public Hamster {
 public:
  HamsterVozuv(const HamsterType* hamsterType, User* user);

  bool secondBallSeen() const { return secondBallSeen_; }
  bool swapBallsEnabled() const { return swapBallsEnabled_; }
  bool longAimEnabled() const { return longAimEnabled_; }
  const UpgradeTypeVozuv* branch1UpgradeType() const;

 protected:
  void onUpgradesUpdated(bool lent) override;

 private:
  bool secondBallSeen_ = false;
  bool swapBallsEnabled_ = false;
  bool longAimEnabled_ = false;
};

}  // namespace pelloria
