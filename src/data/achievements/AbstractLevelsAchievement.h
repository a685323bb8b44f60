// A trophy that counts over the levels, in order, up to the first locked one.
#pragma once

#include "data/achievements/Achievement.h"

namespace pelloria {

class LevelProgress;

class AbstractLevelsAchievement : public Achievement {
 public:
  using Achievement::Achievement;

  bool checkForWin() override;

 protected:
  // What one open level adds to the count.
  virtual int getLevelParamsAmount(const LevelProgress&) const { return 0; }
};

}  // namespace pelloria
