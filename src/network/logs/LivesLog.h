// The lives log: lives taken, given back, bought, gifted and refilled by the timer.
#pragma once

#include <cstdint>

#include "network/logs/Log.h"

namespace pelloria {

class LivesLog : public Log {
 public:
  LivesLog();

  void lifeLost();
  void lifeReturned();
  // Missing lives bought for cheese; also (1, 0) when a life upgrade is bought.
  void livesBought(int amount, int cost);
  void lifeGifted(int amount = 1);
  // Dated with the moment the last added life fell due (ms since the epoch).
  void livesRefilledByTimer(int amount, int64_t time);
};

}  // namespace pelloria
