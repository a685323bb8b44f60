// Every level of the campaign is won by the level bot with at least one of several seeds;
// one test per experiment, so the experiments run side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "data/hamster/Hamster.h"
#include "data/hamster/upgrade/Upgrade.h"
#include "data/user/User.h"
#include "data/restrictions/Restriction.h"
#include "data/restrictions/RestrictionType.h"
#include "game/LevelManager.h"
#include "game/balls/Ball.h"
#include "game/balls/BallView.h"
#include "game/balls/color/ColorBall.h"
#include "game/gamefield/GameField.h"
#include "support/LevelBot.h"
#include "support/ReferenceFieldSearch.h"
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
    std::vector<int> used;
    std::string limit = "laser";
    RestrictionType::Kind limitType = RestrictionType::TYPE_LASER;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      auto driver = LevelDriver::realCampaign(static_cast<uint64_t>(experiment * 1000 + index * 10 + seed));
      ASSERT_TRUE(driver->startCampaignLevel(experiment, index)) << experiment + 1 << "-" << index + 1;
      LevelBot bot(*driver);
      bot.addOwnedGadgets();
      const LevelBot::Result result = bot.play(kMaxShots);
      if (const Restriction* r = driver->controller().currentRestriction()) {
        limitType = r->type();
        if (r->type() == RestrictionType::TYPE_BALLS) limit = fmt::format("{} shots", r->baseLimit());
        if (r->type() == RestrictionType::TYPE_TIME) limit = fmt::format("{} s", r->baseLimit() / 1000);
      }
      ++plays;
      best = std::max(best, result.score);
      if (result.won) {
        ++wins;
        ++levelWins;
        levelShots.push_back(result.shots);
        used.push_back(result.limitUsed);
        shots.push_back(result.shots);
      }
    }
    // The limit used by the median win: shots, or seconds of play.
    std::string share;
    if (limitType == RestrictionType::TYPE_BALLS) share = fmt::format(", median {} shots used", median(used));
    if (limitType == RestrictionType::TYPE_TIME) share = fmt::format(", median {} s used", median(used) / 1000);
    lines += fmt::format("  {}-{}: won {}/{}, median shots {}, best score {}, limit {}{}\n", experiment + 1, index + 1,
                         levelWins, kSeeds, median(levelShots), best, limit, share);
    if (levelWins == 0) lost.push_back(fmt::format("{}-{}", experiment + 1, index + 1));
  }
  std::printf("experiment %d: %d%% of seeds won (%d/%d), median shots %d\n%s", experiment + 1, wins * 100 / plays, wins,
              plays, median(shots), lines.c_str());
  EXPECT_TRUE(lost.empty()) << "levels the bot won with no seed: " << fmt::format("{}", fmt::join(lost, ", "));
}

// The field's mask searches find what a plain search of the grid finds, ball for ball and in
// the same order, wherever the bot looks at a shot landing, over every level of the campaign.
TEST_P(LevelBotTest, FieldSearchesMatchAPlainSearchOnEveryLanding) {
  const int experiment = GetParam();
  int groups = 0, drops = 0;
  for (int index = 0; index < kLevels[experiment]; ++index) {
    SCOPED_TRACE(fmt::format("level {}-{}", experiment + 1, index + 1));
    auto driver = LevelDriver::realCampaign(static_cast<uint64_t>(experiment * 1000 + index * 10 + 1));
    ASSERT_TRUE(driver->startCampaignLevel(experiment, index));
    LevelBot bot(*driver);
    bot.addOwnedGadgets();
    bool same = true;
    bot.onLanded = [&](GameField& field, const std::shared_ptr<ColorBall>& landed) {
      ++groups;
      if (field.collectSameColorBalls(landed) != referenceGroup(field, landed) && same) {
        ADD_FAILURE() << "the group of the ball at (" << landed->cellPosition->x << ", " << landed->cellPosition->y
                      << ") differs";
        same = false;
      }
    };
    bot.beforeDrop = [&](GameField& field) {
      ++drops;
      const auto& list = field.collectDisconnectedFromPlankBalls();
      const std::vector<std::shared_ptr<Ball>> loose(list.data.begin(),
                                                     list.data.begin() + static_cast<std::ptrdiff_t>(list.length));
      if (loose != referenceLoose(field) && same) {
        ADD_FAILURE() << "the loose balls differ on a field of " << field.rows() << " rows";
        same = false;
      }
    };
    bot.play(kMaxShots);
    ASSERT_TRUE(same);
  }
  EXPECT_GT(groups, 100);
  EXPECT_GT(drops, 100);
}

