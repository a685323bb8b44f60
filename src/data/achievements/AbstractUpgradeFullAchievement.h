// A trophy for a hamster with every upgrade bought.
#pragma once

#include "data/achievements/Achievement.h"

namespace pelloria {

class AbstractUpgradeFullAchievement : public Achievement {
 public:
  using Achievement::Achievement;

  // The hamster index this trophy watches.
  int hamsterKind() const { return hamsterKind_; }
  bool checkForWin() override;

 protected:
  void setHamsterKind(int kind) { hamsterKind_ = kind; }

 private:
  int hamsterKind_ = -1;
};

}  // namespace pelloria
