// The lives log.
#include "network/logs/LivesLog.h"

#include "analytics/AnalyticsManager.h"
#include "network/logs/LogNames.h"

namespace pelloria {

// Logs life changes under item 1, positive when lives come in and negative when one is lost; only
// a purchase carries a cheese delta.
LivesLog::LivesLog() : Log(LogNames::LIVES, "lives.log") {}

void LivesLog::lifeLost() { addLogEventByParams(1, -1, 0, LogReasons::MISC, std::nullopt, "Level Lost"); }

void LivesLog::lifeReturned() { addLogEventByParams(1, 1, 0, LogReasons::MISC, std::nullopt, "Level Won (returned)"); }

void LivesLog::livesBought(int amount, int cost) {
  addLogEventByParams(1, amount, -cost, LogReasons::PURCHASED, std::nullopt, "Lives Bought");
  // The event is logged whether or not analytics are running.
  if (AnalyticsManager::instance) AnalyticsManager::instance->onLivesBought(amount);
}

void LivesLog::lifeGifted(int amount) {
  addLogEventByParams(1, amount, 0, LogReasons::MESSAGE, std::nullopt, "Life gifted");
}

// The other methods pass no time, so their events are dated at the moment of logging.
void LivesLog::livesRefilledByTimer(int amount, int64_t time) {
  addLogEventByParams(1, amount, 0, LogReasons::TIMER, time, "Life refilled");
}

}  // namespace pelloria
