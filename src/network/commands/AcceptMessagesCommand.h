// Accepts received mail: the reply lists the ids the server processed, and the gifts and
// requests among the command's messages with those ids are handed to the caller, who applies
// them. The mail badge and the map follow once the caller has.
#pragma once

#include <memory>
#include <vector>

#include "network/commands/FriendsCommand.h"

namespace pelloria {

class MailMessage;

class AcceptMessagesCommand : public FriendsCommand {
 public:
  static constexpr const char* SERVICE = "accept_account_messages";
  using Messages = std::vector<std::shared_ptr<MailMessage>>;

  explicit AcceptMessagesCommand(Messages messages);

  const Messages& messages() const { return messages_; }
  // The gifts and requests the reply processed, each once, in the reply's order; none until a
  // reply was read, and none when the command failed.
  const Messages& processedMessages() const { return processed_; }
  // After the caller has applied the processed messages: the mail badge, and the map's pages
  // when a booster for a level came. Nothing when none was processed.
  void refreshViews();

 protected:
  // account_id, platform_name, message_ids.
  void setParams(nlohmann::ordered_json& params) override;
  // processed_messages_id: the ids.
  void onDecodedResponse(const nlohmann::json& data) override;

 private:
  Messages messages_;
  Messages processed_;
};

}  // namespace pelloria
