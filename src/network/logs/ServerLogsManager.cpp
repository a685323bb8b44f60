// The four change logs and their store.
#include "network/logs/ServerLogsManager.h"

#include "data/user/RecordLinks.h"
#include "data/user/RecordLogs.h"
#include "platform/core/Trace.h"
#include "platform/store/LocalStore.h"

namespace pelloria {
namespace {

// The record's side of the logs: each change goes to the manager, made on the first one.
class RecordLogsLink final : public RecordLogs {
 public:
  // Carries the player's changes into four logs and keeps those in a local store. A change reaches
  // its log through the link object, and the append only marks the manager as pending;
  // recordStored() then writes the logs once the record is on disk. A synchronisation takes mark()
  // with the data it sends and hands it to clearUpTo() afterwards, so later events stay.
  void cheeseEarned(int amount) override { logs().cheeseLog().cheeseEarned(amount); }
  void cheeseSpent(int amount) override { logs().cheeseLog().cheeseSpent(amount); }
  void lifeLost() override { logs().livesLog().lifeLost(); }
  void lifeReturned() override { logs().livesLog().lifeReturned(); }
  void livesBought(int amount, int cost) override { logs().livesLog().livesBought(amount, cost); }
  void lifeGifted(int amount) override { logs().livesLog().lifeGifted(amount); }
  void livesRefilledByTimer(int amount, int64_t time) override { logs().livesLog().livesRefilledByTimer(amount, time); }
  void boosterBought(const BoosterType& kind, int amount) override { logs().boostersLog().boosterBought(kind, amount); }
  void boosterUsed(int boosterId, int amount) override { logs().boostersLog().boosterUsed(boosterId, amount); }
  void boosterGifted(int boosterId, int amount) override { logs().boostersLog().boosterGifted(boosterId, amount); }
  void upgradeBought(const UpgradeType& kind) override { logs().upgradesLog().upgradeBought(kind); }
  void lifeUpgradeBought(const LifeUpgradeType& kind) override { logs().upgradesLog().lifeUpgradeBought(kind); }
  // Makes the manager if need be, so that events stored by an earlier run are emptied too.
  void clear() override { logs().clear(); }
  void recordStored() override {
    // Without a manager nothing can be pending, and storing the record should not create one.
    if (ServerLogsManager::exists()) logs().writePending();
  }

 private:
  static ServerLogsManager& logs() { return ServerLogsManager::instance(); }
};

RecordLogsLink gRecordLink;

}  // namespace

ServerLogsManager& ServerLogsManager::instance() {
  if (!Service::instance) {
    owned_.reset(new ServerLogsManager());
    // Called after construction, when the current_ member has already set Service::instance.
    owned_->load();
  }
  return *Service::instance;
}

void ServerLogsManager::reset() {
  // Only its own link is taken off. If it stayed, the next change would make a new manager.
  if (&RecordLinks::logs() == &gRecordLink) RecordLinks::setLogs(nullptr);
  owned_.reset();
}

void ServerLogsManager::linkToRecord() { RecordLinks::setLogs(&gRecordLink); }

ServerLogsManager::ServerLogsManager() {
  store_ = platform::LocalStore::getLocal(STORE_NAME);
  for (Log* log : logs()) {
    // Only notes that there is something to write; writing here could put the logs on disk ahead
    // of the record.
    log->onAppended = [this] {
      if (!loading_) pending_ = true;
    };
  }
}

ServerLogsManager::~ServerLogsManager() = default;

// This order fixes both the order of encodedLogs() and the slots of a Mark, so the const overload
// must list the logs alike.
std::array<Log*, 4> ServerLogsManager::logs() { return {&cheeseLog_, &livesLog_, &boostersLog_, &upgradesLog_}; }

std::array<const Log*, 4> ServerLogsManager::logs() const {
  return {&cheeseLog_, &livesLog_, &boostersLog_, &upgradesLog_};
}

Log* ServerLogsManager::getLog(std::string_view logName) {
  for (Log* log : logs()) {
    if (log->name() == logName) return log;
  }
  return nullptr;
}

nlohmann::ordered_json ServerLogsManager::encodedLogs() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Log* log : logs()) list.push_back(log->encode());
  return list;
}

void ServerLogsManager::load() {
  const nlohmann::json stored = store_->get(STORE_KEY);
  if (stored.is_null()) return;
  if (!stored.is_array()) {
    platform::trace("change logs: the stored value is not a list; starting empty");
    return;
  }
  loading_ = true;
  for (const auto& entry : stored) {
    if (!entry.is_object()) continue;
    auto name = entry.find("name");
    // The type is checked first because get<std::string>() throws on a name that is no string.
    Log* log = name != entry.end() && name->is_string() ? getLog(name->get<std::string>()) : nullptr;
    if (!log) {
      platform::trace("change logs: a stored log of no known name; skipped");
      continue;
    }
    // decode() replaces the log's events, so of two entries with the same name the later one with
    // an event list wins.
    log->decode(entry);
  }
  loading_ = false;
}

void ServerLogsManager::save() {
  store_->set(STORE_KEY, nlohmann::json(encodedLogs()));
  // After a failed flush pending_ keeps its value, so appended events are tried again at the next
  // writePending().
  if (store_->flush()) pending_ = false;
}

void ServerLogsManager::writePending() {
  if (pending_) save();
}

void ServerLogsManager::clear() {
  for (Log* log : logs()) log->clear();
  // Saved even when nothing is pending, since the store may still hold the old events.
  save();
}

ServerLogsManager::Mark ServerLogsManager::mark() const {
  Mark m{};
  const auto all = logs();
  for (size_t i = 0; i < all.size(); ++i) m[i] = all[i]->endMark();
  return m;
}

void ServerLogsManager::clearUpTo(const Mark& mark) {
  const auto all = logs();
  // A log with 5 events at the mark and 2 appended since keeps those 2.
  for (size_t i = 0; i < all.size(); ++i) all[i]->clearUpTo(mark[i]);
  save();
}

}  // namespace pelloria
