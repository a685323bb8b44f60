// A greedy player that plays a designed level many times, to measure what the level asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SimField.h"
#include "ToolRandom.h"

namespace pelloria::leveltool {

// Task and limit codes, as in the campaign file.
constexpr int TASK_FLIES = 1;
constexpr int TASK_SCORES = 2;
constexpr int TASK_CLEAR = 3;
constexpr int LIMIT_LASER = 0;
constexpr int LIMIT_BALLS = 1;
constexpr int LIMIT_TIME = 2;

struct SimRules {
  int taskType = TASK_CLEAR;
  int taskAmount = 0;
  int limitType = LIMIT_LASER;
  int limitAmount = 0;  // shots, or seconds; 0 for none
  double scrollSpeed = 0;  // px per ms
  int rainbowChance = 0;   // percent
  std::vector<Cell> firstBalls;
  // False: play on after the task is done, until the field, the limit or the player gives out.
  bool stopAtTask = true;
  // Seconds a shot takes, from aim to the next ball; the lowering and time limits run on it.
  double secondsPerShot = 2.0;
  // Rows from the plank to the laser line (the laser test compares the field's lower edge).
  int laserRows = 14;
  // Share of shots in which the player takes one of the next-best landings, as people do.
  double mistakes = 0.3;
  int maxShots = 400;
};

enum class SimEnd { Won, Laser, Balls, Time, Poison, Goal, FlyFrozen, Stuck };

struct SimOutcome {
  SimEnd end = SimEnd::Stuck;
  bool won() const { return end == SimEnd::Won; }
  int shots = 0;
  double seconds = 0;
  int score = 0;          // final, with the win's falling balls and what is left of the limit
  int taskShot = -1;      // the shot after which the task was done
  int flies = 0;
  int keys = 0;
  int poisonClearedShot = -1;  // the shot after which no poison ball was left
  std::vector<int> scoreByShot;  // score after each shot
};

// The field as text, one row per line, odd rows indented half a cell (for the tool's --show).
std::string fieldText(const SimField& field);

// With a log, every shot of the play is written to it.
SimOutcome simulate(const SimField& start, const SimRules& rules, uint64_t seed, std::string* log = nullptr);

}  // namespace pelloria::leveltool
