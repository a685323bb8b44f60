// A game server on 127.0.0.1 for tests and local runs.
#include "LoopbackGameServer.h"

#include <chrono>
#include <sstream>

#include <fmt/format.h>

#include "Base64.h"
#include "TestPictures.h"
#include "platform/services/FixtureSection.h"
#include "tarnquill/utils/DateUtils.h"

namespace pelloria::test {

using nlohmann::json;

// The names here do three jobs: the constructor makes a POST route of each, loadFixture() checks a
// fault's service against them, and answer() picks its branch by them. A name added without a
// branch in answer() gets a success reply with an empty object.
const std::vector<std::string>& LoopbackGameServer::services() {
  static const std::vector<std::string> kServices = {
      "full_synchronization", "partial_synchronization", "get_friends_progress",    "get_friends_highscores",
      "get_account_messages", "send_account_messages",   "accept_account_messages", "update_daily_gift"};
  return kServices;
}

LoopbackGameServer::LoopbackGameServer() {
  for (const std::string& service : services()) {
    // The lambda keeps its own copy of the name but a plain pointer to this server, so the server
    // must stay at its address while http_ can still call it.
    http_.route("POST", SERVICES_PATH + service,
                [this, service](const LoopbackHttpServer::Seen& seen) { return handle(service, seen); });
  }
}

// Stalled requests are let go here, while http_ and the other members still exist; members are
// destroyed after this body.
LoopbackGameServer::~LoopbackGameServer() { http_.releaseStalls(); }

std::string LoopbackGameServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port()); }

std::string LoopbackGameServer::servicesUrl() const { return baseUrl() + SERVICES_PATH; }

// The key is a service name or the path of a served file, since handleFile() looks faults up by
// path. Calls add to the queue, and one fault is used up per request: with times 2 the third
// request is back to normal. Zero times adds nothing.
void LoopbackGameServer::failNext(const std::string& service, Fault fault, int times) {
  std::lock_guard lock(mutex_);
  for (int i = 0; i < times; ++i) nextFaults_[service].push_back(fault);
}

// One standing fault per key: a second call replaces the first. It comes into force once the queue
// of failNext() for that key is empty, and lasts until clearFaults().
void LoopbackGameServer::failAlways(const std::string& service, Fault fault) {
  std::lock_guard lock(mutex_);
  alwaysFaults_[service] = std::move(fault);
}

void LoopbackGameServer::clearFaults() {
  std::lock_guard lock(mutex_);
  nextFaults_.clear();
  alwaysFaults_.clear();
}

// Without a value, replies carry no server_time at all. Either way the system clock is switched
// off.
void LoopbackGameServer::setServerTime(std::optional<int64_t> epochMillis) {
  std::lock_guard lock(mutex_);
  serverTime_ = epochMillis;
  systemTime_ = false;
}

void LoopbackGameServer::useSystemTime() {
  std::lock_guard lock(mutex_);
  systemTime_ = true;
}

// Gives a copy, or a null value for a game the server doesn't know. The gift fields aren't in it;
// gameObject() adds those for replies.
json LoopbackGameServer::record(int gameId) const {
  std::lock_guard lock(mutex_);
  auto it = games_.find(gameId);
  return it == games_.end() ? json() : it->second.record;
}

// Pinned means that the next full synchronisation of this game returns this record and ignores the
// one sent. The account index isn't touched here, unlike in addAccount().
void LoopbackGameServer::setRecord(int gameId, json record) {
  std::lock_guard lock(mutex_);
  games_[gameId].record = std::move(record);
  games_[gameId].pinned = true;
  // Keeps ids handed out later clear of this one: setting game 7 while the next id is 3 moves the
  // next id to 8.
  if (gameId >= nextGameId_) nextGameId_ = gameId + 1;
}

