// The campaign's difficulty follows its planned curve: the player-like bot plays every level of
// an experiment with the first seeds the level tool measured it with, and the experiment's
// median win rate stays within 15 points of the plan's median. One test per experiment, so the
// experiments run side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "support/LevelBot.h"
#include "support/LevelDriver.h"

namespace pelloria::test {
namespace {

constexpr int kSeeds = 8;
constexpr int kMaxShots = 400;
// How far the experiment's median may leave the plan's, and a level's rate its plan's before
// the level is named.
constexpr double kBand = 0.15;
constexpr double kMoved = 0.25;

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The planned rates of the experiment (from 0), in percent.
std::vector<int> plannedRates(int experiment) {
  std::ifstream in(std::string(PELLORIA_SOURCE_DIR) + "/tools/leveltool/plans/campaign.json");
  const nlohmann::json campaign = nlohmann::json::parse(in, nullptr, false, true);
  if (campaign.is_discarded()) return {};
  for (const auto& entry : campaign.value("curve", nlohmann::json::array())) {
    if (entry.value("experiment", 0) == experiment + 1) return entry.at("rates").get<std::vector<int>>();
  }
  return {};
}

class LevelCurveTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelCurveTest, ThePlayerLikeBotWinsAsPlanned) {
  const int experiment = GetParam();
  const std::vector<int> plan = plannedRates(experiment);
  ASSERT_FALSE(plan.empty()) << "no planned curve for experiment " << experiment + 1;
  std::vector<double> rates;
  std::vector<double> planned;
  std::vector<std::string> moved;
  std::string lines;
  for (int index = 0; index < static_cast<int>(plan.size()); ++index) {
    int wins = 0;
    for (int attempt = 0; attempt < kSeeds; ++attempt) {
      const uint64_t seed = LevelBot::attemptSeed(experiment, index, attempt);
      auto driver = LevelDriver::realCampaign(seed);
      ASSERT_TRUE(driver->startCampaignLevel(experiment, index)) << experiment + 1 << "-" << index + 1;
      LevelBot bot(*driver, LevelBot::Policy::playerLike(), seed);
      bot.addOwnedGadgets();
      if (bot.play(kMaxShots).won) ++wins;
    }
    const double rate = static_cast<double>(wins) / kSeeds;
    const double want = plan[static_cast<size_t>(index)] / 100.0;
    rates.push_back(rate);
    planned.push_back(want);
    lines += fmt::format("  {}-{}: won {}/{}, planned {:.0f}%\n", experiment + 1, index + 1, wins, kSeeds, want * 100);
    if (std::abs(rate - want) > kMoved) {
      moved.push_back(
          fmt::format("{}-{} ({:.0f}%, planned {:.0f}%)", experiment + 1, index + 1, rate * 100, want * 100));
    }
  }
  const double got = median(rates);
  const double want = median(planned);
  std::printf("experiment %d: median rate %.0f%%, planned %.0f%%\n%s", experiment + 1, got * 100, want * 100,
              lines.c_str());
  EXPECT_LE(std::abs(got - want), kBand + 1e-9) << fmt::format(
      "experiment {}: median rate {:.0f}%, planned {:.0f}%; levels that moved: {}", experiment + 1, got * 100,
      want * 100,
      moved.empty() ? std::string("none by more than 25 points") : fmt::format("{}", fmt::join(moved, ", ")));
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelCurveTest, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return fmt::format("Experiment{}", info.param + 1);
                         });

}  // namespace
}  // namespace pelloria::test
