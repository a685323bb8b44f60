// A hamster as defined by the rules.
#include "data/hamster/types/HamsterType.h"

#include <stdexcept>

namespace pelloria {

// Sorts each incoming kind into a table by branch and level, which the two getters then read with
// range checks. The table holds plain pointers, while kinds_ owns the objects.
void HamsterType::addUpgradeType(std::unique_ptr<UpgradeType> kind) {
  if (!kind) return;
  if (kind->branch() < 0) {
    // The kind itself is destroyed on return; only what setParams reads from it remains.
    setParams(kind->params());
    return;
  }
  if (kind->upgradeLevel() < 0) throw std::invalid_argument("an upgrade level below 0");
  const auto branch = static_cast<size_t>(kind->branch());
  const auto level = static_cast<size_t>(kind->upgradeLevel());
  if (branch >= branches_.size()) branches_.resize(branch + 1);
  auto& list = branches_[branch];
  // If level 2 arrives first, the list grows to three slots with 0 and 1 null until their kinds
  // come.
  if (level >= list.size()) list.resize(level + 1, nullptr);
  list[level] = kind.get();
  kinds_.push_back(std::move(kind));
}

const UpgradeType* HamsterType::getUpgradeType(int branch, int level) const {
  if (branch == -1) return this;
  if (branch < 0 || level < 0 || branch >= static_cast<int>(branches_.size())) return nullptr;
  const auto& list = branches_[static_cast<size_t>(branch)];
  if (level >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<size_t>(level)];
}

std::vector<const UpgradeType*> HamsterType::getUpgradeTypesByBranch(int branch) const {
  if (branch < 0 || branch >= static_cast<int>(branches_.size())) return {};
  return branches_[static_cast<size_t>(branch)];
}

}  // namespace pelloria