// The record may be null, which turns into an object when account_id is written, or an object,
// whose account_id is overwritten. Adding the same account again makes a second game, and the
// account then leads to the newer one.
int LoopbackGameServer::addAccount(const std::string& accountId, json record) {
  std::lock_guard lock(mutex_);
  const int id = nextGameId_++;
  record["account_id"] = accountId;
  games_[id].record = std::move(record);
  games_[id].pinned = true;
  accounts_[accountId] = id;
  return id;
}

// Creates the game if it is unknown. Without a start the cycle number is stored but stays hidden:
// dailyGiftCycle() gives nothing and gameObject() leaves both gift fields out.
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

// Puts the message straight into the mailbox: neither the account's existence nor
// setUnprocessedTo() is looked at, as that set matters to send_account_messages alone.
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

// From now on, mail sent to this account through send_account_messages is answered with
// processed_status false and isn't stored.
void LoopbackGameServer::setUnprocessedTo(const std::string& accountId) {
  std::lock_guard lock(mutex_);
  unprocessedTo_.insert(accountId);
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

// Counts all requests heard so far, services and files alike, not those since the call, so it
// returns at once if the count is already reached. A request is counted before its reply is made,
// so true doesn't mean that the client has its answer.
bool LoopbackGameServer::waitForRequests(size_t count, int timeoutMs) const {
  std::unique_lock lock(mutex_);
  return heard_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return requests_.size() >= count; });
}

void LoopbackGameServer::setLogger(std::function<void(const std::string&)> logger) {
  std::lock_guard lock(mutex_);
  logger_ = std::move(logger);
}

// Brings ids to one form, so that 42 and "42" find the same account or game. Null, fractions,
// booleans and the rest give an empty text, which callers take as no id.
std::string LoopbackGameServer::idText(const json& id) {
  if (id.is_string()) return id.get<std::string>();
  if (id.is_number_integer()) return std::to_string(id.get<int64_t>());
  return {};
}

// The request is recorded before anything can go wrong with it, then a waiting fault is taken, and
// without one answer() does the work. A fault goes ahead of the check of the body, so even a
// broken body meets it.
LoopbackHttpServer::Reply LoopbackGameServer::handle(const std::string& service, const LoopbackHttpServer::Seen& seen) {
  Request request;
  request.service = service;
  request.raw = seen.body;
  // With exceptions off, a body that is no JSON comes back as a discarded value. It becomes null
  // on the next line, while raw keeps the text as it was sent.
  request.body = json::parse(seen.body, nullptr, false);
  if (request.body.is_discarded()) request.body = json();
  request.headers = seen.headers;

  std::optional<Fault> fault;
  std::function<void(const std::string&)> logger;
  {
    // Recording, journalling and taking the fault share one lock, so requests that arrive together
    // keep the same order in the list and the journal, and no queued fault is taken twice.
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    journal(service, seen.body);
    fault = takeFault(service);
    logger = logger_;
  }
  heard_.notify_all();

  LoopbackHttpServer::Reply reply;
  if (fault) {
    reply = faultReply(*fault);
  } else if (!request.body.is_object()) {
    reply = LoopbackHttpServer::Reply::json(R"({"status": {"success": false, "object": null}})", 400);
  } else {
    // Locked again for the whole answer, because answer() and its helpers read and change the
    // games, accounts and messages without locking themselves.
    std::lock_guard lock(mutex_);
    try {
      reply = LoopbackHttpServer::Reply::json(answer(service, request.body).dump());
    } catch (const json::exception&) {
      // A value of the wrong type somewhere in the request.
      reply = LoopbackHttpServer::Reply::json(R"({"status": {"success": false, "object": null}})", 400);
    }
  }
  // The logger was copied under the lock and is called outside it, so it may itself call methods
  // that take the lock.
  if (logger)
    logger(fmt::format("{} {} bytes -> {}", service, seen.body.size(), fault ? "fault" : std::to_string(reply.status)));
  return reply;
}

namespace {

// A time given as an ISO text or as ms since the epoch.
std::optional<int64_t> readTime(platform::FixtureSection& section, std::string_view key) {
  const json& value = section.value(key);
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_string()) {
    if (auto when = tarnquill::parse8601(value.get<std::string>())) return when;
  }
  section.fail(key, "must be an ISO 8601 date or ms since the epoch");
  return std::nullopt;
}

