// The game server's facade.
#include "network/NetworkManager.h"

#include <algorithm>
#include <cstdint>

#include "data/DataHooks.h"
#include "data/user/RecordLinks.h"
#include "network/commands/AcceptMessagesCommand.h"
#include "network/commands/FriendsProgressCommand.h"
#include "network/commands/GenericCommand.h"
#include "network/commands/GetMessagesCommand.h"
#include "network/commands/HighScoresCommand.h"
#include "network/commands/SaveDailyGiftCommand.h"
#include "network/commands/SendMessagesCommand.h"
#include "network/commands/SynchronizeFullCommand.h"
#include "network/commands/SynchronizePartialCommand.h"
#include "network/connectors/ConnectorEvent.h"
#include "network/connectors/HttpConnector.h"
#include "network/logs/ServerLogsManager.h"
#include "platform/core/Trace.h"
#include "platform/store/LocalStore.h"

namespace pelloria {

// The player's record reaches the server through here.
class NetworkManager::RecordSyncLink final : public RecordSync {
 public:
  // Holds a plain reference: the manager owns this link and withdraws it from the record in its
  // destructor.
  explicit RecordSyncLink(NetworkManager& manager) : manager_(manager) {}

  void fullSyncCommand(std::function<void(bool isError)> callback) override {
    // An empty callback must not be wrapped: the lambda around it would count as a callback and
    // throw std::bad_function_call when the answer came.
    if (!callback) {
      manager_.fullSyncCommand();
      return;
    }
    manager_.fullSyncCommand(
        [callback = std::move(callback)](GenericCommand& command) { callback(command.isError()); });
  }
  void partialSyncCommand() override { manager_.partialSyncCommand(); }
  void saveDailyGiftCommand(std::optional<int64_t> startTime, std::function<void()> callback) override {
    manager_.saveDailyGiftCommand(startTime, plain(std::move(callback)));
  }
  void sendMessagesCommand(Messages messages, bool save, std::function<void()> callback) override {
    manager_.sendMessagesCommand(std::move(messages), save, plain(std::move(callback)));
  }
  // A failed command processed nothing: the caller still hears of it, with no messages.
  void acceptMessagesCommand(Messages messages, std::function<void(const Messages&)> onProcessed) override {
    ResponseCallback callback;
    if (onProcessed) {
      callback = [onProcessed = std::move(onProcessed)](GenericCommand& command) {
        // The cast gives null for a command of another type, which is then reported like a
        // failure, with an empty list.
        const auto* accept = dynamic_cast<const AcceptMessagesCommand*>(&command);
        onProcessed(accept && !accept->isError() ? accept->processedMessages() : Messages{});
      };
    }
    manager_.acceptMessagesCommand(std::move(messages), std::move(callback));
  }
  void clearSharedData() override { manager_.clearSharedData(); }

 private:
  // A callback told nothing of the command; none stays none.
  static ResponseCallback plain(std::function<void()> callback) {
    if (!callback) return nullptr;
    return [callback = std::move(callback)](GenericCommand&) { callback(); };
  }

