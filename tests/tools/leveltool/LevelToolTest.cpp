// The level tool: its field rules, its designs, its measuring through the game, the limits it
// sets to the curve and the files, chart and table it writes.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Chart.h"
#include "Designer.h"
#include "LevelTool.h"
#include "Measure.h"
#include "SimField.h"
#include "support/LevelBot.h"
#include "support/LevelDriver.h"
#include "support/TempDir.h"

using namespace pelloria::leveltool;
using nlohmann::json;

namespace {

// One experiment around the given levels, with a five-colour palette.
ExperimentPlan planOf(json levels, uint64_t seed = 11) {
  // The experiment number is 4 for all callers; a test that needs a second experiment overwrites
  // the number afterwards, as the campaign test does with 5.
  return parsePlan({{"experiment", 4}, {"seed", seed}, {"palette", {5, 2, 10, 3, 7}}, {"levels", levels}});
}

// Builds a field from text, one character for each cell. R and B are balls of colours 5 and 2, the
// letters S, M, F and P are special kinds, and other characters such as the dot leave a default
// cell. Each row is added before its cells are set, and characters past the eleventh are ignored.
SimField fieldOf(const std::vector<std::string>& rows) {
  SimField f;
  for (size_t y = 0; y < rows.size(); ++y) {
    f.rows.emplace_back();
    for (size_t x = 0; x < rows[y].size() && x < 11; ++x) {
      const char c = rows[y][x];
      Cell cell;
      if (c == 'R') cell = Cell::colored(5);
      if (c == 'B') cell = Cell::colored(2);
      if (c == 'S') cell = Cell::special(K_STONE);
      if (c == 'M') cell = Cell::special(K_METAL);
      if (c == 'F') cell = Cell::special(K_FIXED);
      if (c == 'P') cell = Cell::special(K_POISON, 1);
      f.at(static_cast<int>(x), static_cast<int>(y)) = cell;
    }
  }
  return f;
}

// Few plays, one design attempt and one job keep level building short. With 4 plays a win share
// moves in steps of 0.25, so the test that checks rates raises the number of plays.
ToolOptions fastOptions() {
  ToolOptions o;
  o.plays = 4;
  o.strongPlays = 2;
  o.jobs = 1;
  o.designAttempts = 1;
  o.tuneRounds = 2;
  return o;
}

// A level of two colours in short bands, as the game reads it.
LevelUnderTest bandsLevel(int limitType, int limitAmount) {
  json rows = json::array();
  for (int y = 0; y < 6; ++y) {
    json row = json::array();
    // The integer division pairs the columns, and adding y shifts the pattern by one band in each
    // row: row 0 begins 2 2 5 5, row 1 begins 5 5 2 2.
    for (int x = 0; x < 11; ++x) row.push_back({{"type", 1}, {"color", (x / 2 + y) % 2 ? 5 : 2}, {"item", 0}});
    rows.push_back(row);
  }
  const json file = {{"gameField", rows}, {"scrollSpeed", 0}, {"ballsLimit", -1}};
  const json entry = {{"title", "1"},
                      {"task", {{"type", TASK_CLEAR}}},
                      {"restriction", {{"type", limitType}, {"amount", limitAmount}}},
                      {"scoresNeeded", {100, 200, 300}},
                      {"keys", 0}};
  return {3, 1, entry, file.dump()};
}

}  // namespace