// "#RRGGBB" or "#RRGGBBAA" as 0xRRGGBBAA.
std::optional<uint32_t> readColour(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  uint32_t value = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    // tolower needs a value in the range of unsigned char; a plain char may be negative.
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    const auto digit = std::string_view("0123456789abcdef").find(c);
    if (digit == std::string_view::npos) return std::nullopt;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  // Six digits get full opacity: "#808080" reads as 0x808080, is shifted by 8 bits and becomes
  // 0x808080ff. Eight digits already hold the alpha.
  return text.size() == 7 ? value << 8 | 0xff : value;
}

}  // namespace

// Works in two passes: the whole fixture is first read into local lists, with faults gathered in
// error, and applied only if there were none. A bad fixture therefore changes nothing. Returns the
// error text, empty on success. What the server already holds is kept and added to.
std::string LoopbackGameServer::loadFixture(const json& fixture, const std::filesystem::path& folder) {
  std::string error;
  platform::FixtureSection root(fixture, "", error, "server fixture");
  root.only({"serverTime", "accounts", "games", "messages", "unprocessedTo", "files", "faults"});

  std::optional<int64_t> serverTime;
  // The system clock is the default, for a fixture with no serverTime as well as for "system".
  bool systemTime = true;
  if (root.has("serverTime") && root.value("serverTime") != "system") {
    serverTime = readTime(root, "serverTime");
    systemTime = false;
  }

  struct Account {
    std::string id;
    json record;
    std::optional<int64_t> giftStart;
    int64_t giftCycle = 0;
    // Tells a dailyGift without a start from no dailyGift at all; the first still has its cycle
    // number stored.
    bool gift = false;
  };
  std::vector<Account> accounts;
  for (platform::FixtureSection entry : root.list("accounts")) {
    entry.only({"id", "record", "dailyGift"});
    Account account;
    if (!entry.has("id")) entry.fail("id", "is missing");
    entry.digits("id", account.id);
    platform::FixtureSection record = entry.object("record");
    account.record = record.json();
    if (entry.has("dailyGift")) {
      platform::FixtureSection gift = entry.object("dailyGift");
      gift.only({"start", "cycle"});
      account.gift = true;
      if (gift.has("start")) account.giftStart = readTime(gift, "start");
      gift.number("cycle", account.giftCycle);
    }
    accounts.push_back(std::move(account));
  }

  // Records of games the server knows: the next full synchronisation of each adopts it.
  std::vector<std::pair<int, json>> games;
  for (platform::FixtureSection entry : root.list("games")) {
    entry.only({"id", "record"});
    int64_t id = 0;
    if (!entry.has("id")) entry.fail("id", "is missing");
    entry.number("id", id);
    // The upper bound lets the id fit an int and leaves room for setRecord() to add one. The has()
    // test avoids a second complaint about an id that is missing.
    if (entry.has("id") && (id < 1 || id > 1'000'000'000)) entry.fail("id", "must be a game id from 1");
    platform::FixtureSection record = entry.object("record");
    games.emplace_back(static_cast<int>(id), record.json());
  }

  std::vector<Message> messages;
  for (platform::FixtureSection entry : root.list("messages")) {
    entry.only({"to", "from", "type", "item"});
    Message m;
    for (const char* key : {"to", "from", "type", "item"}) {
      if (!entry.has(key)) entry.fail(key, "is missing");
    }
    entry.digits("to", m.to);
    entry.digits("from", m.from);
    int64_t type = 0, item = 0;
    entry.number("type", type);
    entry.number("item", item);
    m.type = static_cast<int>(type);
    m.item = static_cast<int>(item);
    messages.push_back(m);
  }

  std::vector<std::string> unprocessedTo;
  if (root.has("unprocessedTo")) {
    const json& ids = root.value("unprocessedTo");
    if (!ids.is_array()) root.fail("unprocessedTo", "must be a list of account ids");
    // A value that is no list was reported just above, so an empty list takes its place here and
    // the loop does nothing.
    for (const json& id : ids.is_array() ? ids : json::array()) {
      const std::string text = idText(id);
      // Ids may be texts or whole numbers, as idText() takes both. A negative number fails on its
      // minus sign.
      if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        root.fail("unprocessedTo", "must hold account ids of digits");
        break;
      }
      unprocessedTo.push_back(text);
    }
  }

  std::vector<std::pair<std::string, std::string>> files;
  for (platform::FixtureSection entry : root.list("files")) {
    entry.only({"path", "text", "base64", "file", "png"});
    std::string path;
    entry.text("path", path);
    if (path.empty() || path[0] != '/') entry.fail("path", "must be a path from \"/\"");
    int kinds = 0;
    // Counts the content keys present; exactly one must be given, so the blocks below can't
    // overwrite each other's bytes in a valid fixture.
    for (const char* key : {"text", "base64", "file", "png"}) kinds += entry.has(key) ? 1 : 0;
    if (kinds != 1) entry.fail("path", "needs one of text, base64, file or png");
    std::string bytes;
    if (entry.has("text")) entry.text("text", bytes);
    if (entry.has("base64")) {
      std::string text;
      entry.text("base64", text);
      if (auto decoded = decodeBase64(text)) {
        bytes = *decoded;
      } else {
        entry.fail("base64", "is no Base64 text");
      }
    }
    if (entry.has("file")) {
      std::string name;
      entry.text("file", name);
      // Only files beside the fixture (or below it).
      const std::filesystem::path relative(name);
      // Compares whole parts of the path: "pics/a.png" and "a..b.png" pass, "../a.png" and
      // "pics/../a.png" don't. The bytes are read only when this holds.
      const bool inside = !relative.empty() && relative.is_relative() &&
                          std::none_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; });
      std::ifstream in(folder / relative, std::ios::binary);
      if (!inside) {
        entry.fail("file", "must name a file beside the fixture");
      } else if (!in) {
        entry.fail("file", fmt::format("cannot be read ({})", (folder / relative).string()));
      } else {
        std::ostringstream text;
        text << in.rdbuf();
        bytes = text.str();
      }
    }
    if (entry.has("png")) {
      platform::FixtureSection png = entry.object("png");
      png.only({"width", "height", "color"});
      // A png section with no keys makes a grey picture of one pixel.
      int64_t width = 1, height = 1;
      std::string colour = "#808080";
      png.number("width", width);
      png.number("height", height);
      png.text("color", colour);
      const auto rgba = readColour(colour);
      if (!rgba) png.fail("color", "must be #RRGGBB or #RRGGBBAA");
      if (width < 1 || height < 1 || width > 4096 || height > 4096) png.fail("width", "and height must be 1 to 4096");
      // The checks above must come first: rgba holds no value for a bad colour, and the sizes are
      // narrowed to int.
      if (png.ok()) bytes = solidPng(static_cast<int>(width), static_cast<int>(height), *rgba);
    }
    files.emplace_back(path, std::move(bytes));
  }

  struct Seeded {
    std::string key;
    Fault fault;
    int64_t times = 0;  // 0: every request
  };
  std::vector<Seeded> faults;
  for (platform::FixtureSection entry : root.list("faults")) {
    entry.only({"service", "path", "fault", "status", "body", "times"});
    Seeded seeded;
    // Equal means that both keys are there or neither is, and both cases are wrong.
    if (entry.has("service") == entry.has("path"))
      entry.fail("service", "or path: one of them names what meets the fault");
    std::string service, path, kind;
    entry.text("service", service);
    entry.text("path", path);
    // A misspelt service would otherwise give a fault that no request ever meets.
    if (!service.empty() && std::find(services().begin(), services().end(), service) == services().end()) {
      entry.fail("service", fmt::format("names no service (\"{}\")", service));
    }
    // Services and file paths share the fault maps; the same text is later looked up by handle()
    // or handleFile().
    seeded.key = service.empty() ? path : service;
    if (!entry.has("fault")) entry.fail("fault", "is missing");
    entry.choice("fault", kind, {"httpError", "stall", "cut", "junk", "reply", "refuse"});
    int64_t status = 500;
    entry.number("status", status);
    // A status is refused with other kinds of fault and outside 400 to 599. Left out, it stays
    // 500.
    if (entry.has("status") && (kind != "httpError" || status < 400 || status > 599)) {
      entry.fail("status", "is an HTTP error status (400 to 599) of \"httpError\"");
    }
    std::string body;
    entry.text("body", body);
    // Wrong in both directions: "reply" without a body, and a body with another kind, such as
    // "stall".
    if (entry.has("body") != (kind == "reply")) entry.fail("body", "goes with \"reply\", and only there");
    entry.number("times", seeded.times);
    // A written 0 is refused, so the 0 that stands for every request can come only from leaving
    // times out.
    if (entry.has("times") && seeded.times < 1) entry.fail("times", "must be 1 or more");
    if (kind == "httpError") seeded.fault = Fault::httpError(static_cast<int>(status));
    if (kind == "stall") seeded.fault = Fault::stall();
    if (kind == "cut") seeded.fault = Fault::cut();
    if (kind == "junk") seeded.fault = Fault::junk();
    if (kind == "reply") seeded.fault = Fault::reply(body);
    if (kind == "refuse") seeded.fault = Fault::refuse();
    faults.push_back(seeded);
  }
  if (!error.empty()) return error;

  // From here on the setters do the work, and each takes the lock for itself, so this method must
  // not hold it.
  if (systemTime) {
    useSystemTime();
  } else {
    setServerTime(serverTime);
  }
  // Accounts take their ids from the counter before the games are set. A games entry that names
  // one of those ids replaces that account's record, and the account still leads to it.
  for (const Account& account : accounts) {
    const int game = addAccount(account.id, account.record);
    if (account.gift) setDailyGift(game, account.giftStart, static_cast<int>(account.giftCycle));
  }
  for (auto& [id, record] : games) setRecord(id, std::move(record));
  for (const Message& m : messages) addMessage(m.to, m.from, m.type, m.item);
  for (const std::string& account : unprocessedTo) setUnprocessedTo(account);
  for (auto& [path, bytes] : files) serveFile(path, std::move(bytes));
  for (const Seeded& seeded : faults) {
    if (seeded.times > 0) {
      failNext(seeded.key, seeded.fault, static_cast<int>(seeded.times));
    } else {
      failAlways(seeded.key, seeded.fault);
    }
  }
  return {};
}

