// The daily-gift cycle on the server: the record's gift day and, while a game id is known, the
// game id and the cycle's start. The reply is not read.
#pragma once

#include <cstdint>
#include <optional>

#include "network/commands/GenericCommand.h"

namespace pelloria {

class SaveDailyGiftCommand : public GenericCommand {
 public:
  static constexpr const char* SERVICE = "update_daily_gift";

  // startTime: the cycle's start (ms since the epoch), none when none is known.
  explicit SaveDailyGiftCommand(std::optional<int64_t> startTime) : GenericCommand(SERVICE), startTime_(startTime) {}

 protected:
  // cycle_number; with a game id also game_id and start_gift_cycle_time (when known).
  void setParams(nlohmann::ordered_json& params) override;
  void onDecodedResponse(const nlohmann::json& data) override;

 private:
  std::optional<int64_t> startTime_;
};

}  // namespace pelloria
