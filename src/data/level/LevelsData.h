// The 125 level field files, "level1-1_config" to "level9-15_config", read at each level start.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace pelloria {

class LevelsData {
 public:
  // Levels per experiment: 10, 10, then seven times 15.
  static constexpr std::array<int, 9> LEVELS_IN_EXPERIMENT{10, 10, 15, 15, 15, 15, 15, 15, 15};
  static constexpr int TOTAL_LEVELS = 125;
  // A level's rainbowChance is a percentage.
  static constexpr int MAX_RAINBOW_CHANCE = 100;

  // The file name of a level (both from 0), or none outside the 125 levels.
  static std::optional<std::string> getLevelFileName(int experiment, int level);
  // Parses the level's file anew into loadedLevel and answers it. Outside the 125 levels, or
  // when the file is missing, not a JSON object or holds a value out of range (traced),
  // answers none and loadedLevel is none.
  static std::shared_ptr<nlohmann::json> loadLevel(int experiment, int level);
  // The object of the last loadLevel, or none.
  static const std::shared_ptr<nlohmann::json>& loadedLevel() { return loadedLevel_; }

  // Forgets the loaded level (a new run, or a test starting over).
  static void reset() { loadedLevel_.reset(); }

 private:
  static inline std::shared_ptr<nlohmann::json> loadedLevel_;
};

}  // namespace pelloria
