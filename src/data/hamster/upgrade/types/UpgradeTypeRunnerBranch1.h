// Runner's thoughts upgrade: colour wishes that speed up his bombs.
#pragma once

#include "data/hamster/upgrade/types/UpgradeType.h"

namespace pelloria {

class UpgradeTypeRunnerBranch1 : public UpgradeType {
 public:
  explicit UpgradeTypeRunnerBranch1(int upgradeLevel) : UpgradeType(1, 0, upgradeLevel) {}

  void setParams(const nlohmann::json& params) override;

  // Factor on the charging speed after a fulfilled wish.
  double speedMultiplier() const { return speedMultiplier_; }
  // Ms from the end of a wish to the next.
  int delayBetweenThinking() const { return delayBetweenThinking_; }
  // Ms a wish lasts at most.
  int thinkingDuration() const { return thinkingDuration_; }
  // Ms the factor lasts.
  int resetMultiplayerTime() const { return resetMultiplayerTime_; }

 private:
  double speedMultiplier_ = 1;
  int delayBetweenThinking_ = -1;
  int thinkingDuration_ = -1;
  int resetMultiplayerTime_ = 2000;
};

}  // namespace pelloria