  NetworkManager& manager_;
};

NetworkManager::NetworkManager(std::optional<std::string> servicesUrl) {
  // A manager that doesn't hold the current slot stops here, without store, connector or links.
  // Since owner_ is set only after this test, its destructor then leaves the links of the active
  // manager alone.
  if (!current_.held()) return;
  owner_ = true;
  store_ = platform::LocalStore::getLocal(STORE_NAME);
  gameId_ = store_->get(GAME_ID_KEY);
  if (!gameId_.is_null() && !isUsableGameId(gameId_)) {
    // Sent with every request, it would keep the server's real id out for good.
    platform::trace("network: the stored game id is unusable; counted as none");
    // Only the copy in memory is dropped here; the stored value stays until the id is next saved
    // or cleared.
    gameId_ = nullptr;
  }
  if (servicesUrl && !servicesUrl->empty()) {
    connector_ = std::make_unique<HttpConnector>(*servicesUrl, HttpConnector::METHOD_POST);
    // Both events end in callBack, so a waiting callback is released whether the command succeeded
    // or failed.
    connector_->addEventListener(ConnectorEvent::EVENT_COMMAND_RECEIVED, this, &NetworkManager::onCommandResponse);
    connector_->addEventListener(ConnectorEvent::EVENT_COMMAND_ERROR, this, &NetworkManager::onCommandError);
  } else {
    platform::trace("network: no game server address; playing offline");
  }
  recordLink_ = std::make_unique<RecordSyncLink>(*this);
  RecordLinks::setSync(recordLink_.get());
  ServerLogsManager::linkToRecord();
  // Captures nothing and looks the manager up at each call, so it follows later changes of the id
  // and yields none when there is no instance.
  DataHooks::current().serverGameId = []() -> std::optional<nlohmann::json> {
    if (!instance || instance->gameId_.is_null()) return std::nullopt;
    return instance->gameId_;
  };
}

NetworkManager::~NetworkManager() {
  if (!owner_) return;
  // Withdraws the link only if it is still the registered one; a link set by someone else since
  // then stays.
  if (&RecordLinks::sync() == recordLink_.get()) RecordLinks::setSync(nullptr);
  DataHooks::current().serverGameId = nullptr;
  connector_.reset();
  // Callbacks still waiting at this point are discarded without being run.
  responseCallbacks_.clear();
}

void NetworkManager::fullSyncCommand(ResponseCallback callback) {
  sendCommand(std::make_shared<SynchronizeFullCommand>(), std::move(callback));
}

void NetworkManager::partialSyncCommand(ResponseCallback) {
  sendCommand(std::make_shared<SynchronizePartialCommand>());
}

void NetworkManager::updateFriendsProgress() { sendCommand(std::make_shared<FriendsProgressCommand>()); }

void NetworkManager::updateHighScores(LevelProgress& levelProgress) {
  sendCommand(std::make_shared<HighScoresCommand>(levelProgress));
}

void NetworkManager::getMessagesCommand() { sendCommand(std::make_shared<GetMessagesCommand>()); }

void NetworkManager::sendMessagesCommand(Messages messages, bool save, ResponseCallback callback) {
  sendCommand(std::make_shared<SendMessagesCommand>(std::move(messages), save), std::move(callback));
}

void NetworkManager::acceptMessagesCommand(Messages messages, ResponseCallback callback) {
  // The views follow once the caller has applied what was processed.
  sendCommand(std::make_shared<AcceptMessagesCommand>(std::move(messages)),
              [callback = std::move(callback)](GenericCommand& command) {
                // The wrapper is passed on even when the caller gave no callback, so the views are
                // refreshed in that case too, and also after a failed command.
                if (callback) callback(command);
                if (auto* accept = dynamic_cast<AcceptMessagesCommand*>(&command)) accept->refreshViews();
              });
}

void NetworkManager::saveDailyGiftCommand(std::optional<int64_t> startTime, ResponseCallback callback) {
  sendCommand(std::make_shared<SaveDailyGiftCommand>(startTime), std::move(callback));
}

// Has two paths. With a connector the callback is stored and runs when the response or error event
// arrives. Without one the command is failed on the spot and the callback runs before this
// returns, so callers must be ready for an answer during the call itself.
void NetworkManager::sendCommand(const std::shared_ptr<GenericCommand>& command, ResponseCallback responseCallback) {
  if (!command) return;
  if (!connector_) {
    command->onError("No game server address");
    if (responseCallback) responseCallback(*command);
    return;
  }
  // Stored before the command is handed over, so that an answer arriving during the send already
  // finds it. The key is the command's address: sending the same object again with a new callback
  // replaces the one still waiting.
  if (responseCallback) responseCallbacks_[command.get()] = std::move(responseCallback);
  connector_->sendCommand(command);
}

bool NetworkManager::hasWaitingCommand(std::string_view service) const {
  if (!connector_) return false;
  const auto& queue = connector_->commandsQueue();
  // The head is in flight while a request is out.
  const size_t first = connector_->isCommandSent() ? 1 : 0;
  // With a request out and two commands queued, only index 1 is examined; with none out, both are.
  // A command already in flight therefore doesn't count as waiting.
  for (size_t i = first; i < queue.size(); ++i) {
    if (queue[i]->commandURLpostfix() == service) return true;
  }
  return false;
}

bool NetworkManager::isUsableGameId(const nlohmann::json& id) {
  // Must come before the signed test, because the JSON library also calls unsigned numbers
  // integers. A value above INT64_MAX would turn negative there; here 5 passes, while 0 and 2^63
  // are refused.
  if (id.is_number_unsigned()) return id.get<uint64_t>() > 0 && id.get<uint64_t>() <= uint64_t(INT64_MAX);
  if (id.is_number_integer()) return id.get<int64_t>() > 0;
  // Null, booleans, fractions, arrays and objects all end here as unusable.
  if (!id.is_string()) return false;
  const std::string& text = id.get_ref<const std::string&>();
  if (text.empty() || text.size() > MAX_GAME_ID_LENGTH) return false;
  // Refuses control characters, 0x00 to 0x1f and 0x7f. The cast matters where char is signed: the
  // UTF-8 byte 0xC3 would read as -61, fall below 0x20 and make a valid accented text unusable.
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

void NetworkManager::saveSharedData() {
  store_->set(GAME_ID_KEY, gameId_);
  store_->flush();
}

void NetworkManager::clearSharedData() {
  // Clears the copy in memory together with the stored one, so the server id hook reports none
  // from now on.
  gameId_ = nullptr;
  store_->set(GAME_ID_KEY, nullptr);
}

void NetworkManager::onCommandResponse(const tarnquill::EventArgs& args) {
  callBack(args.getOr<std::shared_ptr<NetworkCommand>>(0, nullptr));
}

void NetworkManager::onCommandError(const tarnquill::EventArgs& args) {
  // Takes the same route as a response; the callback learns of the failure from the command's own
  // isError().
  callBack(args.getOr<std::shared_ptr<NetworkCommand>>(0, nullptr));
}

// Hands a finished command to the callback stored for it by sendCommand. A null command, or one
// sent without a callback, is passed over silently.
void NetworkManager::callBack(const std::shared_ptr<NetworkCommand>& command) {
  if (!command) return;
  auto it = responseCallbacks_.find(command.get());
  if (it == responseCallbacks_.end()) return;
  ResponseCallback callback = std::move(it->second);
  // Taken out of the map before it runs: the callback may send further commands, which changes the
  // map and could invalidate the iterator. It also means that a second event for the same command
  // finds nothing to call.
  responseCallbacks_.erase(it);
  auto* generic = dynamic_cast<GenericCommand*>(command.get());
  if (generic && callback) callback(*generic);
}

}  // namespace pelloria
