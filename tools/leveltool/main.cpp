// leveltool: designs the campaign's level files from the experiment plans, sets their limits to
// the planned curve by playing them through the game, and writes them with the chart and table.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "Chart.h"
#include "LevelTool.h"

using namespace pelloria::leveltool;

namespace {

// Loads the campaign plans and then runs one of three modes: measure the level files already in
// the data directory, show one designed level, or build the whole campaign. Measuring wins over
// showing, and neither writes files. The full build prints its reports first and, unless it is a
// dry run, writes the levels, the chart and the README table. Failures in the helpers arrive as
// exceptions, which main turns into exit code 1, while bad options give 2.
constexpr const char* kUsage =
    "usage: pelloria_leveltool [--plans DIR] [--out DATA_DIR] [--doc DIR] [--seed N] [--plays N] [--jobs N]\n"
    "                          [--dry-run] [--measure] [--show E-L]\n";
// Both markers must stand in the README in this order; the text between them is replaced on each
// writing run.
constexpr const char* kTableBegin = "<!-- curve table: written by the tool -->";
constexpr const char* kTableEnd = "<!-- end of the curve table -->";

std::string readText(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Replaces the whole file; the directory must already exist, since opening a stream does not
// create it.
void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  std::string plans = "tools/leveltool/plans";
  std::string out = "assets/data";
  std::string doc;
  bool dryRun = false;
  bool measure = false;
  std::string show;
  ToolOptions options;
  int plays = 0;
  int jobs = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Steps the loop's own index, so the value is not read again as an option.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        fmt::print(stderr, "{} needs a value\n", arg);
        std::exit(2);
      }
      return argv[++i];
    };
    // std::stoi and std::stoull throw invalid_argument or out_of_range, both logic_errors, so text
    // and overflowing numbers end in the same message.
    try {
      if (arg == "--plans") {
        plans = value();
      } else if (arg == "--out") {
        out = value();
      } else if (arg == "--doc") {
        doc = value();
      } else if (arg == "--seed") {
        options.seedOffset = std::stoull(value());
      } else if (arg == "--plays") {
        plays = std::stoi(value());
      } else if (arg == "--jobs") {
        jobs = std::stoi(value());
      } else if (arg == "--show") {
        show = value();
      } else if (arg == "--dry-run") {
        dryRun = true;
      } else if (arg == "--measure") {
        measure = true;
      } else {
        fmt::print(stderr, "{}", kUsage);
        return 2;
      }
    } catch (const std::logic_error&) {
      fmt::print(stderr, "{} needs a number\n{}", arg, kUsage);
      return 2;
    }
  }
  if (doc.empty()) doc = plans + "/..";
  try {
    const Campaign campaign = loadCampaign(plans, options);
    // Set after loading, so a positive count from the command line wins over whatever options
    // holds by then; zero or less leaves it as it is.
    if (plays > 0) options.plays = plays;
    if (jobs > 0) options.jobs = jobs;
    if (measure) {
      // The files as committed, played by both bots.
      const auto levels = measureCommitted(out, campaign, options, 2);
      fmt::print("{}", experimentSummary(levels));
      return 0;
    }
    if (!show.empty()) {
      // One level: its introductions come from the plans before it.
      Introduced introduced;
      for (const ExperimentPlan& exp : campaign.experiments)
        for (const LevelPlan& plan : exp.levels) {
          // The index counts from zero: "3-5" matches experiment 3 with plan.index 4.
          if (show == fmt::format("{}-{}", exp.number, plan.index + 1)) {
            const LevelResult r = buildLevel(exp, plan, options, introduced);
            fmt::print("{}\n{}\n", r.report, r.fileText);
            for (const auto& w : r.warnings) fmt::print(stderr, "warning: {}\n", w);
            return 0;
          }
          // Added after the comparison, so the level shown is built without its own introductions
          // in the set.
          introduced.insert(plan.introduce.begin(), plan.introduce.end());
        }
      throw std::runtime_error("no level " + show);
    }
    const CampaignResult result = buildCampaign(campaign, options);
    for (const auto& level : result.levels) fmt::print("{}\n", level.report);
    for (const auto& w : result.warnings) fmt::print(stderr, "warning: {}\n", w);
    fmt::print("{}", experimentSummary(result.levels));
    if (!dryRun) {
      writeCampaign(result, out);
      writeText(doc + "/curve.svg", curveSvg(result.levels));
      const std::string readme = doc + "/README.md";
      // The README is read and spliced in full before writeText opens it for truncation.
      writeText(readme, replaceBetween(readText(readme), kTableBegin, kTableEnd, curveTable(result.levels)));
    }
    fmt::print("{} levels{}\n", result.levels.size(), dryRun ? " (not written)" : fmt::format(" written to {}", out));
  } catch (const std::exception& e) {
    fmt::print(stderr, "leveltool: {}\n", e.what());
    return 1;
  }
  return 0;
}
