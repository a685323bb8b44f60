// The cheese log: cheese a level paid and cheese paid for a booster used at once.
#pragma once

#include "network/logs/Log.h"

namespace pelloria {

class AttemptsLog : public Log {
 public:
  AttemptsLog();

  // Cheese a won level paid (never 0: the record skips nothing-paid levels).
  void cheeseEarned(int amount);
  // Cheese paid for a booster that is used at once instead of being stored.
  void cheeseSpent(int amount);
};

}  // namespace pelloria
