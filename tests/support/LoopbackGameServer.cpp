// A game server on 127.0.0.1 for tests and local runs.
#include "LoopbackGameServer.h"

#include <chrono>

#include <fmt/format.h>

#include "tarnquill/utils/DateUtils.h"

namespace pelloria::test {

using nlohmann::json;

const std::vector<std::string>& LoopbackGameServer::services() {
  static const std::vector<std::string> kServices = {
      "full_synchronization",  "partial_synchronization", "get_friends_progress",    "get_friends_highscores",
      "get_account_messages", "send_account_messages",   "accept_account_messages", "update_daily_gift"};
  return kServices;
}

LoopbackGameServer::LoopbackGameServer() {
  for (const std::string& service : services()) {
    http_.route("POST", SERVICES_PATH + service,
                [this, service](const LoopbackHttpServer::Seen& seen) { return handle(service, seen); });
  }
}

LoopbackGameServer::~LoopbackGameServer() { http_.releaseStalls(); }

std::string LoopbackGameServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port()); }

std::string LoopbackGameServer::servicesUrl() const { return baseUrl() + SERVICES_PATH; }

void LoopbackGameServer::failNext(const std::string& service, Fault fault, int times) {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < times; ++i) nextFaults_[service].push_back(fault);
}

void LoopbackGameServer::failAlways(const std::string& service, Fault fault) {
  std::lock_guard lock(mutex_);
  alwaysFaults_[service] = std::move(fault);
}

void LoopbackGameServer::clearFaults() {
  std::lock_guard lock(mutex_);
  nextFaults_.clear();
  alwaysFaults_.clear();
}

void LoopbackGameServer::setServerTime(std::optional<int64_t> epochMillis) {
  std::lock_guard lock(mutex_);
  serverTime_ = epochMillis;
  systemTime_ = false;
}

void LoopbackGameServer::useSystemTime() {
  std::lock_guard lock(mutex_);
  systemTime_ = true;
}

json LoopbackGameServer::record(int gameId) const {
  std::lock_guard lock(mutex_);
  auto it = games_.find(gameId);
  return it == games_.end() ? json() : it->second.record;
}

void LoopbackGameServer::setRecord(int gameId, json record) {
  std::lock_guard lock(mutex_);
  games_[gameId].record = std::move(record);
  games_[gameId].pinned = true;
  if (gameId >= nextGameId_) nextGameId_ = gameId + 1;
}

int LoopbackGameServer::addAccount(const std::string& accountId, json record) {
  std::lock_guard lock(mutex_);
  const int id = nextGameId_++;
  record["account_id"] = accountId;
  games_[id].record = std::move(record);
  games_[id].pinned = true;
  accounts_[accountId] = id;
  return id;
}

void LoopbackGameServer::setDailyGift(int gameId, std::optional<int64_t> startEpochMillis, int cycleNumber) {
  std::lock_guard lock(mutex_);
  Game& game = games_[gameId];
  game.giftStart = startEpochMillis;
  game.giftCycle = cycleNumber;
}

std::optional<int> LoopbackGameServer::dailyGiftCycle(int gameId) const {
  std::lock_guard lock(mutex_);
  auto it = games_.find(gameId);
  if (it == games_.end() || !it->second.giftStart) return std::nullopt;
  return it->second.giftCycle;
}

int LoopbackGameServer::addMessage(const std::string& to, const std::string& from, int type, int item) {
  std::lock_guard lock(mutex_);
  Message m;
  m.id = nextMessageId_++;
  m.type = type;
  m.item = item;
  m.to = to;
  m.from = from;
  messages_.push_back(m);
  return m.id;
}

std::vector<LoopbackGameServer::Message> LoopbackGameServer::messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

std::vector<LoopbackGameServer::Request> LoopbackGameServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> LoopbackGameServer::servicesHeard() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& r : requests_) out.push_back(r.service);
  return out;
}

bool LoopbackGameServer::waitForRequests(size_t count, int timeoutMs) const {
  std::unique_lock lock(mutex_);
  return heard_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return requests_.size() >= count; });
}

void LoopbackGameServer::setLogger(std::function<void(const std::string&)> logger) {
  std::lock_guard lock(mutex_);
  logger_ = std::move(logger);
}

