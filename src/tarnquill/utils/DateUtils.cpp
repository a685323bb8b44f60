// The wire date text and the ISO 8601 reader.
#include "tarnquill/utils/DateUtils.h"

#include <fmt/format.h>

#include "platform/time/Iso8601.h"

namespace tarnquill {
namespace {

// Writes an epoch time in milliseconds as UTC date text, and passes date reading on to the
// platform. to8601 first splits the instant into whole days and a rest within the day, then
// civilFromDays turns the day number into year, month and day.
struct Civil {
  int64_t year;
  unsigned month;
  unsigned day;
};

// The inverse of daysFromCivil (H. Hinnant's algorithm).
Civil civilFromDays(int64_t z) {
  // Moves day zero to 0000-03-01, so that a leap day falls at the end of the counted year.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // Counted years start in March, so January and February belong to the next calendar year.
  return {y + (m <= 2), m, d};
}

// Rounds down where plain division rounds toward zero. For -1 ms this gives day -1 and 86399999 ms
// of the day, which is 1969-12-31T23:59:59.999.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) { return platform::daysFromCivil(y, m, d); }

std::string to8601(int64_t epochMillis) {
  const int64_t days = floorDiv(epochMillis, 86400000);
  const int64_t msOfDay = epochMillis - days * 86400000;
  const Civil c = civilFromDays(days);
  const int64_t h = msOfDay / 3600000;
  const int64_t mi = msOfDay / 60000 % 60;
  const int64_t s = msOfDay / 1000 % 60;
  const int64_t ms = msOfDay % 1000;
  return fmt::format("{}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}+00:00", c.year, c.month, c.day, h, mi, s, ms);
}

std::optional<int64_t> parse8601(std::string_view text) { return platform::parse8601(text); }

}  // namespace tarnquill
