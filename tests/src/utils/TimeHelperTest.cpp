// Time texts and the parts of a span.
#include <gtest/gtest.h>

#include "utils/TimeHelper.h"
#include "utils/TimeSpan.h"
#include "utils/helpers/MathHelper.h"

using namespace pelloria;

namespace {

TEST(TimeHelper, MinutesAndSeconds) {
  struct Row {
    int64_t ms;
    const char* text;
    int64_t minutes, seconds;
  };
  // 125000 ms is 125 s, or 2 * 60 + 5. Minutes do not roll over into hours, so 6000000 ms reads
  // "100:00". Below zero the text stays at "00:00", while getSeconds cuts towards zero and gives
  // -1 for -1500.
  const Row rows[] = {
      {125000, "02:05", 2, 5},  {61000, "01:01", 1, 1},      {59999, "00:59", 0, 59}, {0, "00:00", 0, 0},
      {600000, "10:00", 10, 0}, {6000000, "100:00", 100, 0}, {999, "00:00", 0, 0},    {-1500, "00:00", 0, -1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.ms);
    EXPECT_EQ(TimeHelper::toString(r.ms), r.text);
    EXPECT_EQ(TimeHelper::getMinutes(r.ms), r.minutes);
    EXPECT_EQ(TimeHelper::getSeconds(r.ms), r.seconds);
  }
}

TEST(TimeSpan, Parts) {
  struct Row {
    const char* what;
    TimeSpan span;
    int days, hours, minutes, seconds, milliseconds;
  };
  // The sum is 90061001 ms, which makes each part exactly 1, so a part read with the wrong divisor
  // or remainder shows up.
  const double oneOfEach = 86400000.0 + 3600000 + 60000 + 1000 + 1;
  // Parts are cut towards zero: 1999.9 gives 1 s and 999 ms, and a negative span gives negative
  // parts. The century is 36525 * 86400000 ms, far beyond 32 bits, so the total needs a wider type
  // than the int parts.
  const Row rows[] = {
      {"one of each", TimeSpan(oneOfEach), 1, 1, 1, 1, 1},
      {"rounded down", TimeSpan(1999.9), 0, 0, 0, 1, 999},
      {"negative parts", TimeSpan(-oneOfEach), -1, -1, -1, -1, -1},
      {"from dates", TimeSpan::fromDates(1000, 1000 + 3 * 3600000 + 5000), 0, 3, 0, 5, 0},
      {"from days", TimeSpan::fromDays(2.5), 2, 12, 0, 0, 0},
      {"from hours", TimeSpan::fromHours(25), 1, 1, 0, 0, 0},
      {"from minutes", TimeSpan::fromMinutes(90), 0, 1, 30, 0, 0},
      {"from seconds", TimeSpan::fromSeconds(61.5), 0, 0, 1, 1, 500},
      {"a century", TimeSpan::fromDays(36525), 36525, 0, 0, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.span.days(), r.days);
    EXPECT_EQ(r.span.hours(), r.hours);
    EXPECT_EQ(r.span.minutes(), r.minutes);
    EXPECT_EQ(r.span.seconds(), r.seconds);
    EXPECT_EQ(r.span.milliseconds(), r.milliseconds);
  }
  // Totals express the whole span in one unit and do not wrap as the parts do: 36 hours are 1.5
  // days or 2160 minutes.
  TimeSpan span = TimeSpan::fromHours(36);
  EXPECT_DOUBLE_EQ(span.totalDays(), 1.5);
  EXPECT_DOUBLE_EQ(span.totalHours(), 36);
  EXPECT_DOUBLE_EQ(span.totalMinutes(), 2160);
  EXPECT_DOUBLE_EQ(span.totalSeconds(), 129600);
  span.setTotalMilliseconds(1500.75);  // the setter keeps fractions
  EXPECT_DOUBLE_EQ(span.totalMilliseconds(), 1500.75);
  // Adding a span to a time in milliseconds moves it on by 30 * 60000 = 1800000.
  EXPECT_EQ(TimeSpan::fromMinutes(30).add(1700000000000LL), 1700001800000LL);
}

TEST(MathHelper, UnitVectors) {
  struct Row {
    platform::Point from, to, unit;
  };
  // The difference is divided by its length: (3, 4) / 5 gives (0.6, 0.8). Equal points have length
  // 0 and must give (0, 0), not the NaN of a division by zero.
  const Row rows[] = {
      {{0, 0}, {3, 4}, {0.6, 0.8}},
      {{400, 1100}, {400, 600}, {0, -1}},
      {{10, 10}, {7, 6}, {-0.6, -0.8}},
      {{5, 5}, {5, 5}, {0, 0}},
  };
  for (const auto& r : rows) {
    auto u = MathHelper::calculateUnitVector(r.from, r.to);
    EXPECT_NEAR(u.x, r.unit.x, 1e-12);
    EXPECT_NEAR(u.y, r.unit.y, 1e-12);
  }
}

}  // namespace
