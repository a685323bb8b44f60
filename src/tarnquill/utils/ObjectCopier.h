// Shallow copy of a record's keys onto another.
#pragma once

#include <nlohmann/json.hpp>

namespace tarnquill {

struct ObjectCopier {
  // Writes every key of `from` into `to` (a new object when none) and answers `to`;
  // a null `from` copies nothing.
  static nlohmann::json copy(const nlohmann::json& from, nlohmann::json to = nlohmann::json::object()) {
    if (!from.is_object()) return to;
    if (!to.is_object()) to = nlohmann::json::object();
    for (auto it = from.begin(); it != from.end(); ++it) to[it.key()] = it.value();
    return to;
  }
};

}  // namespace tarnquill
