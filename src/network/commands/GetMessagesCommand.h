// The player's mail: each gift and request of a friend joins the mail list, and the mail badge
// follows.
#pragma once

#include "network/commands/FriendsCommand.h"

namespace pelloria {

class GetMessagesCommand : public FriendsCommand {
 public:
  static constexpr const char* SERVICE = "get_account_messages";

  GetMessagesCommand() : FriendsCommand(SERVICE) {}

 protected:
  // account_id, platform_name.
  void setParams(nlohmann::ordered_json& params) override;
  // messages: id, type, item, account_id_from.
  void onDecodedResponse(const nlohmann::json& data) override;
};

}  // namespace pelloria
