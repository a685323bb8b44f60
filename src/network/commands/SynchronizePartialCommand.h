// The partial synchronisation: sends the whole record (without the change logs) and adopts
// nothing of the player's progress from the reply.
#pragma once

#include "network/commands/AbstractSynchronizeCommand.h"

namespace pelloria {

class SynchronizePartialCommand : public AbstractSynchronizeCommand {
 public:
  static constexpr const char* SERVICE = "partial_synchronization";

  SynchronizePartialCommand() : AbstractSynchronizeCommand(SERVICE) {}

 protected:
  // game_changes: the record.
  void setParams(nlohmann::ordered_json& params) override { params["game_changes"] = getGameEntityToSend(); }
};

}  // namespace pelloria
