// The level field files.
#include "data/level/LevelsData.h"

#include <fmt/format.h>

#include "data/DataFileError.h"
#include "data/DataTypes.h"
#include "data/JsonFields.h"
#include "platform/core/Trace.h"

namespace pelloria {

// Maps a level's two numbers to its file name and loads that file into a shared slot. loadLevel
// empties the slot first and fills it only after the checks, so a DataFileError is traced and
// leaves none instead of the previous level.
std::optional<std::string> LevelsData::getLevelFileName(int experiment, int level) {
  if (experiment < 0 || experiment >= static_cast<int>(LEVELS_IN_EXPERIMENT.size())) return std::nullopt;
  if (level < 0 || level >= LEVELS_IN_EXPERIMENT[static_cast<size_t>(experiment)]) return std::nullopt;
  // Names count from 1: (0, 0) gives "level1-1_config" and (8, 14) gives "level9-15_config", while
  // (0, 10) was refused above because experiment 0 has 10 levels.
  return fmt::format("level{}-{}_config", experiment + 1, level + 1);
}

std::shared_ptr<nlohmann::json> LevelsData::loadLevel(int experiment, int level) {
  loadedLevel_.reset();
  const auto name = getLevelFileName(experiment, level);
  if (!name) {
    platform::trace("LevelsData: no level {}-{}", experiment, level);
    return nullptr;
  }
  try {
    auto parsed = std::make_shared<nlohmann::json>(DataTypes::createObjectFromEmbeddedClass(*name));
    if (!parsed->is_object()) throw DataFileError(*name, "the level is not an object");
    // The chance is optional: absent or null passes, and 0 and 100 are both allowed.
    if (auto chance = parsed->find("rainbowChance"); chance != parsed->end() && !chance->is_null()) {
      const auto percent = JsonFields::asInt(*chance);
      if (!percent || *percent < 0 || *percent > MAX_RAINBOW_CHANCE) {
        throw DataFileError(
            *name, fmt::format("rainbowChance {} is out of range (0 to {})", chance->dump(), MAX_RAINBOW_CHANCE));
      }
    }
    loadedLevel_ = std::move(parsed);
  } catch (const DataFileError& e) {
    platform::trace("LevelsData: {}", e.what());
  }
  return loadedLevel_;
}

}  // namespace pelloria
