// General utilities: the wire date text, the ISO 8601 reader and the list helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "tarnquill/utils/ArrayUtils.h"
#include "tarnquill/utils/DateUtils.h"
#include "tarnquill/utils/ObjectCopier.h"
#include "tarnquill/utils/RandomHelper.h"

using namespace tarnquill;

namespace {
// Builds milliseconds since 1970 step by step: days to hours, hours to minutes, minutes times
// 60000, then seconds and milliseconds on top. 00:01:02.003 on the first day gives 60000 + 2000 +
// 3 = 62003.
int64_t utc(int y, unsigned mo, unsigned d, int h, int mi, int s, int ms) {
  return ((daysFromCivil(y, mo, d) * 24 + h) * 60 + mi) * 60000LL + s * 1000LL + ms;
}
}  // namespace

// The fraction is padded to three digits, so 7 ms is .007 and 50 ms is .050; without the zeros
// they would read back as 700 and 500 ms.
TEST(WireDate, WritesUtcWithMillisecondsAndOffset) {
  struct Row {
    int64_t when;
    const char* text;
  };
  const Row rows[] = {
      {utc(2014, 3, 7, 9, 5, 3, 7), "2014-03-07T09:05:03.007+00:00"},
      {utc(2014, 3, 7, 9, 5, 3, 5), "2014-03-07T09:05:03.005+00:00"},
      {utc(2014, 3, 7, 9, 5, 3, 50), "2014-03-07T09:05:03.050+00:00"},
      {utc(2014, 3, 7, 9, 5, 3, 500), "2014-03-07T09:05:03.500+00:00"},
      // 23:30 on 31 December at UTC+2 is 21:30 UTC the same day.
      {utc(2026, 12, 31, 23, 30, 0, 0) - 2 * 3600000LL, "2026-12-31T21:30:00.000+00:00"},
      {0, "1970-01-01T00:00:00.000+00:00"},
      {utc(2000, 2, 29, 23, 59, 59, 999), "2000-02-29T23:59:59.999+00:00"},
  };
  for (const auto& r : rows) EXPECT_EQ(to8601(r.when), r.text);
}

// An offset is subtracted to reach UTC: 11:05 at +02:00 and 04:05 at -0500 are both 09:05. Digits
// past the third are dropped, so .0071234 counts as 7 ms. A text without an offset is read as UTC,
// and one without a fraction has 0 ms, hence base - 7. A bare date means midnight.
TEST(WireDate, ReadsIso8601) {
  struct Row {
    const char* text;
    std::optional<int64_t> when;
  };
  const int64_t base = utc(2014, 3, 7, 9, 5, 3, 7);
  const Row rows[] = {
      {"2014-03-07T09:05:03.007+00:00", base},
      {"2014-03-07T09:05:03.007Z", base},
      {"2014-03-07T11:05:03.007+02:00", base},
      {"2014-03-07T04:05:03.007-0500", base},
      {"2014-03-07T09:05:03.0071234Z", base},
      {"2014-03-07T09:05:03", base - 7},
      {"2014-03-07", utc(2014, 3, 7, 0, 0, 0, 0)},
      {"2014-13-07T09:05:03Z", std::nullopt},
      {"yesterday", std::nullopt},
      {"", std::nullopt},
      {"2014-03-07T09:05:03.007+00:00 trailing", std::nullopt},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    // Both sides are optionals, so a refused text must compare equal to an empty one, and time 0
    // would not pass for a refusal.
    EXPECT_EQ(parse8601(r.text), r.when);
  }
  EXPECT_EQ(parse8601(to8601(base)), base);
}

TEST(ArrayUtils, RemoveAndRandom) {
  std::vector<int> v{1, 2, 1, 3};
  EXPECT_TRUE(ArrayUtils::removeFromVector(&v, 1));
  EXPECT_EQ(v, (std::vector<int>{2, 1, 3}));  // only the first of two equal elements
  EXPECT_FALSE(ArrayUtils::removeFromVector(&v, 9));
  EXPECT_FALSE(ArrayUtils::removeFromVector<int>(nullptr, 1));
  ArrayUtils::removeAllFromVector(&v);
  EXPECT_TRUE(v.empty());
  EXPECT_FALSE(ArrayUtils::getRandomValueFromArray(&v).has_value());

  // A fixed seed makes a run repeatable, but the checks do not depend on which elements it draws.
  platform::RandomStream r(42);
  std::vector<int> w{10, 20, 30};
  auto kept = ArrayUtils::getRandomValueFromArray(&w, false, r);
  ASSERT_TRUE(kept);
  EXPECT_EQ(w.size(), 3u);
  auto taken = ArrayUtils::getRandomValueFromArray(&w, true, r);
  ASSERT_TRUE(taken);
  EXPECT_EQ(w.size(), 2u);
  // The three values differ, so a count of 0 shows that the element returned is the very one
  // removed.
  EXPECT_EQ(std::count(w.begin(), w.end(), *taken), 0);

  const std::vector<int> orig{1, 2, 3, 4, 5};
  auto shuffled = ArrayUtils::randomizeArray(orig, r);
  EXPECT_EQ(orig, (std::vector<int>{1, 2, 3, 4, 5}));
  // Sorting undoes the shuffle, so the comparison proves that no element was lost or doubled. It
  // says nothing about whether the order changed.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, orig);
}

TEST(RandomHelper, RandomBetweenStaysInHalfOpenRange) {
  platform::RandomStream r(7);
  double lo = 100, hi = -100;
  for (int i = 0; i < 10000; ++i) {
    const double v = RandomHelper::randomBetween(7, 10, r);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    ASSERT_GE(v, 7.0);
    ASSERT_LT(v, 10.0);
  }
  // The range is 3 wide, so a strip of 0.01 at either end is hit about once in 300 draws, or some
  // 33 times in 10000. Reaching both strips shows that the draws cover the whole range.
  EXPECT_LT(lo, 7.01);
  EXPECT_GT(hi, 9.99);
}

TEST(ArrayUtils, ParseNumberLists) {
  // Spaces at either end give no entries of their own. A word that is no number keeps its place as
  // NaN, so the later positions do not shift.
  auto f = ArrayUtils::parseFloatArray("  1.5 2 x ");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_DOUBLE_EQ(f[0], 1.5);
  EXPECT_DOUBLE_EQ(f[1], 2);
  EXPECT_TRUE(std::isnan(f[2]));
  auto i = ArrayUtils::parseIntArray("3 4");
  EXPECT_EQ(i, (std::vector<double>{3, 4}));
}

TEST(ObjectCopier, ShallowCopyOntoTarget) {
  nlohmann::json from = {{"a", 1}, {"b", {{"c", 2}}}};
  // The source wins where both have a key, so "a" goes from 9 to 1, while "z", missing from the
  // source, stays.
  auto to = ObjectCopier::copy(from, {{"z", 0}, {"a", 9}});
  EXPECT_EQ(to, (nlohmann::json{{"z", 0}, {"a", 1}, {"b", {{"c", 2}}}}));
  // A null source without a target still gives an empty object, not null.
  EXPECT_EQ(ObjectCopier::copy(nullptr), nlohmann::json::object());
}
