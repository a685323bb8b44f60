// Typed reads out of JSON records: strict for the rule files, lenient for stores and server replies.
#pragma once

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
  static bool readBool(const json& record, std::string_view key, bool fallback = false);
  static std::optional<std::string> readText(const json& record, std::string_view key);
  // A number as an int (fraction dropped), or none for anything else or out of range.
  static std::optional<int> asInt(const json& value);
};

}  // namespace pelloria
