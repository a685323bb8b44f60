// The level codes of an upgrade branch.
#pragma once

namespace pelloria {

struct UpgradeLevels {
  // The hamster is neither owned nor lent.
  static constexpr int NOT_BOUGHT = -2;
  // No upgrade of the branch in effect (also the level of a hamster's own record).
  static constexpr int UPGRADE_NONE = -1;
  static constexpr int UPGRADE1 = 0;
  static constexpr int UPGRADE2 = 1;
  static constexpr int UPGRADE3 = 2;
  static constexpr int UPGRADE4 = 3;
};

}  // namespace pelloria
