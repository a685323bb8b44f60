// The level tool: its field rules, its designs, its measuring player and the files it writes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Designer.h"
#include "LevelTool.h"
#include "SimField.h"
#include "Simulator.h"

using namespace pelloria::leveltool;
using nlohmann::json;

namespace {

// One experiment around the given levels, with a five-colour palette.
ExperimentPlan planOf(json levels, uint64_t seed = 11) {
  return parsePlan({{"experiment", 4}, {"seed", seed}, {"palette", {5, 2, 10, 3, 7}}, {"levels", levels}});
}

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

ToolOptions fastOptions() {
  ToolOptions o;
  o.runs = 8;
  o.designAttempts = 2;
  return o;
}

}  // namespace

TEST(LevelToolField, HangingFollowsTheGameRules) {
  struct Row {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Pos> loose;
  };
  const Row rows[] = {
      {"odd row hangs from x − 1", {"R", ".R"}, {}},
      {"odd row does not hang from x + 1", {"..R", ".R"}, {{1, 1}}},
      {"metal in row 0", {"M.R", "R"}, {{0, 0}, {0, 1}}},
      {"metal with a ball above", {"R", "M", "R"}, {}},
      {"fixed with a neighbour", {"R", "", "..FR"}, {}},
      {"fixed alone", {"R", "", "..F"}, {{2, 2}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(fieldOf(r.rows).looseCells(), r.loose);
  }
  SimField f = fieldOf({"RRB", "R.B"});
  EXPECT_EQ(f.group(0, 0).size(), 3u);
  f.remove(0, 1);
  EXPECT_EQ(f.height(), 2);  // not the last row: kept
  f.remove(2, 1);
  EXPECT_EQ(f.height(), 1);
}

TEST(LevelToolPlayer, WinsLosesAndKnowsWhy) {
  SimRules clear;
  // A small field of two colours is cleared.
  EXPECT_EQ(simulate(fieldOf({"RRRBBBRRRBB", "RRBBBRRRBBR"}), clear, 1).end, SimEnd::Won);
  // A stone in row 0 can never fall: once the colours are gone the task cannot be done.
  EXPECT_EQ(simulate(fieldOf({"RRRS", "RRR"}), clear, 1).end, SimEnd::Goal);
  // A poison ball that goes off after the first landed shot.
  EXPECT_EQ(simulate(fieldOf({"RBRBRBRBRBR", "BRBRBPBRBRB"}), clear, 1).end, SimEnd::Poison);
  // A deep field lowering fast (a slow player) reaches the laser line.
  SimRules fast;
  fast.scrollSpeed = 0.005;
  fast.secondsPerShot = 60;
  std::vector<std::string> deep(14, "RBRBRBRBRBR");
  EXPECT_EQ(simulate(fieldOf(deep), fast, 1).end, SimEnd::Laser);
  // Three shots are not enough for that field.
  SimRules shots;
  shots.limitType = LIMIT_BALLS;
  shots.limitAmount = 3;
  EXPECT_EQ(simulate(fieldOf(deep), shots, 1).end, SimEnd::Balls);
  // The same seed plays the same game.
  const auto a = simulate(fieldOf(deep), clear, 5), b = simulate(fieldOf(deep), clear, 5);
  EXPECT_EQ(a.scoreByShot, b.scoreByShot);
}

TEST(LevelToolDesign, FieldsHangHoldWhatThePlanAsksAndRepeat) {
  const json levels = json::array({
      {{"shape", "funnel"}, {"rows", 12}, {"colors", 5}, {"kinds", {{"spike", 3}, {"ice", 2}, {"hard", 4}}},
       {"flyItems", 4}, {"keys", 2}, {"task", "flies"}, {"introduce", {"spike", "ice", "hard", "fly", "key", "flies"}}},
      {{"shape", "islands"}, {"rows", 14}, {"colors", 4}, {"kinds", {{"metal", 2}}}},
      {{"map", {"1122#", "#k##f", "..##"}}, {"colors", 2}},
  });
  const ExperimentPlan plan = planOf(levels);
  for (const LevelPlan& level : plan.levels) {
    SCOPED_TRACE(level.index);
    ToolRandom r1(3), r2(3), r3(4);
    const DesignedField a = designField(level, r1);
    const DesignedField b = designField(level, r2);
    const DesignedField c = designField(level, r3);
    EXPECT_EQ(levelFileText(a, level), levelFileText(b, level));
    if (level.map.empty()) {
      EXPECT_NE(levelFileText(a, level), levelFileText(c, level));
    }
    EXPECT_TRUE(a.field.looseCells().empty());
    ASSERT_GT(a.field.height(), 0);
    const auto& last = a.field.rows.back();
    EXPECT_TRUE(std::any_of(last.begin(), last.end(), [](const Cell& cell) { return !cell.empty(); }));
    for (int y = 0; y < a.field.height(); ++y)
      for (int x = 0; x < 11; ++x) {
        const Cell& cell = a.field.at(x, y);
        if (cell.isColor()) {
          EXPECT_NE(std::find(level.palette.begin(), level.palette.end(), cell.color), level.palette.end());
        } else if (!cell.empty() && cell.kind != K_FIXED) {
          EXPECT_GE(y, 2) << "special balls stay below the top rows";
        }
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
  auto count = [&](bool (*pred)(const Cell&)) { return first.field.count(pred); };
  EXPECT_EQ(count([](const Cell& c) { return c.kind == K_SPIKE; }), 3);
  EXPECT_EQ(count([](const Cell& c) { return c.kind == K_ICE; }), 2);
  EXPECT_EQ(count([](const Cell& c) { return c.kind == K_HARD; }), 4);
  EXPECT_EQ(count([](const Cell& c) { return c.item == I_FLY; }), 4);
  EXPECT_EQ(count([](const Cell& c) { return c.item == I_KEY; }), 2);
  ToolRandom r2(3);
  const DesignedField islands = designField(plan.levels[1], r2);
  EXPECT_GT(islands.field.count([](const Cell& c) { return c.kind == K_FIXED; }), 0);
  // A plan asking for more than the field can hold is refused.
  const ExperimentPlan crowded = planOf(json::array({{{"rows", 2}, {"kinds", {{"stone", 30}}}}}));
  ToolRandom r4(1);
  EXPECT_THROW(designField(crowded.levels[0], r4), std::runtime_error);
}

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
    Introduced introduced;
    if (r.fault) {
      try {
        buildLevel(plan, plan.levels[0], fastOptions(), introduced);
        ADD_FAILURE() << "built";
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(r.fault), std::string::npos) << e.what();
      }
    } else {
      EXPECT_NO_THROW(buildLevel(plan, plan.levels[0], fastOptions(), introduced));
      EXPECT_TRUE(introduced.count("stone"));
    }
  }
}

TEST(LevelToolCampaign, WorkedOutNumbersAndTheFilesWritten) {
  const json levels = json::array({
      {{"rows", 10}, {"colors", 4}, {"keys", 2}, {"task", "score"}, {"limit", "balls"},
       {"introduce", {"key", "score", "balls"}}, {"boosters", {3, 2}}},
      {{"rows", 8}, {"colors", 4}, {"keys", 1}, {"kinds", {{"poison", 1}}}, {"introduce", {"poison"}}, {"bonusHamster", 1}},
  });
  Campaign campaign;
  campaign.experiments.push_back(planOf(levels));
  campaign.experiments.push_back(planOf(json::array({{{"rows", 6}, {"colors", 3}, {"keys", 1}}}), 12));
  campaign.experiments.back().number = 5;
  campaign.fake = {{"title", "6"}, {"fake", true}};
  const CampaignResult result = buildCampaign(campaign, fastOptions());
  ASSERT_EQ(result.levels.size(), 3u);

  const json score = result.levels[0].campaignEntry;
  const auto stars = score.at("scoresNeeded").get<std::vector<int>>();
  ASSERT_EQ(stars.size(), 3u);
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
  EXPECT_EQ(file["experiments"][1]["starsNeeded"], 3);
  EXPECT_EQ(file["experiments"][2]["fake"], true);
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

TEST(LevelToolCampaign, CommittedPlansLoad) {
  ToolOptions options;
  const Campaign campaign = loadCampaign(std::string(PELLORIA_SOURCE_DIR) + "/tools/leveltool/plans", options);
  ASSERT_EQ(campaign.experiments.size(), 9u);
  size_t levels = 0;
  for (const auto& e : campaign.experiments) levels += e.levels.size();
  EXPECT_EQ(levels, 125u);
  EXPECT_TRUE(campaign.fake.value("fake", false));
}
