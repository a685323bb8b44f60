// The four change logs for the game server (cheese, lives, boosters, upgrades) and their local
// store "serverLogs". Made on first use. Appended events are written right after the player's
// record that holds their change (never before it), so offline changes survive a restart and
// a kill between the two writes never leaves logs that claim more than the record.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "network/logs/AttemptsLog.h"
#include "network/logs/BoostersLog.h"
#include "network/logs/LivesLog.h"
#include "network/logs/UpgradesLog.h"
#include "tarnquill/utils/Service.h"

namespace platform {
class LocalStore;
}  // namespace platform

namespace pelloria {

class ServerLogsManager : public tarnquill::Service<ServerLogsManager> {
 public:
  static constexpr const char* STORE_NAME = "serverLogs";
  static constexpr const char* STORE_KEY = "logs";

  // The manager, made (and its store read) on first use.
  static ServerLogsManager& instance();
  static bool exists() { return Service::instance != nullptr; }
  // Forgets the manager (a test starting over); the store keeps what was written.
  static void reset();
  // Points the player's record's change logs here; the manager itself is still made on the
  // first change. Undone by reset().
  static void linkToRecord();

  ~ServerLogsManager();

  AttemptsLog& cheeseLog() { return cheeseLog_; }
  LivesLog& livesLog() { return livesLog_; }
  BoostersLog& boostersLog() { return boostersLog_; }
  UpgradesLog& upgradesLog() { return upgradesLog_; }
  // By name ("Attempts", "Lives", "Boosters", "Upgrades"); none for any other.
  Log* getLog(std::string_view logName);

  // The four encoded logs, as the full synchronisation sends them.
  nlohmann::ordered_json encodedLogs() const;
  // Reads the store (each entry goes to the log of its name; other names are skipped).
  void load();
  // Writes the four logs to the store and flushes it.
  void save();
  // Saves when events were appended since the last save (the record has just been written).
  void writePending();
  // Empties every log and saves.
  void clear();

  // What the logs hold now, so that a synchronisation can later drop exactly what it carried.
  using Mark = std::array<uint64_t, 4>;
  Mark mark() const;
  // Drops the events that existed at the mark (events appended since stay) and saves.
  void clearUpTo(const Mark& mark);

 private:
  ServerLogsManager();
  std::array<Log*, 4> logs();
  std::array<const Log*, 4> logs() const;

  // The manager made on first use.
  static inline std::unique_ptr<ServerLogsManager> owned_;

  std::shared_ptr<platform::LocalStore> store_;
  AttemptsLog cheeseLog_;
  LivesLog livesLog_;
  BoostersLog boostersLog_;
  UpgradesLog upgradesLog_;
  bool loading_ = false;
  bool pending_ = false;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
