// The player holds the threshold's number of keys.
#pragma once

#include "data/achievements/Achievement.h"

namespace pelloria {

class KeysAmountAchievement : public Achievement {
 public:
  using Achievement::Achievement;

  bool checkForWin() override;
};

}  // namespace pelloria
