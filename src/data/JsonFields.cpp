// Typed reads out of JSON records.
#include "data/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace pelloria {
namespace {

using json = nlohmann::json;

// The value under the key, or none when the record is no object, the key is absent or null.
const json* find(const json& record, std::string_view key) {
  // A record that is a list or a number reads as if the key were absent, so the rule readers give
  // their empty values for it instead of throwing.
  if (!record.is_object()) return nullptr;
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return nullptr;
  // Points into the record itself, so the record must outlive the pointer and stay unchanged while
  // it is used; ruleObject and ruleArray pass the same pointer on to their callers.
  return &*it;
}

// Being noreturn, this lets ruleInt end on the call without a return value of its own.
[[noreturn]] void wrongType(std::string_view key, const char* expected) {
  throw std::invalid_argument("key \"" + std::string(key) + "\" is not " + expected);
}

}  // namespace

std::optional<int> JsonFields::asInt(const json& value) {
  if (value.is_number_integer()) {
    const auto v = value.get<int64_t>();
    // Has to come before the signed test: the library counts unsigned numbers as integers too, and
    // one above the int64 range wraps when read signed. 18446744073709551615 would give v = -1 and
    // pass as an int.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
      return std::nullopt;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
  }
  if (value.is_number_float()) {
    // The fraction goes before the range test, so 2147483647.9 still reads as 2147483647 and -0.5
    // as 0. The test must precede the cast, because casting a double that int cannot hold is
    // undefined.
    const double d = std::trunc(value.get<double>());
    if (!std::isfinite(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(d);
  }
  return std::nullopt;
}

std::optional<int64_t> JsonFields::asTime(const json& value) {
  // Asked before is_number_integer, which is also true for unsigned values; here they are compared
  // as uint64_t, so a huge one cannot wrap to a negative instant.
  if (value.is_number_unsigned()) {
    const auto v = value.get<uint64_t>();
    if (v > static_cast<uint64_t>(MAX_TIME)) return std::nullopt;
    return static_cast<int64_t>(v);
  }
  if (value.is_number_integer()) {
    const auto v = value.get<int64_t>();
    if (v < -MAX_TIME || v > MAX_TIME) return std::nullopt;
    return v;
  }
  if (value.is_number_float()) {
    const double d = std::trunc(value.get<double>());
    // MAX_TIME lies below 2^53, so its conversion to double is exact and the limits match those of
    // the integer branches.
    if (!std::isfinite(d) || d < -static_cast<double>(MAX_TIME) || d > static_cast<double>(MAX_TIME)) {
      return std::nullopt;
    }
    return static_cast<int64_t>(d);
  }
  return std::nullopt;
}

int JsonFields::ruleInt(const json& record, std::string_view key) {
  const json* v = find(record, key);
  if (!v) return 0;
  // asInt also gives none for a number outside int, so 3000000000 throws here just as a text
  // would.
  if (auto i = asInt(*v)) return *i;
  wrongType(key, "an integer");
}

bool JsonFields::ruleBool(const json& record, std::string_view key) {
  const json* v = find(record, key);
  if (!v) return false;
  if (!v->is_boolean()) wrongType(key, "a flag");
  return v->get<bool>();
}

std::optional<std::string> JsonFields::ruleText(const json& record, std::string_view key) {
  const json* v = find(record, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) wrongType(key, "a text");
  return v->get<std::string>();
}

std::optional<double> JsonFields::ruleReal(const json& record, std::string_view key) {
  const json* v = find(record, key);
  if (!v) return std::nullopt;
  // Whole numbers pass as well: 3 reads as 3.0.
  if (!v->is_number()) wrongType(key, "a number");
  return v->get<double>();
}

const nlohmann::json* JsonFields::ruleObject(const json& record, std::string_view key) {
  const json* v = find(record, key);
  if (!v) return nullptr;
  if (!v->is_object()) wrongType(key, "an object");
  return v;
}

const nlohmann::json* JsonFields::ruleArray(const json& record, std::string_view key) {
  const json* v = find(record, key);
  if (!v) return nullptr;
  if (!v->is_array()) wrongType(key, "a list");
  return v;
}

int JsonFields::readInt(const json& record, std::string_view key, int fallback) {
  const json* v = find(record, key);
  if (!v) return fallback;
  // An absent key and an unusable value end alike; a number too large for int gives the fallback,
  // not the nearest limit.
  return asInt(*v).value_or(fallback);
}

int JsonFields::readCount(const json& record, std::string_view key, int fallback, int max) {
  // The fallback is clamped too. With max 10, a stored 12 gives 10 and -3 gives 0; a negative max
  // counts as 0, because std::clamp needs its lower bound not to exceed the upper.
  return std::clamp(readInt(record, key, fallback), 0, std::max(0, max));
}

bool JsonFields::readBool(const json& record, std::string_view key, bool fallback) {
  const json* v = find(record, key);
  // No conversion takes place: a stored 1 or "true" is not a flag and gives the fallback.
  if (!v || !v->is_boolean()) return fallback;
  return v->get<bool>();
}

std::optional<std::string> JsonFields::readText(const json& record, std::string_view key) {
  const json* v = find(record, key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

}  // namespace pelloria
