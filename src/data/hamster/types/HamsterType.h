// A hamster as defined by the rules: its own record and the tree of its upgrade kinds.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/hamster/upgrade/types/UpgradeType.h"

namespace pelloria {

class HamsterType : public UpgradeType {
 public:
  static constexpr int VOZUV = 0;
  static constexpr int RUNNER = 1;
  static constexpr int PSYCHO = 2;
  static constexpr int DIZEVIRUVIZO = 3;

  explicit HamsterType(int index) : UpgradeType(index, -1, -1) {}

  // The hamster index.
  int type() const { return hamster(); }
  // Comics clip shown when the hamster becomes available, or none.
  const std::optional<std::string>& unlockComicsClassName() const { return unlockComicsClassName_; }
  void setUnlockComicsClassName(std::optional<std::string> name) { unlockComicsClassName_ = std::move(name); }

  // The hamster kinds read their own keys and keep nothing; Vozuv reads nothing.
  void setParams(const nlohmann::json& params) override { (void)params; }

  // Stores an upgrade kind at its branch and level; a kind of branch -1 hands its params to
  // the hamster itself. The hamster keeps every kind it is given.
  void addUpgradeType(std::unique_ptr<UpgradeType> kind);
  // The hamster itself for branch -1; else the kind at that branch and level, or none.
  const UpgradeType* getUpgradeType(int branch, int level) const;
  // The kinds of one branch in level order (empty for a branch that does not exist).
  std::vector<const UpgradeType*> getUpgradeTypesByBranch(int branch) const;
  // Number of branch lists.
  int branchesAmount() const { return static_cast<int>(branches_.size()); }

 private:
  std::optional<std::string> unlockComicsClassName_;
  std::vector<std::vector<const UpgradeType*>> branches_;
  std::vector<std::unique_ptr<UpgradeType>> kinds_;
};

}  // namespace pelloria
