// Turns a level plan into a starting field: its shape, its colours, its special balls and items.
#pragma once

#include <vector>

#include "LevelPlan.h"
#include "SimField.h"
#include "ToolRandom.h"

namespace pelloria::leveltool {

struct DesignedField {
  SimField field;
  std::vector<Cell> firstBalls;
};

// Hex distance between two cells of the field (even rows sit half a cell to the right).
int hexDistance(Pos a, Pos b);

// Throws std::runtime_error when the plan cannot be met (too few cells for its balls and items).
DesignedField designField(const LevelPlan& plan, ToolRandom& rng);

}  // namespace pelloria::leveltool
