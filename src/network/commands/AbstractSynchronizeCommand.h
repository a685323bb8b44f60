// What the full and partial synchronisations share: the record to send with its identifying
// fields, the game id and the daily-gift cycle from the reply, and emptying the change logs
// of what existed when the body was built once the exchange has succeeded.
#pragma once

#include <cstdint>
#include <optional>

#include "network/commands/GenericCommand.h"
#include "network/logs/ServerLogsManager.h"

namespace pelloria {

class AbstractSynchronizeCommand : public GenericCommand {
 public:
  explicit AbstractSynchronizeCommand(std::string urlPostfix) : GenericCommand(std::move(urlPostfix)) {}

  // Adds id (while known), platform_id, account_id and account_platform_id to a record.
  static void fillGameIdData(nlohmann::ordered_json& game);

  // Also notes what the change logs and the record's change counter stood at.
  std::optional<nlohmann::ordered_json> getRequestParams() override;

 protected:
  // A new record filled from the player's record, with the identifying fields.
  nlohmann::ordered_json getGameEntityToSend();
  // A result that is no object fails the command; else the game id and the daily-gift cycle.
  void onDecodedResponse(const nlohmann::json& data) override;
  // Empties the change logs of the events the body was built with.
  void onSuccess(const nlohmann::json& status) override;

  // The record was changed by the player since the body was built.
  bool recordChangedSinceSent() const;

 private:
  void adoptGameId(const nlohmann::json& data);
  void adoptDailyGift(const nlohmann::json& data);

  ServerLogsManager::Mark logsMark_{};
  std::optional<uint64_t> changeCountWhenSent_;
};

}  // namespace pelloria
