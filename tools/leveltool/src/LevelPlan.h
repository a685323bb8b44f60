// The experiment plans the level tool reads: per experiment its palette and curve, per level its design.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SimField.h"

namespace pelloria::leveltool {

// Task and limit codes, as in the campaign file.
constexpr int TASK_FLIES = 1;
constexpr int TASK_SCORES = 2;
constexpr int TASK_CLEAR = 3;
constexpr int LIMIT_LASER = 0;
constexpr int LIMIT_BALLS = 1;
constexpr int LIMIT_TIME = 2;

struct TaskPlan {
  int type = 3;    // 1 flies, 2 score, 3 clear
  int amount = 0;  // 0: worked out by the tool
};

struct LimitPlan {
  int type = 0;    // 0 laser, 1 shots, 2 time
  int amount = 0;  // shots or seconds; 0: worked out by the tool
};

struct LevelPlan {
  int index = 0;  // from 0 within the experiment
  std::string descr;

  // The field.
  std::string shape = "block";
  int rows = 6;
  int colors = 3;            // the first colours of the experiment's palette
  std::vector<int> palette;  // filled from the experiment
  std::string coloring = "clusters";
  double difficulty = 0.3;  // 0 big single-colour clusters .. 1 small scattered ones
  bool mirror = false;
  std::vector<std::string> map;  // a drawn field instead of a shape
  std::map<int, int> kinds;      // special kind code -> how many
  std::map<int, int> items;      // item code -> how many (keys and flies included)
  int poisonCounter = 0;         // 0: worked out by the tool

  // The play settings of the level file.
  double scrollSpeed = 0;
  bool lightOut = false;
  int rainbowChance = 0;
  std::vector<Cell> firstBalls;
  int firstColors = 0;    // that many first balls in the colours nearest the cannon
  int firstRainbows = 0;  // rainbow balls put first

  // The campaign entry.
  TaskPlan task;
  LimitPlan limit;
  std::vector<int> scoresNeeded;  // empty: worked out by the tool
  std::optional<std::vector<int>> boosters;
  std::optional<std::vector<int>> freeBoosters;
  int bonusHamster = -1;
  double margin = 1.4;  // slack of the worked-out poison counters over what the player needs
  // The player-like bot's planned win rate per attempt (0..1), from the campaign's curve.
  std::optional<double> rate;
  // A lowering field whose only limit is the laser line (a clear or fly task) has its lowering
  // speed (up to the fastest the game's levels take), then the scatter of its colours and its
  // rows set to the planned rate.
  bool tuneField = false;

  // Elements first shown at this level (kind names and item names).
  std::vector<std::string> introduce;
};

struct ExperimentPlan {
  int number = 1;  // from 1, as in the level file names
  std::string title;
  std::string descr;
  int flyId = 0;
  std::string comicsStartClip;
  std::string comicsEndClip;
  uint64_t seed = 1;
  std::vector<int> palette;
  std::vector<LevelPlan> levels;
};

// Kind and item codes by the names the plans use; -1 when unknown.
int kindByName(const std::string& name);
int itemByName(const std::string& name);

// Reads one plan; throws std::runtime_error naming the fault.
ExperimentPlan parsePlan(const nlohmann::json& json);

}  // namespace pelloria::leveltool
