// The ways an experiment opens, as the analytics events name them.
#pragma once

namespace pelloria {

struct ExperimentUnlockWays {
  static constexpr const char* KEYS = "keys";
  static constexpr const char* CHEESE = "cheese";
  static constexpr const char* FRIENDS = "friends";
};

}  // namespace pelloria
