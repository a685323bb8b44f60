// A duration in milliseconds and its day, hour, minute and second parts.
#pragma once

#include <cstdint>

namespace pelloria {

class TimeSpan {
 public:
  static constexpr double MILLISECONDS_IN_DAY = 86400000;
  static constexpr double MILLISECONDS_IN_HOUR = 3600000;
  static constexpr double MILLISECONDS_IN_MINUTE = 60000;
  static constexpr double MILLISECONDS_IN_SECOND = 1000;

  // Keeps the milliseconds rounded down.
  explicit TimeSpan(double milliseconds = 0);

  // Dates are milliseconds since the Unix epoch.
  static TimeSpan fromDates(int64_t start, int64_t end) { return TimeSpan(static_cast<double>(end - start)); }
  static TimeSpan fromMilliseconds(double ms) { return TimeSpan(ms); }
  static TimeSpan fromSeconds(double s) { return TimeSpan(s * MILLISECONDS_IN_SECOND); }
  static TimeSpan fromMinutes(double m) { return TimeSpan(m * MILLISECONDS_IN_MINUTE); }
  static TimeSpan fromHours(double h) { return TimeSpan(h * MILLISECONDS_IN_HOUR); }
  static TimeSpan fromDays(double d) { return TimeSpan(d * MILLISECONDS_IN_DAY); }

  // The parts, each cut toward zero (a negative span gives negative parts).
  int days() const;
  int hours() const;
  int minutes() const;
  int seconds() const;
  int milliseconds() const;

  double totalDays() const { return totalMilliseconds_ / MILLISECONDS_IN_DAY; }
  double totalHours() const { return totalMilliseconds_ / MILLISECONDS_IN_HOUR; }
  double totalMinutes() const { return totalMilliseconds_ / MILLISECONDS_IN_MINUTE; }
  double totalSeconds() const { return totalMilliseconds_ / MILLISECONDS_IN_SECOND; }
  double totalMilliseconds() const { return totalMilliseconds_; }
  // Stores the value as it is, not rounded down.
  void setTotalMilliseconds(double ms) { totalMilliseconds_ = ms; }

  // The date that many milliseconds after the given one.
  int64_t add(int64_t date) const { return date + static_cast<int64_t>(totalMilliseconds_); }

 private:
  double totalMilliseconds_;
};

}  // namespace pelloria
