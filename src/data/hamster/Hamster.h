// The player's state of one hamster: itself an upgrade, with its branches' upgrades and the
// effective upgrade of each branch; subclasses turn that into the values their gadgets use.
#pragma once

#include <memory>
#include <vector>

#include "data/hamster/types/HamsterType.h"
#include "data/hamster/upgrade/Upgrade.h"

namespace pelloria {

class Hamster : public Upgrade {
 public:
  Hamster(const HamsterType* hamsterType, User* user);
  ~Hamster() override = default;

  const HamsterType* hamsterType() const { return hamsterType_; }
  // Per branch, per level, one state (same indices as the definitions).
  const std::vector<std::vector<std::unique_ptr<Upgrade>>>& branchProgress() const { return branchProgress_; }
  // The effective upgrades of branch 0 and branch 1, or none.
  Upgrade* branch1() const { return branch1_; }
  Upgrade* branch2() const { return branch2_; }

  // Lent for the current level (set and cleared by the level).
  bool bonusUnlock = false;
  bool isBoughtOrBonus() const { return isBought() || bonusUnlock; }

  // The hamster itself when branch or level is -1; none when there is no such definition.
  Upgrade* getUpgradeProgress(int branch, int level);
  // Unlocks every upgrade, neither bought nor unlocked, that depends on the bought one.
  void unlockNextUpgrade(const Upgrade& bought, bool announce = true);
  // Effective upgrades again (the top of each branch while lent), then the gadget values.
  void updateUpgrades(bool lent = false);
  // Walking from level 0, the last bought before the first not bought; none when level 0 is not.
  Upgrade* getLastBoughtUpgrade(int branch) const;
  // Branches holding an unlocked upgrade not bought yet; 0 while the hamster is not bought.
  int getAvailableUpgradesAmount() const;
  bool isFullUpgraded() const;

  // Available, without an event.
  void unlock() override;
  // Purchases forgotten (Vozuv stays owned and his first upgrades stay available).
  void clear() override;

 protected:
  // The gadget values from the effective upgrades; lent tells whether the level lends it.
  virtual void onUpgradesUpdated(bool lent);
  // The effective upgrade's definition of a branch, or none.
  const UpgradeType* effectiveType(int branch) const;

 private:
  void onUpgradeBought(const tarnquill::EventArgs& args);

  const HamsterType* hamsterType_;
  std::vector<std::vector<std::unique_ptr<Upgrade>>> branchProgress_;
  Upgrade* branch1_ = nullptr;
  Upgrade* branch2_ = nullptr;
};

}  // namespace pelloria
