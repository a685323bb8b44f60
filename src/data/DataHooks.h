// The data layer's links to the rest of the game: texts, art, the player's record, analytics.
// Filled at start-up; each empty hook answers a safe default.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pelloria {

class ExperimentProgress;
class LevelProgress;

struct DataHooks {
  // The text of a string id in the current language; none when the tables lack it.
  std::function<std::optional<std::string>(std::string_view id)> getString;
  // Whether an art class of that name can be created (checked while the registry is built).
  std::function<bool(std::string_view className)> hasArtClass;
  // The current player's experiment progress at an index; none without a player or out of range.
  std::function<ExperimentProgress*(int index)> experimentProgressAt;
  // Saves the current player's record locally, without a server synchronisation.
  std::function<void()> saveProfileLocally;
  // Reports a lost level to analytics.
  std::function<void(LevelProgress& level)> onLevelLoose;
  // The server's id of this player's game record, when the network layer holds one.
  std::function<std::optional<nlohmann::json>()> serverGameId;
  // The web page a free-cheese offer opens (a setting, by package id); none when not set.
  std::function<std::optional<std::string>(std::string_view packageId)> bonusLinkSetting;

  // The hooks in force.
  static DataHooks& current();
  // Back to the defaults (a new run, or a test starting over).
  static void reset();

  // Calls through the hooks in force, with their defaults.
  static std::optional<std::string> text(std::string_view id);
  // The text, or "null" for no id or one the tables lack.
  static std::string textOrNull(const std::optional<std::string>& id);
  static bool artExists(std::string_view className);
  static ExperimentProgress* experimentProgress(int index);
  static void saveProfile();
  static void levelLost(LevelProgress& level);
  static std::optional<nlohmann::json> gameId();
  static std::optional<std::string> bonusLink(std::string_view packageId);
};

}  // namespace pelloria
