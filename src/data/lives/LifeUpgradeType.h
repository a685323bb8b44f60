// One step of the upgrade that raises the player's maximum lives by one.
#pragma once

namespace pelloria {

class LifeUpgradeType {
 public:
  // Life-upgrade ids start here: 1000 + level.
  static constexpr int startId = 1000;

  LifeUpgradeType(int upgradeLevel, int cost) : upgradeLevel_(upgradeLevel), cost_(cost) {}

  int upgradeLevel() const { return upgradeLevel_; }
  int id() const { return startId + upgradeLevel_; }
  int cost() const { return cost_; }
  // The step that must be owned first, or none.
  const LifeUpgradeType* dependency() const { return dependency_; }
  void setDependency(const LifeUpgradeType* step) { dependency_ = step; }

  // The level of a life-upgrade id.
  static int decodeId(int id) { return id - startId; }
  static int encodeId(int upgradeLevel) { return startId + upgradeLevel; }

 private:
  int upgradeLevel_;
  int cost_;
  const LifeUpgradeType* dependency_ = nullptr;
};

}  // namespace pelloria