// The caller holds the lock. Queued faults go first, then the standing one: with failAlways() an
// HTTP error and failNext() one stall, the first request stalls and the later ones get the error.
std::optional<LoopbackGameServer::Fault> LoopbackGameServer::takeFault(const std::string& key) {
  if (auto it = nextFaults_.find(key); it != nextFaults_.end() && !it->second.empty()) {
    Fault fault = it->second.front();
    it->second.pop_front();
    return fault;
  }
  if (auto always = alwaysFaults_.find(key); always != alwaysFaults_.end()) return always->second;
  return std::nullopt;
}

LoopbackHttpServer::Reply LoopbackGameServer::faultReply(const Fault& fault) {
  switch (fault.kind) {
    case Fault::Kind::HttpError:
      return LoopbackHttpServer::Reply::error(fault.status);
    case Fault::Kind::Stall:
      return LoopbackHttpServer::Reply::stall();
    case Fault::Kind::Cut:
      return LoopbackHttpServer::Reply::cutOff(fault.body);
    case Fault::Kind::Junk:
      return LoopbackHttpServer::Reply::junk();
    case Fault::Kind::Reply:
      // Leaves the switch for the return below it, which sends the fault's own body as JSON.
      break;
  }
  return LoopbackHttpServer::Reply::json(fault.body);
}

