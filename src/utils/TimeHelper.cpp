// Minutes-and-seconds texts.
#include "utils/TimeHelper.h"

#include <fmt/format.h>

namespace pelloria {

// Splits milliseconds by integer division, dropping the rest: 125999 gives 2 minutes and 125 - 120
// = 5 seconds, and an hour shows as "60:00".
int64_t TimeHelper::getMinutes(int64_t milliseconds) { return milliseconds / 60000; }

int64_t TimeHelper::getSeconds(int64_t milliseconds) { return milliseconds / 1000 - getMinutes(milliseconds) * 60; }

std::string TimeHelper::toString(int64_t milliseconds) {
  if (milliseconds < 0) milliseconds = 0;
  return fmt::format("{:02}:{:02}", getMinutes(milliseconds), getSeconds(milliseconds));
}

}  // namespace pelloria
