// The daily-gift cycle on the server.
#include "network/commands/SaveDailyGiftCommand.h"

#include "data/user/User.h"
#include "network/NetworkManager.h"
#include "network/commands/FriendsCommand.h"
#include "tarnquill/utils/DateUtils.h"

namespace pelloria {

void SaveDailyGiftCommand::setParams(nlohmann::ordered_json& params) {
  const User* record = user();
  params["cycle_number"] = record ? record->dailyGiftCycle() : 0;
  const NetworkManager* manager = NetworkManager::instance;
  if (!manager || manager->gameId().is_null()) return;
  params["game_id"] = manager->gameId();
  // No wire date is made of a missing time.
  if (startTime_) params["start_gift_cycle_time"] = tarnquill::to8601(*startTime_);
}

void SaveDailyGiftCommand::onDecodedResponse(const nlohmann::json&) {
  // The reply is not read: the gift is handed out whatever it says.
  FriendsCommand::traceApplied(SERVICE, 0, 0);
}

}  // namespace pelloria