std::string LoopbackGameServer::idText(const json& id) {
  if (id.is_string()) return id.get<std::string>();
  if (id.is_number_integer()) return std::to_string(id.get<int64_t>());
  return {};
}

LoopbackHttpServer::Reply LoopbackGameServer::handle(const std::string& service, const LoopbackHttpServer::Seen& seen) {
  Request request;
  request.service = service;
  request.raw = seen.body;
  request.body = json::parse(seen.body, nullptr, false);
  if (request.body.is_discarded()) request.body = json();
  request.headers = seen.headers;

  std::optional<Fault> fault;
  std::function<void(const std::string&)> logger;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    if (auto it = nextFaults_.find(service); it != nextFaults_.end() && !it->second.empty()) {
      fault = it->second.front();
      it->second.pop_front();
    } else if (auto always = alwaysFaults_.find(service); always != alwaysFaults_.end()) {
      fault = always->second;
    }
    logger = logger_;
  }
  heard_.notify_all();

  LoopbackHttpServer::Reply reply;
  if (fault) {
    switch (fault->kind) {
      case Fault::Kind::HttpError:
        reply = LoopbackHttpServer::Reply::error(fault->status);
        break;
      case Fault::Kind::Stall:
        reply = LoopbackHttpServer::Reply::stall();
        break;
      case Fault::Kind::Cut:
        reply = LoopbackHttpServer::Reply::cutOff(fault->body);
        break;
      case Fault::Kind::Junk:
        reply = LoopbackHttpServer::Reply::junk();
        break;
      case Fault::Kind::Reply:
        reply = LoopbackHttpServer::Reply::json(fault->body);
        break;
    }
  } else if (!request.body.is_object()) {
    reply = LoopbackHttpServer::Reply::json(R"({"status": {"success": false, "object": null}})", 400);
  } else {
    std::lock_guard lock(mutex_);
    try {
      reply = LoopbackHttpServer::Reply::json(answer(service, request.body).dump());
    } catch (const json::exception&) {
      // A value of the wrong type somewhere in the request.
      reply = LoopbackHttpServer::Reply::json(R"({"status": {"success": false, "object": null}})", 400);
    }
  }
  if (logger) logger(fmt::format("{} {} bytes -> {}", service, seen.body.size(), fault ? "fault" : std::to_string(reply.status)));
  return reply;
}

json LoopbackGameServer::envelope(json object) const {
  json reply = json::object();
  std::optional<int64_t> now = serverTime_;
  if (systemTime_) {
    now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
  }
  if (now) reply["server_time"] = tarnquill::to8601(*now);
  reply["status"] = {{"success", true}, {"object", std::move(object)}};
  return reply;
}

json LoopbackGameServer::gameObject(int gameId) const {
  json object = json::object();
  auto it = games_.find(gameId);
  if (it != games_.end()) {
    object = it->second.record;
    if (it->second.giftStart) {
      object["start_gift_cycle_time"] = tarnquill::to8601(*it->second.giftStart);
      object["cycle_number"] = it->second.giftCycle;
    }
  }
  object["id"] = gameId;
  return object;
}

std::optional<int> LoopbackGameServer::gameIdOf(const json& body, const json& game) const {
  for (const json* source : {&body, &game}) {
    json id;
    if (source == &body) {
      const json& metadata = body.value("metadata", json::object());
      if (metadata.is_object()) id = metadata.value("game_id", json());
    } else if (game.is_object()) {
      id = game.value("id", json());
    }
    const std::string text = idText(id);
    if (text.empty()) continue;
    try {
      const int value = std::stoi(text);
      if (games_.count(value)) return value;
    } catch (...) {
    }
  }
  return std::nullopt;
}

int LoopbackGameServer::storeRecord(std::optional<int> gameId, const json& record) {
  const int id = gameId ? *gameId : nextGameId_++;
  json stored = record.is_object() ? record : json::object();
  stored.erase("id");
  games_[id].record = stored;
  games_[id].pinned = false;
  const std::string account = idText(stored.value("account_id", json()));
  if (!account.empty()) accounts_[account] = id;
  return id;
}

const LoopbackGameServer::Game* LoopbackGameServer::accountGame(const json& accountId) const {
  auto it = accounts_.find(idText(accountId));
  if (it == accounts_.end()) return nullptr;
  auto game = games_.find(it->second);
  return game == games_.end() ? nullptr : &game->second;
}

