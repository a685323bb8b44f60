// Every level of the campaign is won by the level bot with at least one of several seeds;
// one test per experiment, so the experiments run side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/LevelBot.h"
#include "support/LevelDriver.h"

namespace pelloria::test {
namespace {

constexpr int kLevels[] = {10, 10, 15, 15, 15, 15, 15, 15, 15};
constexpr int kSeeds = 8;
constexpr int kMaxShots = 400;

int median(std::vector<int> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

class LevelBotTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelBotTest, EveryLevelIsWonWithSomeSeed) {
  const int experiment = GetParam();
  int plays = 0;
  int wins = 0;
  std::vector<int> shots;
  std::vector<std::string> lost;
  std::string lines;
  for (int index = 0; index < kLevels[experiment]; ++index) {
    int levelWins = 0;
    int best = 0;
    std::vector<int> levelShots;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      auto driver = LevelDriver::realCampaign(static_cast<uint64_t>(experiment * 1000 + index * 10 + seed));
      ASSERT_TRUE(driver->startCampaignLevel(experiment, index)) << experiment + 1 << "-" << index + 1;
      LevelBot bot(*driver);
      bot.addOwnedGadgets();
      const LevelBot::Result result = bot.play(kMaxShots);
      ++plays;
      best = std::max(best, result.score);
      if (result.won) {
        ++wins;
        ++levelWins;
        levelShots.push_back(result.shots);
        shots.push_back(result.shots);
      }
    }
    lines += fmt::format("  {}-{}: won {}/{}, median shots {}, best score {}\n", experiment + 1, index + 1, levelWins,
                         kSeeds, median(levelShots), best);
    if (levelWins == 0) lost.push_back(fmt::format("{}-{}", experiment + 1, index + 1));
  }
  std::printf("experiment %d: %d%% of seeds won (%d/%d), median shots %d\n%s", experiment + 1, wins * 100 / plays, wins,
              plays, median(shots), lines.c_str());
  EXPECT_TRUE(lost.empty()) << "levels the bot won with no seed: " << fmt::format("{}", fmt::join(lost, ", "));
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelBotTest, ::testing::Range(0, 9),
                         [](const ::testing::TestParamInfo<int>& info) { return fmt::format("Experiment{}", info.param + 1); });

}  // namespace
}  // namespace pelloria::test
