// The branch codes of a hamster's upgrade tree.
#pragma once

namespace pelloria {

struct UpgradeBranches {
  // The hamster itself.
  static constexpr int BRANCH_NONE = -1;
  static constexpr int BRANCH1 = 0;
  static constexpr int BRANCH2 = 1;
};

}  // namespace pelloria