// Writes one JSON object per line; does nothing when no journal is open. The caller holds the
// lock, which keeps lines from mixing. A body that is no JSON goes in as plain text, and an empty
// one leaves args empty.
void LoopbackGameServer::journal(const std::string& call, const std::string& body) {
  if (!journal_.is_open()) return;
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["service"] = "server";
  line["call"] = call;
  line["args"] = nlohmann::ordered_json::array();
  if (!body.empty()) {
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(body, nullptr, false);
    if (parsed.is_discarded()) {
      line["args"].push_back(body);
    } else {
      line["args"].push_back(std::move(parsed));
    }
  }
  // The replace handler matters for raw bodies: bytes that aren't valid UTF-8 would otherwise make
  // dump() throw.
  journal_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  // Flushed per line, so that a reader of the file sees the request while the server is still
  // running.
  journal_.flush();
}

// Appends to an existing file and drops the journal used before. After a false return nothing is
// journalled.
bool LoopbackGameServer::setJournal(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  journal_ = std::ofstream(file, std::ios::app | std::ios::binary);
  return journal_.is_open();
}

// An empty content type is worked out from the extension, whose case counts: ".png" gives
// image/png, ".PNG" the general type. The reply is built once, and the route keeps a copy to send
// for each request.
void LoopbackGameServer::serveFile(const std::string& path, std::string bytes, std::string contentType) {
  if (contentType.empty()) {
    const std::string extension = std::filesystem::path(path).extension().string();
    contentType = extension == ".png"                           ? "image/png"
                  : extension == ".jpg" || extension == ".jpeg" ? "image/jpeg"
                  : extension == ".json"                        ? "application/json"
                  : extension == ".txt" || extension == ".html" ? "text/plain"
                                                                : "application/octet-stream";
  }
  const LoopbackHttpServer::Reply file = LoopbackHttpServer::Reply::bytes(std::move(bytes), std::move(contentType));
  http_.route("GET", path,
              [this, path, file](const LoopbackHttpServer::Seen& seen) { return handleFile(path, file, seen); });
}

