// Typed reads out of JSON records: strict for the rule files, lenient for stores and replies.
#include <gtest/gtest.h>

#include "data/JsonFields.h"

using namespace pelloria;
using nlohmann::json;

namespace {

// Feeds parsed JSON values to the JsonFields readers and compares what comes back. The
// single-value readers asInt() and asTime() answer with an optional, empty for a value of the
// wrong kind or out of range. The readers by key fall into two families: the rule ones throw on a
// wrong kind, while the read ones fall back to a default.
TEST(JsonFields, NumbersAsInts) {
  struct Row {
    const char* value;
    std::optional<int> read;
  };
  // Fractions are cut towards zero, so -2.9 gives -2, not -3. 2147483647 still fits an int; one
  // more gives nothing instead of wrapping round.
  const Row rows[] = {
      {"5", 5},
      {"-5", -5},
      {"2.9", 2},
      {"-2.9", -2},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"1e300", std::nullopt},
      {"\"5\"", std::nullopt},
      {"true", std::nullopt},
      {"null", std::nullopt},
  };
  for (const auto& r : rows) EXPECT_EQ(JsonFields::asInt(json::parse(r.value)), r.read) << r.value;
}

TEST(JsonFields, NumbersAsInstantsAndCountsWithinTheirRange) {
  struct Row {
    const char* value;
    std::optional<int64_t> read;
  };
  // The limit is MAX_TIME, not the width of int64_t: 8640000000000000 is accepted and one more is
  // refused, and the lowest int64_t value is refused as well.
  const Row rows[] = {
      {"1700000000000", 1700000000000},
      {"1700000000000.7", 1700000000000},
      {"-5", -5},
      {"8640000000000000", JsonFields::MAX_TIME},
      {"8640000000000001", std::nullopt},
      {"-8640000000000001", std::nullopt},
      {"1e19", std::nullopt},
      {"9.9e300", std::nullopt},
      {"-9.9e300", std::nullopt},
      {"18446744073709551615", std::nullopt},
      {"-9223372036854775808", std::nullopt},
      {"\"1700000000000\"", std::nullopt},
      {"null", std::nullopt},
  };
  for (const auto& r : rows) EXPECT_EQ(JsonFields::asTime(json::parse(r.value)), r.read) << r.value;

  const json record = json::parse(R"({"n": -4, "big": 9, "text": "4", "huge": 1e19})");
  // A readable number is pulled into the range: -4 rises to 0, and 9 drops to the upper bound 3 in
  // the next line.
  EXPECT_EQ(JsonFields::readCount(record, "n"), 0);
  EXPECT_EQ(JsonFields::readCount(record, "big", 0, 3), 3);
  EXPECT_EQ(JsonFields::readCount(record, "text", 7), 7);
  // 1e19 is too large to be read at all, so it gives the default 7 and is not clamped.
  EXPECT_EQ(JsonFields::readCount(record, "huge", 7), 7);
  EXPECT_EQ(JsonFields::readCount(record, "absent", 2), 2);
}

TEST(JsonFields, RuleFilesAreStrictStoresLenient) {
  const json record = json::parse(R"({"n": 3, "f": true, "t": "x", "z": null, "bad": [1]})");
  EXPECT_EQ(JsonFields::ruleInt(record, "n"), 3);
  EXPECT_EQ(JsonFields::ruleInt(record, "absent"), 0);
  // A null value counts as absent, so it gives 0 and does not throw.
  EXPECT_EQ(JsonFields::ruleInt(record, "z"), 0);
  EXPECT_FALSE(JsonFields::ruleBool(record, "absent"));
  EXPECT_EQ(JsonFields::ruleText(record, "absent"), std::nullopt);
  EXPECT_EQ(JsonFields::ruleReal(record, "absent"), std::nullopt);
  EXPECT_EQ(JsonFields::ruleObject(record, "absent"), nullptr);
  // A field that is present with the wrong kind throws, even though the same field left out would
  // be accepted.
  EXPECT_THROW(JsonFields::ruleInt(record, "t"), std::invalid_argument);
  EXPECT_THROW(JsonFields::ruleBool(record, "n"), std::invalid_argument);
  EXPECT_THROW(JsonFields::ruleText(record, "n"), std::invalid_argument);
  EXPECT_THROW(JsonFields::ruleObject(record, "bad"), std::invalid_argument);

  EXPECT_EQ(JsonFields::readInt(record, "t", 7), 7);
  EXPECT_EQ(JsonFields::readInt(record, "absent"), 0);
  EXPECT_TRUE(JsonFields::readBool(record, "n", true));
  EXPECT_EQ(JsonFields::readText(record, "n"), std::nullopt);
  EXPECT_EQ(JsonFields::readInt(json::array(), "n", 4), 4);  // not a record at all
}

}  // namespace
