// The curve drawn: planned and measured win rates per level as an SVG chart, and the per-level
// table, for the levels with a planned rate.
#pragma once

#include <string>
#include <vector>

#include "LevelTool.h"

namespace pelloria::leveltool {

// The chart: planned rate, the player-like bot's and the strong bot's per level, the
// experiments marked, the planned hard levels flagged.
std::string curveSvg(const std::vector<LevelResult>& levels);

// The table in Markdown: rate, median shots, the limit, the star rates.
std::string curveTable(const std::vector<LevelResult>& levels);

// The text with the part between the two marker lines replaced; throws when a marker is missing.
std::string replaceBetween(const std::string& text, const std::string& begin, const std::string& end,
                           const std::string& inner);

// A planned hard level: clearly below both neighbours' planned rates (the experiment's ends
// count their one neighbour).
bool plannedHard(const std::vector<LevelResult>& levels, size_t i);

}  // namespace pelloria::leveltool