// The same steps as handle(), with nothing to work out. The request is recorded as "GET /a.png",
// while its faults are looked up as "/a.png".
LoopbackHttpServer::Reply LoopbackGameServer::handleFile(const std::string& path, const LoopbackHttpServer::Reply& file,
                                                         const LoopbackHttpServer::Seen& seen) {
  Request request;
  request.service = "GET " + path;
  request.raw = seen.body;
  request.headers = seen.headers;
  std::optional<Fault> fault;
  std::function<void(const std::string&)> logger;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    journal(request.service, seen.body);
    fault = takeFault(path);
    logger = logger_;
  }
  heard_.notify_all();
  if (logger) logger(fmt::format("GET {} -> {}", path, fault ? "fault" : "200"));
  return fault ? faultReply(*fault) : file;
}

// The caller holds the lock. The system clock goes ahead of a set time; with neither, server_time
// is left out.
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

// Still has the server time, and handle() sends it with the same HTTP status as a success: the
// refusal shows in the success field.
json LoopbackGameServer::refusal() const {
  json reply = envelope(nullptr);
  reply["status"]["success"] = false;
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
  // Written last, so the server's id replaces one that a record set by a test may hold. An unknown
  // game gives an object with just the id.
  object["id"] = gameId;
  return object;
}

// Tries metadata.game_id first, then the game's own id, and accepts only games the server has.
// With 99 unknown and 5 known, metadata 99 and game id 5 give 5. Text that is no number or too
// large for an int counts as no match.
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

// Replaces the record whole, without merging, and lifts the pin; gift data of the game stays.
// Without an id a new one is handed out. The record's account, if it has one, now leads to this
// game.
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

// The pointer leads into games_, so it is good only while the caller holds the lock.
const LoopbackGameServer::Game* LoopbackGameServer::accountGame(const json& accountId) const {
  auto it = accounts_.find(idText(accountId));
  if (it == accounts_.end()) return nullptr;
  auto game = games_.find(it->second);
  return game == games_.end() ? nullptr : &game->second;
}

