// A game server on 127.0.0.1 for tests and local runs: the eight services of the game's
// protocol over an in-memory store of records, accounts and mail, files served by path
// (pictures, catalogue files), and per service or path the faults a real server shows (an
// HTTP error, a stall past the expiry, a cut connection, junk, any reply given verbatim). It can
// be seeded from a fixture and journal every request.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LoopbackHttpServer.h"

namespace pelloria::test {

class LoopbackGameServer {
 public:
  static constexpr const char* SERVICES_PATH = "/Pelloria.Server.WS/rest/services/";
  // The eight services, in the protocol's order.
  static const std::vector<std::string>& services();

  struct Fault {
    enum class Kind {
      HttpError,  // the status, with a small JSON body
      Stall,      // answers nothing until released
      Cut,        // sends part of a body and closes the connection
      Junk,       // a 200 reply that is no JSON
      Reply,      // this body as the reply, 200
    };
    Kind kind = Kind::HttpError;
    int status = 500;
    std::string body;

    static Fault httpError(int status = 500) { return {Kind::HttpError, status, {}}; }
    static Fault stall() { return {Kind::Stall, 200, {}}; }
    static Fault cut() { return {Kind::Cut, 200, R"({"status": {"success": true, "object": {"id": 1)"}; }
    static Fault junk() { return {Kind::Junk, 200, {}}; }
    static Fault reply(std::string body) { return {Kind::Reply, 200, std::move(body)}; }
    // A reply whose status says the server did not do it.
    static Fault refuse() { return reply(R"({"status": {"success": false, "object": null}})"); }
  };

  struct Request {
    std::string service;
    std::string raw;                             // the body as it arrived
    nlohmann::json body;                         // parsed; null when it did not parse
    std::map<std::string, std::string> headers;  // names in lower case
  };

  struct Message {
    int id = 0;
    int type = 0;
    int item = 0;
    std::string to;    // account id as text
    std::string from;  // account id as text
    bool processed = false;
  };

  LoopbackGameServer();
  ~LoopbackGameServer();
  LoopbackGameServer(const LoopbackGameServer&) = delete;
  LoopbackGameServer& operator=(const LoopbackGameServer&) = delete;

  int port() const { return http_.port(); }
  // "http://127.0.0.1:PORT": the game's serverURL.
  std::string baseUrl() const;
  // The base address followed by the services path.
  std::string servicesUrl() const;

  // Seeds the server from a fixture: "serverTime" (an ISO text, ms, or "system", the default),
  // "accounts", "messages", "unprocessedTo", "files" and "faults" (see
  // programs/LoopbackGameServerMain.cpp).
  // A file's "file" is read in `folder`. Gives the fault, naming its key; empty when seeded.
  std::string loadFixture(const nlohmann::json& fixture, const std::filesystem::path& folder);
  // Answers GET `path` with the bytes (the content type from the extension unless given).
  void serveFile(const std::string& path, std::string bytes, std::string contentType = {});
  // Appends {"service": "server", "call": SERVICE or "GET /path", "args": [body]} per request
  // to the file, flushed at once; false when it cannot be opened.
  bool setJournal(const std::filesystem::path& file);

  // The next `times` requests of the service (or of a served file's path) meet the fault
  // (then it answers again).
  void failNext(const std::string& service, Fault fault, int times = 1);
  // Every request of the service meets the fault until clearFaults.
  void failAlways(const std::string& service, Fault fault);
  void clearFaults();
  // Lets stalled requests end; later stalls no longer wait.
  void releaseStalls() { http_.releaseStalls(); }

  // The server's clock in the replies' server_time (ms since the epoch); none leaves the key out.
  void setServerTime(std::optional<int64_t> epochMillis);
  // server_time follows the system clock (a standalone run).
  void useSystemTime();

  // The stored record of a game (null when none). A full synchronisation stores what the phone
  // sends and answers it, except after setRecord: the next full synchronisation of that game
  // answers the record set here (the server's copy wins) and keeps it.
  nlohmann::json record(int gameId) const;
  void setRecord(int gameId, nlohmann::json record);
  // A record for an account: friends' progress and scores read it, and the first full
  // synchronisation of a phone without a game id but with this account is answered with it.
  // Gives its game id.
  int addAccount(const std::string& accountId, nlohmann::json record);
  // The daily-gift cycle the replies of that game carry.
  void setDailyGift(int gameId, std::optional<int64_t> startEpochMillis, int cycleNumber);
  std::optional<int> dailyGiftCycle(int gameId) const;
  // Mail: gives the message's id.
  int addMessage(const std::string& to, const std::string& from, int type, int item);
  std::vector<Message> messages() const;
  // Mail sent to that account is answered with processed_status false and not kept.
  void setUnprocessedTo(const std::string& accountId);

  // Every request heard, in order of arrival.
  std::vector<Request> requests() const;
  std::vector<std::string> servicesHeard() const;
  // Waits (real time) until this many requests have arrived.
  bool waitForRequests(size_t count, int timeoutMs = 5000) const;

  // Called with one line per request ("full_synchronization 812 bytes -> 200").
  void setLogger(std::function<void(const std::string&)> logger);

 private:
  struct Game {
    nlohmann::json record = nlohmann::json::object();
    bool pinned = false;  // answered as it is by the next full synchronisation
    std::optional<int64_t> giftStart;
    int giftCycle = 0;
  };

  LoopbackHttpServer::Reply handle(const std::string& service, const LoopbackHttpServer::Seen& seen);
  LoopbackHttpServer::Reply handleFile(const std::string& path, const LoopbackHttpServer::Reply& file,
                                       const LoopbackHttpServer::Seen& seen);
  // The fault the next request of the key meets, if any (called with the lock held).
  std::optional<Fault> takeFault(const std::string& key);
  static LoopbackHttpServer::Reply faultReply(const Fault& fault);
  // One journal line (called with the lock held).
  void journal(const std::string& call, const std::string& body);
  nlohmann::json answer(const std::string& service, const nlohmann::json& body);
  nlohmann::json envelope(nlohmann::json object) const;
  // A reply whose status says the server did not do it.
  nlohmann::json refusal() const;
  nlohmann::json gameObject(int gameId) const;
  std::optional<int> gameIdOf(const nlohmann::json& body, const nlohmann::json& game) const;
  int storeRecord(std::optional<int> gameId, const nlohmann::json& record);
  const Game* accountGame(const nlohmann::json& accountId) const;
  static std::string idText(const nlohmann::json& id);

  LoopbackHttpServer http_;
  mutable std::mutex mutex_;
  mutable std::condition_variable heard_;
  std::map<std::string, std::deque<Fault>> nextFaults_;
  std::map<std::string, Fault> alwaysFaults_;
  std::optional<int64_t> serverTime_;
  bool systemTime_ = false;
  std::map<int, Game> games_;
  std::map<std::string, int> accounts_;  // account id as text -> game id
  std::vector<Message> messages_;
  std::set<std::string> unprocessedTo_;  // account ids as text
  std::vector<Request> requests_;
  int nextGameId_ = 1001;
  int nextMessageId_ = 1;
  std::function<void(const std::string&)> logger_;
  std::ofstream journal_;
};

}  // namespace pelloria::test
