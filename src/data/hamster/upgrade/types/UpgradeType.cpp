// A hamster's upgrade as defined by the rules.
#include "data/hamster/upgrade/types/UpgradeType.h"

namespace pelloria {

// Packs an upgrade's place in the tree into one decimal id and unpacks it again.
UpgradeType::UpgradeType(int hamster, int branch, int upgradeLevel)
    : BuyableDataType(encodeId(hamster, branch, upgradeLevel)),
      hamster_(hamster),
      branch_(branch),
      upgradeLevel_(upgradeLevel) {}

// Hamster 3, branch 1, level 2 gives 300 + 20 + 3 = 323; branch + 1 and level + 1 must each fit
// one digit.
int UpgradeType::encodeId(int hamster, int branch, int upgradeLevel) {
  return hamster * 100 + (branch + 1) * 10 + upgradeLevel + 1;
}

UpgradeType::Codes UpgradeType::decodeId(int id) {
  const int hamster = id / 100;
  const int branch = (id - hamster * 100) / 10 - 1;
  const int upgrade = id - (hamster * 100 + (branch + 1) * 10) - 1;
  return {hamster, branch, upgrade};
}

}  // namespace pelloria
