// The game server's facade: one operation per command, the server's game id in the store
// "network", and each caller's callback once its command is finished. Without a usable server
// address every command fails at once (the game plays offline) and its callback still runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/user/RecordSync.h"
#include "tarnquill/events/CallbackEventDispatcher.h"
#include "tarnquill/utils/Service.h"

namespace platform {
class LocalStore;
}  // namespace platform

namespace pelloria {

class GenericCommand;
class HttpConnector;
class LevelProgress;
class MailMessage;
class NetworkCommand;

class NetworkManager : public tarnquill::CallbackEventDispatcher, public tarnquill::Service<NetworkManager> {
 public:
  static constexpr const char* STORE_NAME = "network";
  static constexpr const char* GAME_ID_KEY = "gameId";
  // Longest game id text taken (a server's ids are short).
  static constexpr size_t MAX_GAME_ID_LENGTH = 128;
  // Appended to the server's base address.
  static constexpr const char* SERVICES_PATH = "/Pelloria.Server.WS/rest/services/";

  using ResponseCallback = std::function<void(GenericCommand& command)>;
  using Messages = RecordSync::Messages;

  // What the replies refresh on screen; the screen manager fills it. Each call does nothing
  // while its screen does not exist.
  class Screens {
   public:
    virtual ~Screens() = default;
    // The friends' photos on the map.
    virtual void updateFriendsView() = 0;
    // The score line of the level start and end popup.
    virtual void updateScores() = 0;
    // The map's mail badge.
    virtual void updateMailCounter() = 0;
    // The mailbox's rows, also while it is hidden.
    virtual void updateMailbox() = 0;
    // The map's pages (a booster for a level arrived).
    virtual void updateMapView() = 0;
    // The friends' high scores panel, after the best scores of that level arrived.
    virtual void onHighScoresUpdated(int /*experiment*/, int /*level*/) {}
  };

  // servicesUrl: the base address followed by SERVICES_PATH; none plays offline. Only the first
  // instance does anything: it reads the game id and links the player's record to the server
  // and to the change logs.
  explicit NetworkManager(std::optional<std::string> servicesUrl);
  ~NetworkManager() override;
  NetworkManager(const NetworkManager&) = delete;
  NetworkManager& operator=(const NetworkManager&) = delete;

  // Whether an address was given (else every command fails at once).
  bool enabled() const { return connector_ != nullptr; }

  // The full synchronisation; the callback runs once it has ended, with an answer or an error.
  void fullSyncCommand(ResponseCallback callback = nullptr);
  // The partial synchronisation; the callback is not used.
  void partialSyncCommand(ResponseCallback callback = nullptr);
  // The friends' positions on the map.
  void updateFriendsProgress();
  // The friends' best scores in one level.
  void updateHighScores(LevelProgress& levelProgress);
  // The player's mail, into the mail list.
  void getMessagesCommand();
  // Sends gifts and requests; save: new mail whose send times the mail store keeps (answers to
  // friends' requests go without). The callback runs once the command has ended.
  void sendMessagesCommand(Messages messages, bool save, ResponseCallback callback);
  // Accepts received mail; the callback runs once the command has ended, and then the badge
  // and the map are refreshed.
  void acceptMessagesCommand(Messages messages, ResponseCallback callback = nullptr);
  // The daily-gift day (read from the record when the body is built) and the cycle's start;
  // the callback runs once the command has ended, with an answer or an error.
  void saveDailyGiftCommand(std::optional<int64_t> startTime, ResponseCallback callback = nullptr);

  // Hands a command to the link; a given callback runs exactly once, with the finished command,
  // after it was answered or failed.
  void sendCommand(const std::shared_ptr<GenericCommand>& command, ResponseCallback responseCallback = nullptr);
  // A command of that service waits in the queue behind the one in flight.
  bool hasWaitingCommand(std::string_view service) const;

  // The server's id of this player's game record (a number or a text), null while none is known.
  const nlohmann::json& gameId() const { return gameId_; }
  void setGameId(nlohmann::json id) { gameId_ = std::move(id); }
  // A game id as the server gives one: a whole number above 0, or a short text without
  // control characters. Anything else, stored or received, counts as none.
  static bool isUsableGameId(const nlohmann::json& id);
  // Writes the game id to the store and to disk.
  void saveSharedData();
  // Forgets the game id, also in the store's value (the caller flushes).
  void clearSharedData();

  const HttpConnector* connector() const { return connector_.get(); }

  // The screens the replies refresh (none: nothing is refreshed); it outlives its use.
  void setScreens(Screens* screens) { screens_ = screens; }
  Screens* screens() const { return screens_; }

 private:
  class RecordSyncLink;

  void onCommandResponse(const tarnquill::EventArgs& args);
  void onCommandError(const tarnquill::EventArgs& args);
  void callBack(const std::shared_ptr<NetworkCommand>& command);

  bool owner_ = false;
  std::shared_ptr<platform::LocalStore> store_;
  nlohmann::json gameId_;
  std::unique_ptr<HttpConnector> connector_;
  std::map<const NetworkCommand*, ResponseCallback> responseCallbacks_;
  std::unique_ptr<RecordSyncLink> recordLink_;
  Screens* screens_ = nullptr;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this, Takeover::first};
};

}  // namespace pelloria
