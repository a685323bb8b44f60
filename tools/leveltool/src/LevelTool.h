// The level tool: designs every level of the plans, measures it with the level bot playing the
// game, sets its limits to the planned curve, and writes the files, the chart and the table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Designer.h"
#include "LevelPlan.h"
#include "Measure.h"

namespace pelloria::leveltool {

struct ToolOptions {
  int plays = 48;             // plays of the player-like bot per measurement (seeds of attempts 0 .. plays − 1)
  int strongPlays = 16;       // plays of the strong bot of a finished level
  int jobs = 4;               // processes playing side by side
  uint64_t seedOffset = 0;    // added to every plan's seed
  double defaultRate = 0.85;  // the rate a level without a planned one is set to
  double tolerance = 0.05;    // a measured rate this close to the plan is kept
  int designAttempts = 3;     // draws of a design that cannot reach its rate
  int tuneRounds = 8;         // measurements of a lowering speed or a limit being set
};

// What the bots did on a level as shipped.
struct Measured {
  double plan = -1;  // the planned rate, −1 for none
  int plays = 0;
  double player = 0;       // win rate of the player-like bot
  double strong = 0;       // win rate of the strong bot
  int medianShots = 0;     // of the player-like bot's wins
  double playerThree = 0;  // share of the player-like bot's wins with three stars
  double strongThree = 0;  // the same for the strong bot
  std::string task;        // "clear", "score 2400", "flies 6"
  std::string limit;       // "31 shots", "95 s", "laser"
  double scrollSpeed = 0;
  std::vector<int> stars;
};

struct LevelResult {
  std::string name;  // "level2-7_config"
  int experiment = 1;
  int index = 0;
  std::string fileText;
  nlohmann::ordered_json campaignEntry;
  std::string report;
  std::vector<std::string> warnings;
  int keys = 0;
  int attempt = 0;  // which draw of the design was kept, from 0
  DesignedField designed;
  std::optional<Measured> measured;
};

struct CampaignResult {
  std::vector<LevelResult> levels;
  std::string campaignText;
  std::vector<std::string> warnings;
};

struct Campaign {
  std::vector<ExperimentPlan> experiments;
  nlohmann::ordered_json fake;  // the placeholder entry after the last experiment, or null
};

// Reads "campaign.json" of the folder, the plans it lists and its curve; throws with the file
// and the fault.
Campaign loadCampaign(const std::filesystem::path& planDir, ToolOptions& options);

// Elements a level may use: everything introduced at or before it.
using Introduced = std::set<std::string>;

// One level; `introduced` gains the level's own introductions. Throws on a plan that breaks the rules.
LevelResult buildLevel(const ExperimentPlan& experiment, const LevelPlan& plan, const ToolOptions& options,
                       Introduced& introduced);
CampaignResult buildCampaign(const Campaign& campaign, const ToolOptions& options);

// The level file of a designed field, one field row per line.
std::string levelFileText(const DesignedField& designed, const LevelPlan& plan);

// Writes the campaign file and the level files under the data folder (levels/ inside it).
void writeCampaign(const CampaignResult& result, const std::filesystem::path& dataDir);

// Both bots on a level as the game reads it; stars by the entry's scores.
Measured measureShipped(const LevelUnderTest& level, const ToolOptions& options, double plan);
// The committed campaign of the data folder measured level by level (experiments from
// `firstExperiment`), with the plan's rates where the campaign has them.
std::vector<LevelResult> measureCommitted(const std::filesystem::path& dataDir, const Campaign& campaign,
                                          const ToolOptions& options, int firstExperiment);

// One line of a measured level for the report.
std::string measuredLine(const LevelResult& level);
// Per experiment: the median planned rate and the median rates of both bots.
std::string experimentSummary(const std::vector<LevelResult>& levels);

}  // namespace pelloria::leveltool
