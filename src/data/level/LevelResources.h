// The campaign file "experiments_config": the experiments and the definition of every level.
// Parsed once, on first use, and kept.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/restrictions/Restriction.h"
#include "data/tasks/Task.h"

namespace pelloria {

class LevelResources {
 public:
  static constexpr const char* CAMPAIGN_FILE = "experiments_config";

  // The experiments array; throws DataFileError when the campaign file is missing or broken.
  static const nlohmann::json& getExperimentsConfig();
  // An experiment's entry, or none for a number that names no entry.
  static const nlohmann::json* getExperimentConfig(int experiment);
  // A level's entry, or none when the experiment has no such level (a placeholder has none).
  static const nlohmann::json* getLevelResource(int experiment, int level);
  // The level's title, or none (also for a level that does not exist).
  static std::optional<std::string> getTitle(int experiment, int level);
  static std::optional<std::string> getDescription(int experiment, int level);
  // Keys to be found in the level's field; 0 when there is no such level.
  static int getKeysNeededInLevel(int experiment, int level);
  // A new task: none for no such level, clear-the-field when the entry gives none.
  static std::unique_ptr<Task> getLevelTask(int experiment, int level);
  // A new limit: none for no such level, the laser line alone when the entry gives none.
  static std::unique_ptr<Restriction> getLevelRestriction(int experiment, int level);
  // The keys over all levels of an experiment.
  static int getKeysInExperiment(int experiment);

  // The longest time limit a level may have, in seconds (its milliseconds fit an int).
  static constexpr int MAX_TIME_LIMIT_SECONDS = 2'147'483;
  // Checks the values of a level's entry that the game counts with; throws
  // std::invalid_argument naming the value when one is out of range.
  static void checkLevelEntry(const nlohmann::json& entry);

  // Forgets the parsed campaign (a test with another campaign, or a new run).
  static void reset();

 private:
  // The parsed experiments array, or none when the file is missing or broken (traced).
  static const nlohmann::json* experiments();

  static inline std::shared_ptr<const nlohmann::json> campaign_;
};

}  // namespace pelloria
