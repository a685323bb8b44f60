// The level tool: designs every level of the plans, measures it with the greedy player, writes the files.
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
#include "Simulator.h"

namespace pelloria::leveltool {

struct ToolOptions {
  int runs = 32;              // plays of the greedy player per measurement
  uint64_t seedOffset = 0;    // added to every plan's seed
  int laserRows = 14;
  double secondsPerShot = 2.0;
  double winRateWanted = 0.85;  // below it a level is drawn again, and reported when no draw reaches it
  int designAttempts = 6;
};

struct LevelResult {
  std::string name;  // "level2-7_config"
  std::string fileText;
  nlohmann::ordered_json campaignEntry;
  std::string report;
  std::vector<std::string> warnings;
  int keys = 0;
  double winRate = 0;
  int attempt = 0;  // which draw of the design was kept, from 0
  DesignedField designed;
  SimRules rules;  // the level as shipped, for the measuring player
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

// Reads "campaign.json" of the folder and the plans it lists; throws with the file and the fault.
Campaign loadCampaign(const std::filesystem::path& planDir, ToolOptions& options);

// Elements a level may use: everything introduced at or before it.
using Introduced = std::set<std::string>;

// One level; `introduced` gains the level's own introductions. Throws on a plan that breaks the rules.
LevelResult buildLevel(const ExperimentPlan& experiment, const LevelPlan& plan, const ToolOptions& options,
                       Introduced& introduced);
CampaignResult buildCampaign(const Campaign& campaign, const ToolOptions& options);

// The designed field of one level and a play of it, as text (levelName "2-7").
std::string showLevel(const Campaign& campaign, const ToolOptions& options, const std::string& levelName);

// The level file of a designed field, one field row per line.
std::string levelFileText(const DesignedField& designed, const LevelPlan& plan);

// Writes the campaign file and the level files under the data folder (levels/ inside it).
void writeCampaign(const CampaignResult& result, const std::filesystem::path& dataDir);

}  // namespace pelloria::leveltool
