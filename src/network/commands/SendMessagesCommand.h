// Sends gifts and requests to friends: the reply gives each message its server id and reports
// it sent (with its send time kept when `save`) or refused.
#pragma once

#include <memory>
#include <vector>

#include "network/commands/FriendsCommand.h"

namespace pelloria {

class MailMessage;

class SendMessagesCommand : public FriendsCommand {
 public:
  static constexpr const char* SERVICE = "send_account_messages";
  using Messages = std::vector<std::shared_ptr<MailMessage>>;

  // save: new mail whose send times the mail store keeps; answers to requests go without.
  SendMessagesCommand(Messages messages, bool save);

  // The messages it was made with: their states and ids tell the caller what the reply did.
  const Messages& messages() const { return messages_; }
  bool save() const { return save_; }

 protected:
  // account_id, platform_name, messages: type, item, account_id, platform_id, account_id_from,
  // platform_id_from, date_time.
  void setParams(nlohmann::ordered_json& params) override;
  // messages: id, account_id, type, item, processed_status.
  void onDecodedResponse(const nlohmann::json& data) override;

 private:
  Messages messages_;
  bool save_;
};

}  // namespace pelloria
