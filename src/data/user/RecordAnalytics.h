// What the player's record reports to analytics.
#pragma once

namespace pelloria {

class UpgradeType;

class RecordAnalytics {
 public:
  virtual ~RecordAnalytics() = default;

  virtual void onUpgradeBought(const UpgradeType& kind) = 0;
};

}  // namespace pelloria
