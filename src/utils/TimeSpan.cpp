// A duration and its parts.
#include "utils/TimeSpan.h"

#include <algorithm>
#include <cmath>

namespace pelloria {

namespace {
// A whole number cut toward zero (held at 64 bits: spans of centuries stay exact).
int64_t cut(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int64_t>(std::clamp(std::trunc(v), -9.2e18, 9.2e18));
}
}  // namespace

TimeSpan::TimeSpan(double milliseconds) : totalMilliseconds_(std::floor(milliseconds)) {}

int TimeSpan::days() const { return static_cast<int>(cut(totalMilliseconds_ / MILLISECONDS_IN_DAY)); }

int TimeSpan::hours() const { return static_cast<int>(cut(totalMilliseconds_ / MILLISECONDS_IN_HOUR) % 24); }

int TimeSpan::minutes() const { return static_cast<int>(cut(totalMilliseconds_ / MILLISECONDS_IN_MINUTE) % 60); }

int TimeSpan::seconds() const { return static_cast<int>(cut(totalMilliseconds_ / MILLISECONDS_IN_SECOND) % 60); }

int TimeSpan::milliseconds() const { return static_cast<int>(cut(std::fmod(totalMilliseconds_, 1000.0))); }

}  // namespace pelloria
