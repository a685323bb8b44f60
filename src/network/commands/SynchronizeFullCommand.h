// The full synchronisation: sends the whole record and the change logs, and adopts the record
// the server returns in place of the phone's (unless the player changed the record while it
// was in flight: then one more full synchronisation carries the newer record).
#pragma once

#include "network/commands/AbstractSynchronizeCommand.h"

namespace pelloria {

class GameEntity;

class SynchronizeFullCommand : public AbstractSynchronizeCommand {
 public:
  static constexpr const char* SERVICE = "full_synchronization";

  SynchronizeFullCommand() : AbstractSynchronizeCommand(SERVICE) {}

  // The base failure; then a record carried in an error reply's status is adopted all the same.
  void onError(const nlohmann::json& error) override;

 protected:
  // game: the record; logs: the change logs.
  void setParams(nlohmann::ordered_json& params) override;
  void onDecodedResponse(const nlohmann::json& data) override;
  // Applies the record, brings the tutorials up to date and marks the full synchronisation done.
  void onGameEntityReceived(const GameEntity& gameEntity);

 private:
  void adopt(const nlohmann::json& data);
  bool adopting_ = false;
};

}  // namespace pelloria
