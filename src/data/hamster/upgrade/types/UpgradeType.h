// A hamster's upgrade as defined by the rules: its place in the tree, what unlocks it, its price.
#pragma once

#include "data/BuyableDataType.h"

namespace pelloria {

class UpgradeType : public BuyableDataType {
 public:
  UpgradeType(int hamster, int branch, int upgradeLevel);

  int hamster() const { return hamster_; }
  // -1 for a hamster itself.
  int branch() const { return branch_; }
  // 0 to 3 within the branch, -1 for a hamster itself.
  int upgradeLevel() const { return upgradeLevel_; }
  // The kind whose purchase unlocks this one (compared by identity), or none.
  const UpgradeType* dependency() const { return dependency_; }
  void setDependency(const UpgradeType* kind) { dependency_ = kind; }
  // The level (experiment and level from 0) that makes a hamster available; -1 when none.
  int unlockExperiment() const { return unlockExperiment_; }
  void setUnlockExperiment(int v) { unlockExperiment_ = v; }
  int unlockLevel() const { return unlockLevel_; }
  void setUnlockLevel(int v) { unlockLevel_ = v; }

  struct Codes {
    int hamster;
    int branch;
    int upgrade;
    bool operator==(const Codes&) const = default;
  };
  // hamster × 100 + (branch + 1) × 10 + level + 1; a hamster itself is hamster × 100.
  static int encodeId(int hamster, int branch, int upgradeLevel);
  static Codes decodeId(int id);

 private:
  int hamster_;
  int branch_;
  int upgradeLevel_;
  const UpgradeType* dependency_ = nullptr;
  int unlockExperiment_ = -1;
  int unlockLevel_ = -1;
};

}  // namespace pelloria
