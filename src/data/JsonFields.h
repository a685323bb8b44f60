// Typed reads out of JSON records: strict for the rule files, lenient for stores and server replies.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pelloria {

class JsonFields {
 public:
  using json = nlohmann::json;

  // Rule files: an absent or null key reads as 0, false or none; a value of another type
  // throws std::invalid_argument naming the key. Reals stored into ints lose their fraction.
  static int ruleInt(const json& record, std::string_view key);
  static bool ruleBool(const json& record, std::string_view key);
  static std::optional<std::string> ruleText(const json& record, std::string_view key);
  static std::optional<double> ruleReal(const json& record, std::string_view key);
  // The object under the key, or none when absent or null.
  static const json* ruleObject(const json& record, std::string_view key);
  // The array under the key, or none when absent or null.
  static const json* ruleArray(const json& record, std::string_view key);

  // Stores and replies: a missing or mistyped value reads as the fallback.
  static int readInt(const json& record, std::string_view key, int fallback = 0);
  // A count: as readInt, then held to 0..max.
  static int readCount(const json& record, std::string_view key, int fallback = 0,
                       int max = std::numeric_limits<int>::max());
  static bool readBool(const json& record, std::string_view key, bool fallback = false);
  static std::optional<std::string> readText(const json& record, std::string_view key);
  // A number as an int (fraction dropped), or none for anything else or out of range.
  static std::optional<int> asInt(const json& value);
  // An instant in ms since the epoch (fraction dropped), or none for anything else or beyond
  // MAX_TIME either way, so that clock arithmetic on it cannot overflow.
  static std::optional<int64_t> asTime(const json& value);
  // 100 million days, the widest span a date of the wire can name.
  static constexpr int64_t MAX_TIME = 8'640'000'000'000'000;
};

}  // namespace pelloria