json LoopbackGameServer::answer(const std::string& service, const json& body) {
  if (service == "full_synchronization") {
    const json game = body.value("game", json::object());
    std::optional<int> id = gameIdOf(body, game);
    if (!id && game.is_object()) {
      // A known account on a new phone gets its record back.
      if (auto it = accounts_.find(idText(game.value("account_id", json()))); it != accounts_.end()) id = it->second;
    }
    if (id && games_[*id].pinned) {
      // The server's copy wins.
      games_[*id].pinned = false;
    } else {
      id = storeRecord(id, game);
    }
    return envelope(gameObject(*id));
  }
  if (service == "partial_synchronization") {
    const json game = body.value("game_changes", json::object());
    std::optional<int> id = gameIdOf(body, game);
    const int stored = storeRecord(id, game);
    return envelope({{"id", stored}});
  }
  if (service == "get_friends_progress") {
    json list = json::array();
    for (const auto& friendEntry : body.value("friends_progress", json::array())) {
      if (!friendEntry.is_object()) continue;
      const json account = friendEntry.value("account_id", json());
      if (const Game* game = accountGame(account)) {
        list.push_back({{"account_id", account},
                        {"highest_experiment", game->record.value("highest_experiment_card", 0)},
                        {"highest_level", game->record.value("highest_level", 0)}});
      }
    }
    return envelope({{"friends_progress", list}});
  }
  if (service == "get_friends_highscores") {
    const int experiment = body.value("experiment", 0);
    const int level = body.value("level", 0);
    json list = json::array();
    for (const auto& friendEntry : body.value("friends_highscores", json::array())) {
      if (!friendEntry.is_object()) continue;
      const json account = friendEntry.value("account_id", json());
      const Game* game = accountGame(account);
      if (!game) continue;
      for (const auto& card : game->record.value("experiment_cards", json::array())) {
        if (!card.is_object() || card.value("id", -1) != experiment) continue;
        for (const auto& entry : card.value("levels", json::array())) {
          if (entry.is_object() && entry.value("id", -1) == level) {
            list.push_back({{"account_id", account}, {"highscore", entry.value("highscore", 0)}});
          }
        }
      }
    }
    return envelope({{"friends_highscores", list}});
  }
  if (service == "get_account_messages") {
    const std::string account = idText(body.value("account_id", json()));
    json list = json::array();
    for (const auto& m : messages_) {
      if (m.to == account && !m.processed) {
        list.push_back({{"id", m.id}, {"type", m.type}, {"item", m.item}, {"account_id_from", m.from}});
      }
    }
    return envelope({{"messages", list}});
  }
  if (service == "send_account_messages") {
    json list = json::array();
    for (const auto& entry : body.value("messages", json::array())) {
      if (!entry.is_object()) continue;
      Message m;
      m.id = nextMessageId_++;
      m.type = entry.value("type", 0);
      m.item = entry.value("item", 0);
      m.to = idText(entry.value("account_id", json()));
      m.from = idText(entry.value("account_id_from", json()));
      messages_.push_back(m);
      list.push_back({{"id", m.id},
                      {"account_id", entry.value("account_id", json())},
                      {"type", m.type},
                      {"item", m.item},
                      {"processed_status", true}});
    }
    return envelope({{"messages", list}});
  }
  if (service == "accept_account_messages") {
    const std::string account = idText(body.value("account_id", json()));
    json processed = json::array();
    for (const auto& id : body.value("message_ids", json::array())) {
      for (auto& m : messages_) {
        if (id.is_number_integer() && m.id == id.get<int>() && m.to == account && !m.processed) {
          m.processed = true;
          processed.push_back(m.id);
        }
      }
    }
    return envelope({{"processed_messages_id", processed}});
  }
  if (service == "update_daily_gift") {
    const json game = json{{"id", body.value("game_id", json())}};
    if (std::optional<int> id = gameIdOf(body, game)) {
      Game& stored = games_[*id];
      stored.giftCycle = body.value("cycle_number", 0);
      if (auto start = body.find("start_gift_cycle_time"); start != body.end() && start->is_string()) {
        stored.giftStart = tarnquill::parse8601(start->get<std::string>());
      }
    }
    return envelope(json::object());
  }
  return envelope(json::object());
}

}  // namespace pelloria::test