// Runs under the lock taken by handle(). A present field of the wrong type makes value() throw,
// which handle() turns into a 400; a missing field takes the default given.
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
    // Pays no heed to a pin: the changes become the record at once. A game the server doesn't know
    // gets a new id, which the phone learns from the reply.
    const int stored = storeRecord(id, game);
    return envelope({{"id", stored}});
  }
  if (service == "get_friends_progress") {
    json list = json::array();
    for (const auto& friendEntry : body.value("friends_progress", json::array())) {
      if (!friendEntry.is_object()) continue;
      const json account = friendEntry.value("account_id", json());
      // Friends without a game here are left out of the list rather than listed with zeros.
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
        // The default of -1 keeps a card without an id from matching experiment 0, which is also
        // what a request without an experiment asks for. Levels below work the same way.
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
      // Reading doesn't mark anything, so a message is sent again on each call until it is
      // accepted.
      if (m.to == account && !m.processed) {
        list.push_back({{"id", m.id}, {"type", m.type}, {"item", m.item}, {"account_id_from", m.from}});
      }
    }
    return envelope({{"messages", list}});
  }
  if (service == "send_account_messages") {
    const json sender = body.value("account_id", json());
    const json entries = body.value("messages", json::array());
    // Mail goes out only in the name of the account that sends it.
    for (const auto& entry : entries) {
      if (entry.is_object() &&
          (idText(sender).empty() || idText(entry.value("account_id_from", json())) != idText(sender))) {
        return refusal();
      }
    }
    json list = json::array();
    for (const auto& entry : entries) {
      if (!entry.is_object()) continue;
      Message m;
      m.id = nextMessageId_++;
      m.type = entry.value("type", 0);
      m.item = entry.value("item", 0);
      m.to = idText(entry.value("account_id", json()));
      m.from = idText(sender);
      const bool processed = unprocessedTo_.count(m.to) == 0;
      if (processed) messages_.push_back(m);
      // The account id goes back in the form it came in, number or text, while the stored message
      // keeps the text. The message gets an id even when it wasn't stored.
      list.push_back({{"id", m.id},
                      {"account_id", entry.value("account_id", json())},
                      {"type", m.type},
                      {"item", m.item},
                      {"processed_status", processed}});
    }
    return envelope({{"messages", list}});
  }
  if (service == "accept_account_messages") {
    const std::string account = idText(body.value("account_id", json()));
    const json ids = body.value("message_ids", json::array());
    // Only the receiver accepts a message.
    for (const auto& id : ids) {
      for (const auto& m : messages_) {
        if (id.is_number_integer() && m.id == id.get<int>() && m.to != account) return refusal();
      }
    }
    json processed = json::array();
    for (const auto& id : ids) {
      for (auto& m : messages_) {
        // The processed test makes repeats harmless: ids 4 and 4 report 4 once, and accepting it
        // again later reports nothing.
        if (id.is_number_integer() && m.id == id.get<int>() && !m.processed) {
          m.processed = true;
          processed.push_back(m.id);
        }
      }
    }
    return envelope({{"processed_messages_id", processed}});
  }
  if (service == "update_daily_gift") {
    // This service names its game at the top of the body, so the id is wrapped as a game object
    // for gameIdOf() to find. An unknown game changes nothing and still gets a success.
    const json game = json{{"id", body.value("game_id", json())}};
    if (std::optional<int> id = gameIdOf(body, game)) {
      Game& stored = games_[*id];
      stored.giftCycle = body.value("cycle_number", 0);
      // A missing start keeps the old one, but a text that doesn't parse clears it, and the gift
      // fields then vanish from replies.
      if (auto start = body.find("start_gift_cycle_time"); start != body.end() && start->is_string()) {
        stored.giftStart = tarnquill::parse8601(start->get<std::string>());
      }
    }
    return envelope(json::object());
  }
  return envelope(json::object());
}

}  // namespace pelloria::test
