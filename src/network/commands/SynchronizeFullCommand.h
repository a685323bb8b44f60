// The full synchronisation: sends the whole record and the change logs, and adopts the record
// the server returns in a successful reply in place of the phone's (unless the player changed
// the record while it was in flight: then one more full synchronisation carries the newer
// record). A reply that carries no record fails the command and changes nothing.
#pragma once

#include "network/commands/AbstractSynchronizeCommand.h"

namespace pelloria {

class GameEntity;

class SynchronizeFullCommand : public AbstractSynchronizeCommand {
 public:
  static constexpr const char* SERVICE = "full_synchronization";

  SynchronizeFullCommand() : AbstractSynchronizeCommand(SERVICE) {}

 protected:
  // game: the record; logs: the change logs.
  void setParams(nlohmann::ordered_json& params) override;
  void onDecodedResponse(const nlohmann::json& data) override;
  // Applies the record, brings the tutorials up to date and marks the full synchronisation done.
  void onGameEntityReceived(const GameEntity& gameEntity);

 private:
  void adopt(const nlohmann::json& data);
};

}  // namespace pelloria
