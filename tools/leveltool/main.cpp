// leveltool: designs the campaign's level files from the experiment plans and writes them.
// Usage: pelloria_leveltool [--plans DIR] [--out DATA_DIR] [--seed N] [--runs N] [--dry-run] [--show E-L]
#include <cstdio>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "LevelTool.h"

using namespace pelloria::leveltool;

int main(int argc, char** argv) {
  std::string plans = "tools/leveltool/plans";
  std::string out = "assets/data";
  bool dryRun = false;
  std::string show;
  ToolOptions options;
  int runs = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        fmt::print(stderr, "{} needs a value\n", arg);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--plans") {
      plans = value();
    } else if (arg == "--out") {
      out = value();
    } else if (arg == "--seed") {
      options.seedOffset = std::stoull(value());
    } else if (arg == "--runs") {
      runs = std::stoi(value());
    } else if (arg == "--show") {
      show = value();
    } else if (arg == "--dry-run") {
      dryRun = true;
    } else {
      fmt::print(stderr, "usage: pelloria_leveltool [--plans DIR] [--out DATA_DIR] [--seed N] [--runs N] [--dry-run] [--show E-L]\n");
      return 2;
    }
  }
  try {
    const Campaign campaign = loadCampaign(plans, options);
    if (runs > 0) options.runs = runs;
    if (!show.empty()) {
      fmt::print("{}", showLevel(campaign, options, show));
      return 0;
    }
    const CampaignResult result = buildCampaign(campaign, options);
    for (const auto& level : result.levels) fmt::print("{}\n", level.report);
    for (const auto& w : result.warnings) fmt::print(stderr, "warning: {}\n", w);
    if (!dryRun) writeCampaign(result, out);
    fmt::print("{} levels{}\n", result.levels.size(), dryRun ? " (not written)" : fmt::format(" written to {}", out));
  } catch (const std::exception& e) {
    fmt::print(stderr, "leveltool: {}\n", e.what());
    return 1;
  }
  return 0;
}
