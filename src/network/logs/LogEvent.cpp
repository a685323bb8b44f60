// One change-log event.
#include "network/logs/LogEvent.h"

#include "platform/time/Clock.h"
#include "tarnquill/utils/DateUtils.h"

namespace pelloria {

// Fixes the date as text when the event is built, so encode() gives the passed time or the moment
// of construction, however late it is called.
LogEvent::LogEvent(int item, int itemsDelta, int peanutsDelta, std::string reason, std::optional<int64_t> timeStamp,
                   std::string description)
    : datetime_(tarnquill::to8601(timeStamp ? *timeStamp : platform::Clock::wallMillis())),
      item_(item),
      itemDelta_(itemsDelta),
      peanutsDelta_(peanutsDelta),
      reason_(std::move(reason)),
      description_(std::move(description)) {}

// ordered_json keeps the order of insertion, so the fields go out in the order they are set here.
nlohmann::ordered_json LogEvent::encode() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["datetime"] = datetime_;
  out["item"] = item_;
  out["item_delta"] = itemDelta_;
  out["peanuts_delta"] = peanutsDelta_;
  out["reason"] = reason_;
  out["description"] = description_;
  return out;
}

}  // namespace pelloria
