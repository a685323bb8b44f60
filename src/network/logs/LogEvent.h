// One change-log event: what changed in cheese, lives, boosters or upgrades, by how much, when and why.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "network/logs/LogReasons.h"

namespace pelloria {

class LogEvent {
 public:
  static constexpr const char* DEFAULT_DESCRIPTION = "Something happened";

  // timeStamp: ms since the epoch; none means now on the phone's clock.
  LogEvent(int item, int itemsDelta, int peanutsDelta, std::string reason = LogReasons::NONE,
           std::optional<int64_t> timeStamp = std::nullopt, std::string description = DEFAULT_DESCRIPTION);

  // The wire date text of the moment.
  const std::string& datetime() const { return datetime_; }
  int item() const { return item_; }
  int itemDelta() const { return itemDelta_; }
  int peanutsDelta() const { return peanutsDelta_; }
  const std::string& reason() const { return reason_; }
  const std::string& description() const { return description_; }

  // {datetime, item, item_delta, peanuts_delta, reason, description}.
  nlohmann::ordered_json encode() const;

 private:
  std::string datetime_;
  int item_;
  int itemDelta_;
  int peanutsDelta_;
  std::string reason_;
  std::string description_;
};

}  // namespace pelloria