// Each row gives a field and the cells that must come out loose. In the second case the ball at
// (1,1) could hang only from (0,0) or (1,0), so the one at (2,0) does not hold it. Metal does not
// hang from the top by itself, so in the third case it falls and takes the ball below with it. A
// fixed cell holds as long as it has a neighbour.
TEST(LevelToolField, HangingFollowsTheGameRules) {
  struct Row {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Pos> loose;
  };
  const Row rows[] = {
      {"odd row hangs from x − 1", {"R", ".R"}, {}},      {"odd row does not hang from x + 1", {"..R", ".R"}, {{1, 1}}},
      {"metal in row 0", {"M.R", "R"}, {{0, 0}, {0, 1}}}, {"metal with a ball above", {"R", "M", "R"}, {}},
      {"fixed with a neighbour", {"R", "", "..FR"}, {}},  {"fixed alone", {"R", "", "..F"}, {{2, 2}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(fieldOf(r.rows).looseCells(), r.loose);
  }
  // The field's neighbours are the game's: an even row leans right, an odd one left.
  const SimField f = fieldOf({"RRB", "R.B"});
  // Neighbours are positions inside the field, whether filled or not: (1,1) is listed although its
  // cell is empty, while places left of column 0 or below the last row are left out.
  EXPECT_EQ(f.neighbours(0, 1), (std::vector<Pos>{{0, 0}, {1, 1}}));
  EXPECT_EQ(f.neighbours(1, 0), (std::vector<Pos>{{2, 0}, {2, 1}, {1, 1}, {0, 0}}));
  EXPECT_TRUE(f.hasBallsOnTop(0, 1));
  EXPECT_FALSE(f.hasBallsOnTop(1, 0));
}

// Plays an easy level with 200 shots through both bots and checks how the numbers of a play
// relate, then uses the need it measured as the limit of further plays.
TEST(LevelToolMeasure, BothBotsPlayTheLevelThroughTheGame) {
  const LevelUnderTest open = bandsLevel(LIMIT_BALLS, 200);
  for (Bot bot : {Bot::Strong, Bot::PlayerLike}) {
    SCOPED_TRACE(bot == Bot::Strong ? "strong" : "player-like");
    const Play play = playLevel(open, bot, 5);
    EXPECT_TRUE(play.won) << play.end;
    EXPECT_EQ(play.end, "won");
    EXPECT_GT(play.shots, 0);
    // The win needed no more shots than were fired; the steps climb to the win's score.
    EXPECT_GE(play.needToWin, 1);
    EXPECT_LE(play.needToWin, play.shots);
    ASSERT_FALSE(play.steps.empty());
    EXPECT_EQ(play.steps.back().score, play.topScore);
    EXPECT_LE(play.topScore, play.score) << "the win adds the shots left";
    // Scores must rise strictly from step to step, but the need may stay equal, since one shot can
    // reach more than one score.
    for (size_t i = 1; i < play.steps.size(); ++i) {
      EXPECT_GT(play.steps[i].score, play.steps[i - 1].score);
      EXPECT_GE(play.steps[i].need, play.steps[i - 1].need);
    }
  }
  // One shot fewer than the win needed loses the same play on its limit; the need itself wins.
  const Play play = playLevel(open, Bot::PlayerLike, 5);
  // The same seed and bot are used again, so only the limit differs. If the open play needed 30
  // shots, a limit of 29 must lose and one of 30 must win.
  const Play tight = playLevel(bandsLevel(LIMIT_BALLS, play.needToWin - 1), Bot::PlayerLike, 5);
  EXPECT_FALSE(tight.won);
  EXPECT_NE(tight.end.find(" 1"), std::string::npos) << tight.end;
  EXPECT_TRUE(playLevel(bandsLevel(LIMIT_BALLS, play.needToWin), Bot::PlayerLike, 5).won);
  // A time limit's need is in seconds, and the player-like bot takes its time there.
  const Play timed = playLevel(bandsLevel(LIMIT_TIME, 600), Bot::PlayerLike, 5);
  ASSERT_TRUE(timed.won);
  // This asks for at least two seconds between shots: 21 shots have 20 gaps, so the need must be
  // 40 seconds or more.
  EXPECT_GE(timed.needToWin, 2 * (timed.shots - 1));
}

TEST(LevelToolMeasure, PlaysSideBySideAnswerAsOnePlayerDoes) {
  const LevelUnderTest level = bandsLevel(LIMIT_BALLS, 200);
  std::vector<std::string> alone, together;
  // The two calls differ only in the last argument, the number of jobs. The lists are compared in
  // order, so results must come back by play number and not by which process ended first.
  for (const Play& p : measureLevel(level, Bot::PlayerLike, 5, 1)) alone.push_back(playText(p));
  for (const Play& p : measureLevel(level, Bot::PlayerLike, 5, 3)) together.push_back(playText(p));
  EXPECT_EQ(alone, together);
  // A play must survive being written as text and read back without losing anything the text
  // holds.
  EXPECT_EQ(playText(playFromText(alone[0])), alone[0]);
  // Seeds differ from play to play, and a fault in a process is reported.
  EXPECT_NE(alone[0], alone[1]);
  // Four jobs run two at a time and only the last one throws. The whole call must then throw too,
  // and not return the three good answers.
  EXPECT_THROW(runSideBySide(4, 2,
                             [](int i) -> std::string {
                               if (i == 3) throw std::runtime_error("broken");
                               return "fine";
                             }),
               std::runtime_error);
}

// A committed level played by the tool, at its place in a campaign of its own, is the same
// play as the game's own campaign gives it with the same seed: the content tests replay the
// tool's plays.
TEST(LevelToolMeasure, PlaysOfACommittedLevelAreTheGamesOwn) {
  const std::string data = std::string(PELLORIA_SOURCE_DIR) + "/assets/data";
  const json campaign = json::parse(pelloria::test::TempDir::read(data + "/experiments_config.json"));
  // The experiment counts from 1 and the level index from 0, so {2, 4} is level 2-5 and reads
  // level2-5_config.json. That is why the campaign's list is indexed with experiment - 1.
  for (const auto& [experiment, index] : {std::pair{2, 4}, {7, 0}}) {
    SCOPED_TRACE(fmt::format("{}-{}", experiment, index + 1));
    const LevelUnderTest level{
        experiment, index, campaign["experiments"][experiment - 1]["levels"][index],
        pelloria::test::TempDir::read(data + fmt::format("/levels/level{}-{}_config.json", experiment, index + 1))};
    for (int attempt = 0; attempt < 2; ++attempt) {
      // The bot and the driver count experiments from 0, unlike LevelUnderTest. Both sides must
      // get this one seed, as another would give a different play.
      const uint64_t seed = pelloria::test::LevelBot::attemptSeed(experiment - 1, index, attempt);
      const Play tool = playLevel(level, Bot::PlayerLike, seed);
      auto driver = pelloria::test::LevelDriver::realCampaign(seed);
      ASSERT_TRUE(driver->startCampaignLevel(experiment - 1, index));
      pelloria::test::LevelBot bot(*driver, pelloria::test::LevelBot::Policy::playerLike(), seed);
      bot.addOwnedGadgets();
      const auto game = bot.play(400);
      EXPECT_EQ(tool.won, game.won);
      EXPECT_EQ(tool.shots, game.shots);
      EXPECT_EQ(tool.score, game.score);
    }
  }
}

// Designs each level twice from one seed and once from another, then checks the field cell by cell
// against its plan. After that it counts what the first two levels hold and asks for a level that
// cannot be built.
TEST(LevelToolDesign, FieldsHangHoldWhatThePlanAsksAndRepeat) {
  const json levels = json::array({
      {{"shape", "funnel"},
       {"rows", 12},
       {"colors", 5},
       {"kinds", {{"spike", 3}, {"ice", 2}, {"hard", 4}}},
       {"flyItems", 4},
       {"keys", 2},
       {"task", "flies"},
       {"introduce", {"spike", "ice", "hard", "fly", "key", "flies"}}},
      {{"shape", "islands"}, {"rows", 14}, {"colors", 4}, {"kinds", {{"metal", 2}}}},
      {{"map", {"1122#", "#k##f", "..##"}}, {"colors", 2}},
  });
  const ExperimentPlan plan = planOf(levels);
  for (const LevelPlan& level : plan.levels) {
    SCOPED_TRACE(level.index);
    // Each design gets a generator of its own, because drawing numbers moves the generator on. r1
    // and r2 share a seed and must give equal files; r3 must give another one.
    ToolRandom r1(3), r2(3), r3(4);
    const DesignedField a = designField(level, r1);
    const DesignedField b = designField(level, r2);
    const DesignedField c = designField(level, r3);
    EXPECT_EQ(levelFileText(a, level), levelFileText(b, level));
    // A level drawn as a map is left out, since its cells come from the plan and another seed need
    // not change them.
    if (level.map.empty()) {
      EXPECT_NE(levelFileText(a, level), levelFileText(c, level));
    }
    // A loose cell would have nothing to hang from at the start of the level, so a finished field
    // must have none.
    EXPECT_TRUE(a.field.looseCells().empty());
    ASSERT_GT(a.field.height(), 0);
    const auto& last = a.field.rows.back();
    // The last row must hold something, so the height of a field does not count empty rows at its
    // end.
    EXPECT_TRUE(std::any_of(last.begin(), last.end(), [](const Cell& cell) { return !cell.empty(); }));
    for (int y = 0; y < a.field.height(); ++y)
      for (int x = 0; x < 11; ++x) {
        const Cell& cell = a.field.at(x, y);
        if (cell.isColor()) {
          EXPECT_NE(std::find(level.palette.begin(), level.palette.end(), cell.color), level.palette.end());
        } else if (!cell.empty() && cell.kind != K_FIXED) {
          // Rows 0 and 1 may hold only coloured balls, fixed cells and empty cells.
          EXPECT_GE(y, 2) << "special balls stay below the top rows";
        }
        // For each fly the whole field is searched for ice, which must be at least three steps
        // away.
        if (cell.item != I_FLY) continue;
        for (int v = 0; v < a.field.height(); ++v) {
          for (int u = 0; u < 11; ++u) {
            if (a.field.at(u, v).kind == K_ICE) {
              EXPECT_GT(hexDistance({x, y}, {u, v}), 2);
            }
          }
        }
      }
  }
  ToolRandom r(3);
  const DesignedField first = designField(plan.levels[0], r);
  // The predicate is a plain function pointer, so the lambdas passed to it cannot capture
  // anything.
  auto count = [&](bool (*pred)(const Cell&)) { return first.field.count(pred); };
  EXPECT_EQ(count([](const Cell& c) { return c.kind == K_SPIKE; }), 3);
  EXPECT_EQ(count([](const Cell& c) { return c.kind == K_ICE; }), 2);
  EXPECT_EQ(count([](const Cell& c) { return c.kind == K_HARD; }), 4);
  EXPECT_EQ(count([](const Cell& c) { return c.item == I_FLY; }), 4);
  EXPECT_EQ(count([](const Cell& c) { return c.item == I_KEY; }), 2);
  ToolRandom r2(3);
  const DesignedField islands = designField(plan.levels[1], r2);
  // The plan of this level names only metal, so the fixed cells come from the islands shape
  // itself; they hold up balls that have no link to the top row.
  EXPECT_GT(islands.field.count([](const Cell& c) { return c.kind == K_FIXED; }), 0);
  // A plan asking for more than the field can hold is refused.
  const ExperimentPlan crowded = planOf(json::array({{{"rows", 2}, {"kinds", {{"stone", 30}}}}}));
  ToolRandom r4(1);
  // Two rows of 11 cells have room for at most 22 balls, so 30 stones cannot fit.
  EXPECT_THROW(designField(crowded.levels[0], r4), std::runtime_error);
}

// Each row is a plan of one level with a part of the fault text expected, or null where the level
// must build.
TEST(LevelToolCampaign, LevelsObeyTheIntroductionsAndTheLimits) {
  struct Row {
    const char* name;
    json level;
    const char* fault;  // none: built
  };
  const Row rows[] = {
      {"a kind before its introduction", {{"rows", 8}, {"kinds", {{"stone", 2}}}}, "uses stone before"},
      {"an introduction not shown", {{"rows", 8}, {"introduce", {"snow"}}}, "does not show"},
      {"clock items without a time limit", {{"rows", 8}, {"items", {{"clock", 1}}}}, "need a time limit"},
      {"extra shots without a shots limit", {{"rows", 8}, {"items", {{"addballs", 1}}}}, "need a shots limit"},
      {"a time limit before its introduction", {{"rows", 8}, {"limit", "time"}}, "uses time before"},
      {"introduced here", {{"rows", 8}, {"kinds", {{"stone", 2}}}, {"introduce", {"stone"}}}, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const ExperimentPlan plan = planOf(json::array({r.level}));
    // A fresh set for each row means nothing has been introduced yet, so a level may use only what
    // it introduces itself.
    Introduced introduced;
    if (r.fault) {
      try {
        buildLevel(plan, plan.levels[0], fastOptions(), introduced);
        // Reached only when buildLevel did not throw, which is a failure for these rows.
        ADD_FAILURE() << "built";
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(r.fault), std::string::npos) << e.what();
      }
    } else {
      EXPECT_NO_THROW(buildLevel(plan, plan.levels[0], fastOptions(), introduced));
      // buildLevel adds what the level introduces to the set, so the levels after it may use it.
      EXPECT_TRUE(introduced.count("stone"));
    }
  }
}

TEST(LevelToolCampaign, WorkedOutNumbersAndTheFilesWritten) {
  const json levels = json::array({
      {{"rows", 10},
       {"colors", 4},
       {"keys", 2},
       {"task", "score"},
       {"limit", "balls"},
       {"introduce", {"key", "score", "balls"}},
       {"boosters", {3, 2}}},
      {{"rows", 8},
       {"colors", 4},
       {"keys", 1},
       {"kinds", {{"poison", 1}}},
       {"introduce", {"poison"}},
       {"bonusHamster", 1}},
  });
  Campaign campaign;
  campaign.experiments.push_back(planOf(levels));
  // Neither this experiment nor the second level above introduces keys, though both use them: what
  // the first level introduced counts for the rest of the campaign.
  campaign.experiments.push_back(planOf(json::array({{{"rows", 6}, {"colors", 3}, {"keys", 1}}}), 12));
  campaign.experiments.back().number = 5;
  campaign.fake = {{"title", "6"}, {"fake", true}};
  const CampaignResult result = buildCampaign(campaign, fastOptions());
  // Two levels and one level make three; the placeholder experiment has none to build.
  ASSERT_EQ(result.levels.size(), 3u);

  const json score = result.levels[0].campaignEntry;
  const auto stars = score.at("scoresNeeded").get<std::vector<int>>();
  ASSERT_EQ(stars.size(), 3u);
  // The score to reach is the first star's score, so completing the task earns at least one star.
  EXPECT_EQ(score.at("task").at("amount").get<int>(), stars[0]);
  EXPECT_LT(stars[0], stars[1]);
  EXPECT_LT(stars[1], stars[2]);
  EXPECT_GT(score.at("restriction").at("amount").get<int>(), 0);
  EXPECT_EQ(score.at("keys"), 2);
  EXPECT_EQ(score.at("boosters"), json({3, 2}));
  EXPECT_EQ(result.levels[1].campaignEntry.at("bonusHamster"), 1);

  // The campaign: keys needed are the keys of the experiment before; the placeholder closes it.
  const json file = json::parse(result.campaignText);
  ASSERT_EQ(file.at("experiments").size(), 3u);
  EXPECT_EQ(file["experiments"][0]["starsNeeded"], 0);
  // The experiment before asks for 2 keys in its first level and 1 in its second, so 3 are needed
  // here. The first experiment has none before it and needs 0.
  EXPECT_EQ(file["experiments"][1]["starsNeeded"], 3);
  EXPECT_EQ(file["experiments"][2]["fake"], true);
  // Results run through the experiments in order, so the third is the only level of experiment 5.
  // File names count levels from 1.
  EXPECT_EQ(result.levels[2].name, "level5-1_config");

  // A level file: rows of 11 cells, each null or a record of the cell format.
  const json level = json::parse(result.levels[1].fileText);
  EXPECT_EQ(level.at("ballsLimit"), -1);
  EXPECT_TRUE(level.at("scrollSpeed").is_number());
  int poison = 0;
  for (const auto& row : level.at("gameField")) {
    ASSERT_EQ(row.size(), 11u);
    for (const auto& cell : row) {
      if (cell.is_null()) continue;
      const int type = cell.at("type");
      // What a record must hold depends on its type: a coloured ball has a colour and an item,
      // poison has a counter of at least 8, and the other kinds must have no colour.
      if (type == K_COLOR) {
        EXPECT_TRUE(cell.contains("color") && cell.contains("item"));
      } else if (type == K_POISON) {
        EXPECT_GE(cell.at("counter").get<int>(), 8);
        ++poison;
      } else {
        EXPECT_FALSE(cell.contains("color"));
      }
    }
  }
  EXPECT_EQ(poison, 1);
}

TEST(LevelToolCampaign, LimitsAndLoweringAreSetToThePlannedRate) {
  ToolOptions options = fastOptions();
  // With eight plays the win share moves in steps of 0.125, which is fine enough for the tolerance
  // used below.
  options.plays = 8;
  struct Case {
    const char* name;
    json level;
    double rate;
  };
  const Case cases[] = {
      {"shots", {{"rows", 8}, {"colors", 3}, {"limit", "balls"}, {"introduce", {"balls"}}}, 0.5},
      {"time", {{"rows", 8}, {"colors", 3}, {"limit", "time"}, {"introduce", {"time"}}}, 0.25},
      {"score in shots",
       {{"rows", 8}, {"colors", 3}, {"task", "score"}, {"limit", "balls"}, {"introduce", {"score", "balls"}}},
       0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExperimentPlan plan = planOf(json::array({c.level}));
    // The rate is set on the parsed plan because these levels have no curve to give them one.
    plan.levels[0].rate = c.rate;
    Introduced introduced;
    const LevelResult r = buildLevel(plan, plan.levels[0], options, introduced);
    ASSERT_TRUE(r.measured);
    // Eight plays: the limit lets the planned share of them through, give or take one.
    EXPECT_NEAR(r.measured->player, c.rate, 0.13) << r.report;
    EXPECT_DOUBLE_EQ(r.measured->plan, c.rate);
    EXPECT_GT(r.measured->strong, 0);
  }
  // A lowering field won too often lowers faster.
  ExperimentPlan lowering = planOf(json::array(
      {{{"rows", 8}, {"colors", 3}, {"scrollSpeed", 0.0005}, {"tuneField", true}, {"introduce", {"lowering"}}}}));
  lowering.levels[0].rate = 0.3;
  Introduced introduced;
  const LevelResult r = buildLevel(lowering, lowering.levels[0], options, introduced);
  ASSERT_TRUE(r.measured);
  // Tuning starts from the planned speed of 0.0005 and must have raised it to bring the wins down
  // towards 0.3.
  EXPECT_GT(r.measured->scrollSpeed, 0.0005) << r.report;
  // The speed is turned into text by the same JSON library, so the digits searched for match those
  // in the level file.
  EXPECT_NE(r.fileText.find(nlohmann::json(r.measured->scrollSpeed).dump()), std::string::npos);
}

TEST(LevelToolCampaign, CommittedPlansLoad) {
  ToolOptions options;
  const Campaign campaign = loadCampaign(std::string(PELLORIA_SOURCE_DIR) + "/tools/leveltool/plans", options);
  ASSERT_EQ(campaign.experiments.size(), 9u);
  size_t levels = 0;
  for (const auto& e : campaign.experiments) levels += e.levels.size();
  // The counts follow the committed plans, so adding or removing a level there means changing this
  // number too.
  EXPECT_EQ(levels, 125u);
  EXPECT_TRUE(campaign.fake.value("fake", false));
  // With 40 plays a single one moves a measured rate by no more than 2.5%.
  EXPECT_GE(options.plays, 40);
}

// The planned curve: the first experiment keeps its own values; from the second on the rates
// fall from about 85% to about 40%, each experiment opens easier than the last one closed, a
// hard level comes every four to six levels at about 0.6 of its neighbours, none below 15%.
TEST(LevelToolCampaign, CommittedCurveRisesAsPlanned) {
  ToolOptions options;
  const Campaign campaign = loadCampaign(std::string(PELLORIA_SOURCE_DIR) + "/tools/leveltool/plans", options);
  for (const LevelPlan& level : campaign.experiments[0].levels) EXPECT_FALSE(level.rate);
  std::vector<double> trend;  // the rates of the levels that are not hard, in campaign order
  double closed = 0;          // the trend where the experiment before ended
  int sinceHard = 0;
  for (size_t e = 1; e < campaign.experiments.size(); ++e) {
    std::vector<double> rates;
    for (const LevelPlan& level : campaign.experiments[e].levels) {
      ASSERT_TRUE(level.rate) << e + 1 << "-" << level.index + 1;
      rates.push_back(*level.rate);
    }
    // The index at which this experiment's first level that is not hard will land in the trend.
    const size_t opened = trend.size();
    for (size_t i = 0; i < rates.size(); ++i) {
      SCOPED_TRACE(fmt::format("{}-{}", e + 1, i + 1));
      EXPECT_GE(rates[i], 0.15);
      // Takes the lower rate of the levels beside this one within the experiment. It starts at 1,
      // the highest rate, so the first and last levels are compared with their one neighbour.
      double neighbours = 1;
      if (i > 0) neighbours = std::min(neighbours, rates[i - 1]);
      if (i + 1 < rates.size()) neighbours = std::min(neighbours, rates[i + 1]);
      // Counts up to and including this level and is not reset between experiments, so the spacing
      // of hard levels also holds across their borders.
      ++sinceHard;
      // A level counts as hard when it is well below both neighbours. Between 0.8 and 0.82 a rate
      // of 0.48 is under 0.64 and so is hard, at 0.6 of the lower one; a rate of 0.7 belongs to
      // the trend.
      if (rates[i] < 0.8 * neighbours) {
        EXPECT_NEAR(rates[i] / neighbours, 0.6, 0.05);
        EXPECT_GE(sinceHard, 4);
        EXPECT_LE(sinceHard, 6);
        sinceHard = 0;
      } else {
        trend.push_back(rates[i]);
      }
    }
    // For the first experiment looked at, closed is still 0, so the check has an effect only from
    // the next one on.
    EXPECT_GT(trend[opened], closed) << "experiment " << e + 1 << " opens harder than the last one closed";
    closed = trend.back();
  }
  EXPECT_NEAR(trend.front(), 0.85, 0.03);
  EXPECT_NEAR(trend.back(), 0.40, 0.05);
}

TEST(LevelToolCampaign, ABrokenCurveIsRefused) {
  struct Case {
    const char* name;
    json curve;
    const char* fault;
  };
  // The curve file gives rates in percent, while a loaded level holds a share: 50 here is 0.5
  // there.
  const Case cases[] = {
      {"rates for each level", json::array({{{"experiment", 4}, {"rates", {50}}}}), "has 2 levels and 1 rates"},
      {"no rate below 15", json::array({{{"experiment", 4}, {"rates", {50, 10}}}}), "within 15..100"},
      {"a known experiment", json::array({{{"experiment", 5}, {"rates", {50, 40}}}}), "no experiment 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made inside the loop, so each case loads from a new folder that is gone before the next one
    // starts.
    pelloria::test::TempDir dir;
    // The experiment is the same valid one each time, number 4 with two levels, so only the curve
    // can cause the fault.
    pelloria::test::TempDir::write(dir / "e.json",
                                   json{{"experiment", 4},
                                        {"palette", {5, 2}},
                                        {"levels", {{{"rows", 4}, {"colors", 2}}, {{"rows", 4}, {"colors", 2}}}}}
                                       .dump());
    pelloria::test::TempDir::write(dir / "campaign.json", json{{"experiments", {"e.json"}}, {"curve", c.curve}}.dump());
    ToolOptions options;
    try {
      loadCampaign(dir.path(), options);
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
}

TEST(LevelToolChart, DrawsBothBotsThePlanTheExperimentsAndTheHardLevels) {
  std::vector<LevelResult> levels;
  const double plans[] = {0.8, 0.8, 0.45, 0.8, 0.75, 0.7};
  for (int i = 0; i < 6; ++i) {
    LevelResult r;
    // The first four levels become 2-1 to 2-4 and the last two 3-1 and 3-2.
    r.experiment = i < 4 ? 2 : 3;
    r.index = i < 4 ? i : i - 4;
    Measured m;
    m.plan = plans[i];
    // The player's rate is kept 0.05 above the plan, so that mixing up the two would show in the
    // table below.
    m.player = plans[i] + 0.05;
    m.strong = 1;
    m.task = "clear";
    m.limit = "20 shots";
    m.stars = {100, 200, 300};
    r.measured = m;
    levels.push_back(r);
  }
  LevelResult unplanned;  // the first experiment's levels are left out
  unplanned.experiment = 1;
  unplanned.measured = Measured{};
  // Putting this level in front moves the others up by one: position 3 is now the planned 0.45
  // between two levels of 0.8.
  levels.insert(levels.begin(), unplanned);
  EXPECT_TRUE(plannedHard(levels, 3));
  EXPECT_FALSE(plannedHard(levels, 2));
  EXPECT_FALSE(plannedHard(levels, 4)) << "the level after the hard one";

  const std::string svg = curveSvg(levels);
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
    return n;
  };
  // One line each for the two bots and the plan.
  EXPECT_EQ(count("<polyline"), 3u);
  EXPECT_EQ(count(">experiment 2<"), 1u);
  EXPECT_EQ(count(">experiment 3<"), 1u);
  EXPECT_EQ(count(">experiment 1<"), 0u);
  EXPECT_EQ(count("fill=\"#fbe9e7\""), 2u) << "one hard level and the legend";
  // One circle for each of the six levels with a planned rate.
  EXPECT_EQ(count("<circle"), 6u);

  const std::string table = curveTable(levels);
  // Index 2 of experiment 2 is shown as 2-3. The last three columns are the plan at 45%, the
  // player-like bot at 45 + 5 = 50%, and the strong bot at 100%.
  EXPECT_NE(table.find("| 2-3 (hard) | clear | 20 shots | 0.00000 | 45% | 50% | 100% |"), std::string::npos) << table;
  EXPECT_EQ(table.find("| 1-"), std::string::npos);

  // Both marker lines stay and only the text between them is replaced, so the same file can be
  // updated again. An end marker that comes before the start marker is an error.
  EXPECT_EQ(replaceBetween("a\n<b>\nold\n<e>\nz", "<b>", "<e>", "new\n"), "a\n<b>\nnew\n<e>\nz");
  EXPECT_THROW(replaceBetween("a <e> <b>", "<b>", "<e>", ""), std::runtime_error);
}
