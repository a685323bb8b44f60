// The friends' positions on the map.
#include "network/commands/FriendsProgressCommand.h"

#include "data/user/Friend.h"

namespace pelloria {

void FriendsProgressCommand::setParams(nlohmann::ordered_json& params) { params["friends_progress"] = friendsParams(); }

void FriendsProgressCommand::onDecodedResponse(const nlohmann::json& data) {
  readEntries(data, "friends_progress", {"account_id", "highest_experiment", "highest_level"},
              [this](const nlohmann::json& entry) {
                const auto experiment = intOf(entry, "highest_experiment");
                const auto level = intOf(entry, "highest_level");
                if (!experiment || !level) return Entry::Malformed;
                auto friendRecord = findFriend(entry["account_id"]);
                if (!friendRecord) return Entry::Skipped;
                // Level 100: the friend stands at that experiment's safe.
                friendRecord->setLastLevel(*experiment, *level);
                return Entry::Applied;
              });
  // Refreshes of the friends' progress.
  if (auto* views = screens()) views->updateFriendsView();
}

}  // namespace pelloria
