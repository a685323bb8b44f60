// One change log.
#include "network/logs/Log.h"

#include <algorithm>

#include "platform/core/Trace.h"

namespace pelloria {

// Keeps events already encoded and numbers them by position: the event at index i has the number
// firstNumber_ + i. Removing events raises firstNumber_ by as many, so a mark taken earlier keeps
// its meaning.
Log::Log(std::string name, std::string filename) : name_(std::move(name)), filename_(std::move(filename)) {}

void Log::addLogEvent(const LogEvent& event) {
  events_.push_back(event.encode());
  if (onAppended) onAppended();
}

void Log::addLogEventByParams(int item, int itemsDelta, int peanutsDelta, std::string reason,
                              std::optional<int64_t> timeStamp, std::string description) {
  addLogEvent(LogEvent(item, itemsDelta, peanutsDelta, std::move(reason), timeStamp, std::move(description)));
}

void Log::clear() {
  firstNumber_ += events_.size();
  events_.clear();
}

nlohmann::ordered_json Log::encode() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["name"] = name_;
  out["filename"] = filename_;
  out["events"] = events_;
  return out;
}

void Log::decode(const nlohmann::json& data) {
  if (!data.is_object()) return;
  auto it = data.find("events");
  if (it == data.end() || !it->is_array()) return;
  std::vector<nlohmann::ordered_json> events;
  for (const auto& event : *it) {
    if (event.is_object()) {
      events.emplace_back(event);
    } else {
      platform::trace("change log {}: a stored event is not a record; skipped", name_);
    }
  }
  // The replaced events use up their numbers, so a mark taken before the load cannot drop loaded
  // events.
  firstNumber_ += events_.size();
  events_ = std::move(events);
}

void Log::clearUpTo(uint64_t mark) {
  if (mark <= firstNumber_) return;
  // With events 10 to 14 and a mark of 13, n is 3: events 10 to 12 go and firstNumber_ becomes 13.
  // The minimum keeps a mark past the end from erasing beyond the list.
  const uint64_t n = std::min<uint64_t>(mark - firstNumber_, events_.size());
  events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(n));
  firstNumber_ += n;
}

}  // namespace pelloria
