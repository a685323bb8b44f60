// The cheese log.
#include "network/logs/AttemptsLog.h"

#include "network/logs/LogNames.h"

namespace pelloria {

// Logs cheese changes under item 1 with the amount in both deltas, so spending 50 gives an item
// delta and a cheese delta of -50.
AttemptsLog::AttemptsLog() : Log(LogNames::ATTEMPTS, "attempts.log") {}

void AttemptsLog::cheeseEarned(int amount) {
  addLogEventByParams(1, amount, amount, LogReasons::MISC, std::nullopt, "Level won");
}

void AttemptsLog::cheeseSpent(int amount) {
  addLogEventByParams(1, -amount, -amount, LogReasons::MISC, std::nullopt, "Booster bought and used");
}

}  // namespace pelloria
