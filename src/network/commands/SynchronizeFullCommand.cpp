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
  // Only a record in the object of a successful status is the server's record; anything else
  // is refused whole (no game id, no daily gift, no adoption) and the logs stay.
  if (resultSource() != ResultSource::StatusObject) {
    onError("The reply's status carries no record");
    return;
  }
  if (auto why = GameEntity::whyNotARecord(data)) {
    onError("The reply carries no record: " + *why);
    return;
  }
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

}  // namespace pelloria
