// The friends' positions on the map: each friend of the reply moves to its furthest level, and
// the friends' photos on the map follow.
#pragma once

#include "network/commands/FriendsCommand.h"

namespace pelloria {

class FriendsProgressCommand : public FriendsCommand {
 public:
  static constexpr const char* SERVICE = "get_friends_progress";

  FriendsProgressCommand() : FriendsCommand(SERVICE) {}

 protected:
  // friends_progress: the friends.
  void setParams(nlohmann::ordered_json& params) override;
  // friends_progress: account_id, highest_experiment, highest_level.
  void onDecodedResponse(const nlohmann::json& data) override;
};

}  // namespace pelloria
