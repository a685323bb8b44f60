// The campaign file.
#include "data/level/LevelResources.h"

#include <stdexcept>

#include <fmt/format.h>

#include "data/DataFileError.h"
#include "data/DataTypes.h"
#include "data/JsonFields.h"
#include "data/restrictions/BallRestriction.h"
#include "data/restrictions/TimeRestriction.h"
#include "data/tasks/TaskCollectable.h"
#include "data/tasks/TaskType.h"
#include "platform/core/Trace.h"
#include "tarnquill/utils/EnumCodes.h"

namespace pelloria {

using nlohmann::json;

// Answers lookups of experiments and levels from one parsed campaign array kept in a static. This
// getter fills it on first use and throws when it cannot; the other lookups go through
// experiments(), which traces that error and gives null. They then narrow the array to an
// experiment entry and a level entry, and a null on the way ends as none, 0 or no object. The
// pointers and references handed out lead into the kept array, so they must not be used after
// reset(). Tasks and limits are new objects that belong to the caller.
const json& LevelResources::getExperimentsConfig() {
  if (!campaign_) {
    json parsed = DataTypes::createObjectFromEmbeddedClass(CAMPAIGN_FILE);
    const json* list = nullptr;
    if (parsed.is_object()) {
      auto it = parsed.find("experiments");
      if (it != parsed.end() && it->is_array()) list = &*it;
    }
    if (!list) throw DataFileError(CAMPAIGN_FILE, "no \"experiments\" list");
    for (const auto& entry : *list) {
      // The level lookups search an experiment's entry by key, which needs an object, so one bad
      // entry rejects the whole campaign.
      if (!entry.is_object()) throw DataFileError(CAMPAIGN_FILE, "an experiment entry is not an object");
    }
    // Set only after every check has passed: a failed read leaves campaign_ empty, and the next
    // call tries the file again.
    campaign_ = std::make_shared<const json>(std::move(*list));
  }
  return *campaign_;
}

const json* LevelResources::experiments() {
  try {
    return &getExperimentsConfig();
  } catch (const DataFileError& e) {
    platform::trace("LevelResources: {}", e.what());
    return nullptr;
  }
}

void LevelResources::reset() { campaign_.reset(); }

const json* LevelResources::getExperimentConfig(int experiment) {
  const json* list = experiments();
  // The negative test must precede the cast to size_t below, which would turn -1 into a huge
  // index.
  if (!list || experiment < 0 || experiment >= static_cast<int>(list->size())) return nullptr;
  return &(*list)[static_cast<size_t>(experiment)];
}

const json* LevelResources::getLevelResource(int experiment, int level) {
  const json* entry = getExperimentConfig(experiment);
  if (!entry || level < 0 || JsonFields::readBool(*entry, "fake")) return nullptr;
  auto it = entry->find("levels");
  if (it == entry->end() || !it->is_array() || level >= static_cast<int>(it->size())) return nullptr;
  const json& levelEntry = (*it)[static_cast<size_t>(level)];
  // Callers look up keys in the result without testing its type, so an entry that is not an object
  // counts as no level.
  return levelEntry.is_object() ? &levelEntry : nullptr;
}

std::optional<std::string> LevelResources::getTitle(int experiment, int level) {
  const json* entry = getLevelResource(experiment, level);
  return entry ? JsonFields::readText(*entry, "title") : std::nullopt;
}

std::optional<std::string> LevelResources::getDescription(int experiment, int level) {
  const json* entry = getLevelResource(experiment, level);
  return entry ? JsonFields::readText(*entry, "descr") : std::nullopt;
}

int LevelResources::getKeysNeededInLevel(int experiment, int level) {
  const json* entry = getLevelResource(experiment, level);
  return entry ? JsonFields::readInt(*entry, "keys") : 0;
}

std::unique_ptr<Task> LevelResources::getLevelTask(int experiment, int level) {
  const json* entry = getLevelResource(experiment, level);
  if (!entry) return nullptr;
  auto it = entry->find("task");
  if (it == entry->end() || !it->is_object()) return std::make_unique<Task>(TaskType::TYPE_CLEAR);
  const auto type = tarnquill::fromCode<TaskType::Kind>(JsonFields::readInt(*it, "type"));
  // Only these two kinds carry a target amount; for the others an "amount" in the entry is
  // ignored.
  if (type == TaskType::TYPE_COLLECT_FLIES || type == TaskType::TYPE_COLLECT_SCORES) {
    return std::make_unique<TaskCollectable>(type, JsonFields::readInt(*it, "amount"));
  }
  return std::make_unique<Task>(type);
}

std::unique_ptr<Restriction> LevelResources::getLevelRestriction(int experiment, int level) {
  const json* entry = getLevelResource(experiment, level);
  if (!entry) return nullptr;
  auto it = entry->find("restriction");
  if (it == entry->end() || !it->is_object()) return std::make_unique<Restriction>(RestrictionType::TYPE_LASER);
  const auto type = tarnquill::fromCode<RestrictionType::Kind>(JsonFields::readInt(*it, "type"));
  const int amount = JsonFields::readInt(*it, "amount");
  if (type == RestrictionType::TYPE_BALLS) return std::make_unique<BallRestriction>(amount);
  if (type == RestrictionType::TYPE_TIME) {
    if (amount < 0 || amount > MAX_TIME_LIMIT_SECONDS) {
      // The registry refuses such a campaign at start-up; this only keeps the sum sound.
      platform::trace("LevelResources: level {}-{}: the time limit {} s is out of range", experiment, level, amount);
      return std::make_unique<Restriction>(RestrictionType::TYPE_LASER);
    }
    // The range test above keeps the product within a 32-bit int: 2,147,483 s gives 2,147,483,000
    // ms, below the maximum of 2,147,483,647, while one second more would overflow.
    return std::make_unique<TimeRestriction>(amount * 1000);
  }
  return std::make_unique<Restriction>(type);
}

void LevelResources::checkLevelEntry(const json& entry) {
  auto restriction = entry.find("restriction");
  if (restriction == entry.end() || !restriction->is_object()) return;
  // Only time limits are multiplied, so entries with another kind of limit pass with their amount
  // unchecked.
  if (JsonFields::readInt(*restriction, "type") != tarnquill::toCode(RestrictionType::TYPE_TIME)) return;
  const json amount = restriction->value("amount", json());
  const auto seconds = JsonFields::asInt(amount);
  // An absent or null amount passes. Otherwise it must read as an int from 0 to 2,147,483, both
  // included; -1 is refused, and so is a value asInt cannot read.
  if (!amount.is_null() && (!seconds || *seconds < 0 || *seconds > MAX_TIME_LIMIT_SECONDS)) {
    throw std::invalid_argument(
        fmt::format("the time limit {} is out of range (0 to {} seconds)", amount.dump(), MAX_TIME_LIMIT_SECONDS));
  }
}

int LevelResources::getKeysInExperiment(int experiment) {
  const json* entry = getExperimentConfig(experiment);
  if (!entry) return 0;
  auto it = entry->find("levels");
  if (it == entry->end() || !it->is_array()) return 0;
  int keys = 0;
  for (const auto& level : *it) keys += JsonFields::readInt(level, "keys");
  return keys;
}

}  // namespace pelloria
