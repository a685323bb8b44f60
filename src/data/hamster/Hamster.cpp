// The player's state of one hamster.
#include "data/hamster/Hamster.h"

#include "data/user/RecordLinks.h"
#include "data/user/User.h"

namespace pelloria {

// Builds one upgrade state for each defined kind and tracks which one is in effect in the first
// two branches. A purchase event, from the hamster or one of its upgrades, reaches
// onUpgradeBought, which unlocks the dependents, picks the effective upgrades again and saves.
// updateUpgrades fills branch1_ and branch2_, then calls onUpgradesUpdated, where subclasses read
// the definitions through effectiveType. Both pointers refer to states owned by branchProgress_,
// whose shape stays as the constructor built it.
Hamster::Hamster(const HamsterType* hamsterType, User* user)
    : Upgrade(hamsterType, this, user), hamsterType_(hamsterType) {
  // The hamster's own handler comes first, before any screen's.
  addEventListener(EVENT_BUY, this, &Hamster::onUpgradeBought);
  if (hamsterType_) {
    for (int branch = 0; branch < hamsterType_->branchesAmount(); ++branch) {
      auto& states = branchProgress_.emplace_back();
      for (const UpgradeType* kind : hamsterType_->getUpgradeTypesByBranch(branch)) {
        // An undefined level still takes a slot, so the indices match the definitions.
        if (!kind) {
          states.push_back(nullptr);
          continue;
        }
        auto state = std::make_unique<Upgrade>(kind, this, user);
        state->addEventListener(EVENT_BUY, this, &Hamster::onUpgradeBought);
        states.push_back(std::move(state));
      }
    }
  }
  // Virtual calls stay in this class during construction, so a subclass's override runs only from
  // a later updateUpgrades.
  updateUpgrades(false);
}

Upgrade* Hamster::getUpgradeProgress(int branch, int level) {
  if (branch == -1 || level == -1) return this;
  if (branch < 0 || level < 0 || branch >= static_cast<int>(branchProgress_.size())) return nullptr;
  const auto& states = branchProgress_[static_cast<size_t>(branch)];
  if (level >= static_cast<int>(states.size())) return nullptr;
  return states[static_cast<size_t>(level)].get();
}

void Hamster::unlockNextUpgrade(const Upgrade& bought, bool announce) {
  const UpgradeType* boughtType = bought.upgradeType();
  if (!boughtType) return;
  for (auto& states : branchProgress_) {
    for (auto& state : states) {
      // Skipping upgrades already open keeps EVENT_UNLOCK from being sent again for them.
      if (!state || state->isBought() || state->isUnlocked()) continue;
      const UpgradeType* kind = state->upgradeType();
      if (!kind || kind->dependency() != boughtType) continue;
      if (announce) {
        state->unlock();
      } else {
        state->setIsUnlocked(true);
      }
    }
  }
}

void Hamster::onUpgradeBought(const tarnquill::EventArgs& args) {
  if (const auto* bought = args.dispatcherAs<Upgrade>()) unlockNextUpgrade(*bought, true);
  updateUpgrades(false);
  // Saved after the unlocks and the update, so the save runs on the finished state.
  if (user()) user()->saveProfile(true);
  RecordLinks::trophies().checkForNewUpgradesAchievements();
}

void Hamster::updateUpgrades(bool lent) {
  branch1_ = nullptr;
  branch2_ = nullptr;
  auto last = [this](size_t branch) -> Upgrade* {
    if (branch >= branchProgress_.size() || branchProgress_[branch].empty()) return nullptr;
    return branchProgress_[branch].back().get();
  };
  // With three levels and only level 0 bought, a lent hamster works with level 2, an owned one
  // with level 0.
  if (lent) {
    branch1_ = last(0);
    branch2_ = last(1);
  } else if (isBought()) {
    branch1_ = getLastBoughtUpgrade(0);
    branch2_ = getLastBoughtUpgrade(1);
  }
  onUpgradesUpdated(lent);
}

Upgrade* Hamster::getLastBoughtUpgrade(int branch) const {
  if (branch < 0 || branch >= static_cast<int>(branchProgress_.size())) return nullptr;
  Upgrade* lastBought = nullptr;
  for (const auto& state : branchProgress_[static_cast<size_t>(branch)]) {
    // With levels 0 and 2 bought but not 1, the walk stops at 1 and returns level 0.
    if (!state || !state->isBought()) break;
    lastBought = state.get();
  }
  return lastBought;
}

int Hamster::getAvailableUpgradesAmount() const {
  if (!isBought()) return 0;
  int amount = 0;
  for (const auto& states : branchProgress_) {
    for (const auto& state : states) {
      if (state && state->isUnlocked() && !state->isBought()) {
        ++amount;
        // One hit settles the branch: two open upgrades in it still count as 1.
        break;
      }
    }
  }
  return amount;
}

bool Hamster::isFullUpgraded() const {
  if (!isBought()) return false;
  for (const auto& states : branchProgress_) {
    for (const auto& state : states) {
      // Empty slots are passed over, and a bought hamster without branches counts as full.
      if (state && !state->isBought()) return false;
    }
  }
  return true;
}

void Hamster::unlock() { setIsUnlocked(true); }

void Hamster::clear() {
  const bool vozuv = hamsterType_ && hamsterType_->type() == HamsterType::VOZUV;
  if (!vozuv) Upgrade::clear();
  for (auto& states : branchProgress_) {
    for (auto& state : states) {
      if (state) state->clear();
    }
    // Has to follow the loop, which has just locked this upgrade too.
    if (vozuv && !states.empty() && states.front()) states.front()->setIsUnlocked(true);
  }
}

void Hamster::onUpgradesUpdated(bool) {}

const UpgradeType* Hamster::effectiveType(int branch) const {
  const Upgrade* state = branch == 0 ? branch1_ : branch == 1 ? branch2_ : nullptr;
  return state ? state->upgradeType() : nullptr;
}

}  // namespace pelloria
