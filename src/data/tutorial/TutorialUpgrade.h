// Tutorials tied to one upgrade: the one shown once its upgrade is bought, and the guided
// purchase of the first upgrade.
#pragma once

#include "data/tutorial/Tutorial.h"

namespace pelloria {

class Upgrade;

// A tutorial about the upgrade given by hamster index, branch and level.
class TutorialUpgrade : public Tutorial {
 public:
  int hamster() const { return hamster_; }
  int branch() const { return branch_; }
  int upgradeLevel() const { return level_; }
  // That upgrade in the player's record, or none.
  Upgrade* upgrade() const;
  bool isUpgradeBought() const;

 protected:
  TutorialUpgrade(int id, std::string type, std::optional<std::string> pageClassName, TextList textList, int hamster,
                  int branch, int level)
      : Tutorial(id, std::move(type), std::move(pageClassName), textList),
        hamster_(hamster),
        branch_(branch),
        level_(level) {}

 private:
  int hamster_;
  int branch_;
  int level_;
};

// Shown at the next brief once its upgrade has been bought.
class TutorialBuyUpgrade : public TutorialUpgrade {
 public:
  TutorialBuyUpgrade(int id, std::optional<std::string> pageClassName, TextList textList, int hamster, int branch,
                     int level)
      : TutorialUpgrade(id, TYPE_UPGRADE_BUY, std::move(pageClassName), textList, hamster, branch, level) {}
};

// The guided purchase of the first upgrade, shown on the map until that upgrade is bought.
class TutorialSpecificUpgrade : public TutorialUpgrade {
 public:
  TutorialSpecificUpgrade(int id, std::optional<std::string> pageClassName, TextList textList, int hamster, int branch,
                          int level)
      : TutorialUpgrade(id, TYPE_SPECIFIC, std::move(pageClassName), textList, hamster, branch, level) {}
};

}  // namespace pelloria
