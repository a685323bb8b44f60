// Reads a hamster or upgrade kind's values out of its params.
// Absent ints read 0, absent reals keep the kind's value, and a kind that needs values refuses
// a record without them.
#pragma once

#include <optional>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/JsonFields.h"

namespace pelloria {

class HamsterParams {
 public:
  static const nlohmann::json& required(const nlohmann::json& params) {
    if (!params.is_object()) throw std::invalid_argument("the record has no params");
    return params;
  }
  static int intOf(const nlohmann::json& params, std::string_view key) { return JsonFields::ruleInt(params, key); }
  static double realOf(const nlohmann::json& params, std::string_view key, double fallback) {
    return JsonFields::ruleReal(params, key).value_or(fallback);
  }
  static std::optional<double> optionalRealOf(const nlohmann::json& params, std::string_view key) {
    return JsonFields::ruleReal(params, key);
  }
};

}  // namespace pelloria
