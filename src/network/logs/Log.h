// One change log: its name, its file name and its events in the order they were appended.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "network/logs/LogEvent.h"

namespace pelloria {

class Log {
 public:
  Log(std::string name, std::string filename);
  virtual ~Log() = default;
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void addLogEvent(const LogEvent& event);
  void addLogEventByParams(int item, int itemsDelta, int peanutsDelta, std::string reason = LogReasons::NONE,
                           std::optional<int64_t> timeStamp = std::nullopt,
                           std::string description = LogEvent::DEFAULT_DESCRIPTION);
  // Empties the event list.
  void clear();

  const std::string& name() const { return name_; }
  const std::string& filename() const { return filename_; }
  const std::vector<nlohmann::ordered_json>& encodedEvents() const { return events_; }
  // {name, filename, events}.
  nlohmann::ordered_json encode() const;
  // Takes a stored entry's events as its own; an entry without an event list changes nothing.
  void decode(const nlohmann::json& data);

  // Events are numbered as appended; the number past the last one marks "everything so far".
  uint64_t endMark() const { return firstNumber_ + events_.size(); }
  // Drops the events numbered below the mark (those already gone stay gone).
  void clearUpTo(uint64_t mark);

  // Called after each append (the manager writes its store).
  std::function<void()> onAppended;

 private:
  std::string name_;
  std::string filename_;
  std::vector<nlohmann::ordered_json> events_;
  uint64_t firstNumber_ = 0;
};

}  // namespace pelloria
