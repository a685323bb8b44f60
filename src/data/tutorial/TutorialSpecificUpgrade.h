// The guided purchase of the first upgrade, shown on the map until that upgrade is bought.
#pragma once

#include "data/tutorial/Tutorial.h"

namespace pelloria {

class Upgrade;

class TutorialSpecificUpgrade : public Tutorial {
 public:
  // The upgrade by hamster index, branch and level.
  TutorialSpecificUpgrade(int id, std::optional<std::string> pageClassName, TextList textList, int hamster, int branch, int level)
      : Tutorial(id, TYPE_SPECIFIC, std::move(pageClassName), textList), hamster_(hamster), branch_(branch), level_(level) {}

  int hamster() const { return hamster_; }
  int branch() const { return branch_; }
  int upgradeLevel() const { return level_; }
  // That upgrade in the player's record, or none.
  Upgrade* upgrade() const;
  bool isUpgradeBought() const;

 private:
  int hamster_;
  int branch_;
  int level_;
};

}  // namespace pelloria