// The bot's trace of a shot ends in the cell where the game puts the ball.
TEST(LevelBotAim, TracedCellIsWhereTheShotLands) {
  int shots = 0;
  int missed = 0;
  for (const auto& [experiment, index] : {std::pair{0, 2}, {2, 5}, {4, 9}, {6, 0}, {8, 3}}) {
    auto driver = LevelDriver::realCampaign(7);
    ASSERT_TRUE(driver->startCampaignLevel(experiment, index));
    LevelBot bot(*driver);
    LevelManager& level = driver->controller();
    for (int shot = 0; shot < 12 && level.isGamePlaying && driver->outcome().kind == LevelDriver::Outcome::None;
         ++shot) {
      const auto best = bot.bestShot(bot.queuedBall(0));
      ASSERT_TRUE(best);
      driver->aimAt(best->aim);
      driver->fire();
      const BallViewPtr flying = level.shotBall();
      ASSERT_TRUE(flying);
      const auto ball = flying->ball();
      driver->stepUntil([&] { return level.checkState() != LevelManager::CHECKSTATE_NONE || !level.shotBall(); }, 5000);
      // A rainbow ball lands as a colour ball of its own.
      const auto landed = level.shotBall() ? level.shotBall()->ball() : ball;
      ++shots;
      if (!best->cell || landed->cellPosition != best->cell) ++missed;
      driver->settle();
    }
  }
  EXPECT_GT(shots, 40);
  // The trace sees the field as it is when the shot leaves; a field lowering at its fastest
  // moves a few pixels during the flight, which may put a ball on a cell's edge into the next.
  EXPECT_LE(missed * 12, shots) << missed << " of " << shots << " shots landed elsewhere";
}

// With two balls in the cannon and the swap owned, Vozuv's swap brings the ball that clears
// the field forward; without the swap the bot fires what it has.
TEST(LevelBotGadgets, SwapsWhenTheSecondBallIsWorthMore) {
  struct Case {
    const char* firstBalls;
    bool owned;
    bool swaps;
  };
  for (const Case& c : {Case{"GR", true, true}, Case{"RG", true, false}, Case{"GR", false, false}}) {
    LevelSpec spec;
    spec.rows = {"RRRRRRRRRRR", "G.........."};
    spec.firstBalls = c.firstBalls;
    LevelDriver driver({spec}, 3);
    Hamster* vozuv = driver.user().getHamsterByType(0);
    ASSERT_TRUE(vozuv);
    if (c.owned) vozuv->getUpgradeProgress(0, 0)->setIsBought(true);
    vozuv->updateUpgrades();
    driver.screen().standInCannon().setSize(2);
    driver.startPlay();
    LevelBot bot(driver);
    bot.addOwnedGadgets();
    const LevelBot::Result result = bot.play(1);
    const auto& script = driver.script();
    const bool swapped = std::any_of(script.begin(), script.end(),
                                     [](const std::string& line) { return line.find("swap") != std::string::npos; });
    EXPECT_EQ(swapped, c.swaps) << c.firstBalls << " owned " << c.owned;
    EXPECT_EQ(result.shots, 1);
    // The red ball clears the field; the green one alone does not.
    EXPECT_EQ(result.won, c.swaps || c.firstBalls[0] == 'R');
  }
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelBotTest, ::testing::Range(0, 9), [](const ::testing::TestParamInfo<int>& info) {
  return fmt::format("Experiment{}", info.param + 1);
});

}  // namespace
}  // namespace pelloria::test
