// What the full and partial synchronisations share.
#include "network/commands/AbstractSynchronizeCommand.h"

#include <algorithm>

#include "data/user/User.h"
#include "network/NetworkManager.h"
#include "network/entities/GameEntity.h"
#include "platform/core/Trace.h"
#include "tarnquill/utils/DateUtils.h"

namespace pelloria {

// Builds the outgoing record of a synchronisation and takes over the identifying and daily-gift
// values of its reply. Building the request notes a log mark and the record's change count;
// success later uses the mark to clear the logs, and recordChangedSinceSent compares the count.
// The reply is read in between, and its game id goes to the network manager while the gift cycle
// goes to the player's record.
void AbstractSynchronizeCommand::fillGameIdData(nlohmann::ordered_json& game) { GameEntity::fillGameIdData(game); }

std::optional<nlohmann::ordered_json> AbstractSynchronizeCommand::getRequestParams() {
  auto params = GenericCommand::getRequestParams();
  // Taken after the body: reading the lives may have logged a timed refill into it.
  logsMark_ = ServerLogsManager::instance().mark();
  // Without a record the optional keeps its earlier state, empty at first, and
  // recordChangedSinceSent answers false while it is empty.
  if (User* record = user()) changeCountWhenSent_ = record->changeCount();
  return params;
}

nlohmann::ordered_json AbstractSynchronizeCommand::getGameEntityToSend() {
  GameEntity game;
  // Without a record the new entity goes out as constructed, still with the identifying fields
  // added.
  if (User* record = user()) game.collectData(*record);
  nlohmann::ordered_json data = game.data();
  fillGameIdData(data);
  return data;
}

bool AbstractSynchronizeCommand::recordChangedSinceSent() const {
  const User* record = user();
  return record && changeCountWhenSent_ && record->changeCount() != *changeCountWhenSent_;
}

void AbstractSynchronizeCommand::onDecodedResponse(const nlohmann::json& data) {
  if (!data.is_object()) {
    // Adopting it would wipe the player's progress.
    onError("The reply carries no record");
    return;
  }
  adoptGameId(data);
  adoptDailyGift(data);
}

void AbstractSynchronizeCommand::adoptGameId(const nlohmann::json& data) {
  NetworkManager* manager = NetworkManager::instance;
  // An id already known is kept, whatever the reply says.
  if (!manager || !manager->gameId().is_null()) return;
  auto id = data.find("id");
  if (id == data.end()) return;
  if (!NetworkManager::isUsableGameId(*id)) {
    platform::trace("network: the game id in the reply is unusable; ignored");
    return;
  }
  manager->setGameId(*id);
  manager->saveSharedData();
}

void AbstractSynchronizeCommand::adoptDailyGift(const nlohmann::json& data) {
  User* record = user();
  if (!record) return;
  auto start = data.find("start_gift_cycle_time");
  if (start == data.end() || start->is_null()) return;
  const auto time = start->is_string() ? tarnquill::parse8601(start->get<std::string>()) : std::nullopt;
  if (!time) {
    platform::trace("network: start_gift_cycle_time is no date; ignored");
    return;
  }
  // The day is taken only along with a valid start time. A missing or unreadable cycle_number
  // counts as 0, and the clamp turns -3 into 0 and anything above dailyGiftPeriods into that
  // limit.
  int day = 0;
  if (auto cycle = data.find("cycle_number"); cycle != data.end() && !cycle->is_null()) {
    day = GameEntity::coerceInt(*cycle).value_or(0);
  }
  record->setLastServerLogin(*time);
  record->setDailyGiftCycle(std::clamp(day, 0, User::dailyGiftPeriods));
}

void AbstractSynchronizeCommand::onSuccess(const nlohmann::json&) {
  // Clearing stops at the mark, so events logged while the request was under way are kept.
  ServerLogsManager::instance().clearUpTo(logsMark_);
}

}  // namespace pelloria
