// The boosters log.
#include "network/logs/BoostersLog.h"

#include "data/boosters/BoosterType.h"
#include "network/logs/LogNames.h"

namespace pelloria {

// Turns booster changes into signed events: purchases and gifts add the amount, use subtracts it,
// and only a purchase carries a cheese delta.
BoostersLog::BoostersLog() : Log(LogNames::BOOSTERS, "boosters.log") {}

void BoostersLog::boosterBought(const BoosterType& boosterType, int amount) {
  addLogEventByParams(boosterType.id(), amount, -boosterType.cost(), LogReasons::PURCHASED, std::nullopt,
                      "Booster Bought");
}

// Using 2 of booster 5 logs item 5 with an item delta of -2.
void BoostersLog::boosterUsed(int boosterId, int amount) {
  addLogEventByParams(boosterId, -amount, 0, LogReasons::MISC, std::nullopt, "Booster used");
}

void BoostersLog::boosterGifted(int boosterId, int amount) {
  addLogEventByParams(boosterId, amount, 0, LogReasons::MESSAGE, std::nullopt, "Booster gifted");
}

}  // namespace pelloria
