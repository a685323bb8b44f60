// The names of the four change logs.
#pragma once

namespace pelloria {

struct LogNames {
  static constexpr const char* ATTEMPTS = "Attempts";
  static constexpr const char* LIVES = "Lives";
  static constexpr const char* BOOSTERS = "Boosters";
  static constexpr const char* UPGRADES = "Upgrades";
  // In the order the logs are sent.
  static constexpr const char* ALL[] = {ATTEMPTS, LIVES, BOOSTERS, UPGRADES};
};

}  // namespace pelloria
