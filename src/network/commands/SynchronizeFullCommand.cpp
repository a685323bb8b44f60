// The full synchronisation.
#include "network/commands/SynchronizeFullCommand.h"

#include "data/user/RecordLinks.h"
#include "data/user/User.h"
#include "network/NetworkManager.h"
#include "network/entities/GameEntity.h"
#include "platform/core/Trace.h"

namespace pelloria {

void SynchronizeFullCommand::setParams(nlohmann::ordered_json& params) {
  params["game"] = getGameEntityToSend();
  params["logs"] = ServerLogsManager::instance().encodedLogs();
}

void SynchronizeFullCommand::onDecodedResponse(const nlohmann::json& data) {
  AbstractSynchronizeCommand::onDecodedResponse(data);
  if (isError()) return;
  adopt(data);
}

void SynchronizeFullCommand::adopt(const nlohmann::json& data) {
  User* record = user();
  if (!record) return;
  if (recordChangedSinceSent()) {
    // The server's copy is older than the phone's: keep the phone's and send it again.
    platform::trace("network: the record changed during the full synchronisation; sending it again");
    setIsError(false);
    record->setFullSyncDone(true);
    NetworkManager* manager = NetworkManager::instance;
    if (manager && !manager->hasWaitingCommand(SERVICE)) manager->fullSyncCommand();
    return;
  }
  onGameEntityReceived(GameEntity(data));
}

void SynchronizeFullCommand::onGameEntityReceived(const GameEntity& gameEntity) {
  User* record = user();
  if (!record) return;
  gameEntity.apply(*record);
  RecordLinks::tutorials().updateTutorialStates();
  setIsError(false);
  record->setFullSyncDone(true);
}

void SynchronizeFullCommand::onError(const nlohmann::json& error) {
  AbstractSynchronizeCommand::onError(error);
  // Adopting from an error reply fails again only through this same path.
  if (adopting_ || !error.is_object()) return;
  auto status = error.find("status");
  if (status == error.end() || !status->is_object()) return;
  auto object = status->find("object");
  if (object == status->end()) return;
  adopting_ = true;
  // The game id, the daily gift and the record, as for a success; the logs stay.
  setIsError(false);
  AbstractSynchronizeCommand::onDecodedResponse(*object);
  if (!isError()) {
    // Stays failed unless the record is taken.
    setIsError(true);
    adopt(*object);
  }
  adopting_ = false;
}

}  // namespace pelloria
