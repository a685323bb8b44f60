// The boosters log: boosters bought, used and gifted by friends.
#pragma once

#include "network/logs/Log.h"

namespace pelloria {

class BoosterType;

class BoostersLog : public Log {
 public:
  BoostersLog();

  // Bought for cheese into the stock.
  void boosterBought(const BoosterType& boosterType, int amount = 1);
  // An owned booster, or a friend's booster for a level (by its mail item id), is used.
  void boosterUsed(int boosterId, int amount = 1);
  // A friend's booster for a level (by its mail item id) is accepted.
  void boosterGifted(int boosterId, int amount = 1);
};

}  // namespace pelloria
