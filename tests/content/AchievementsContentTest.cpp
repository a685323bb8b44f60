// The trophy file as shipped: its records, their stages and rewards, and that the campaign's
// levels, stars, keys and fields can win every stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "data/EmbeddedFiles.h"
#include "data/achievements/AbstractLevelAchievement.h"
#include "data/achievements/AbstractUpgradeFullAchievement.h"
#include "data/achievements/AchievementType.h"
#include "data/achievements/AchievementsManager.h"
#include "game/balls/BallColors.h"
#include "game/balls/color/ColorBall.h"
#include "game/gamefield/GameField.h"
#include "platform/core/Trace.h"

namespace pelloria {
namespace {

using nlohmann::json;
using T = AchievementType;

// Checks the shipped trophy records from three sides: against a fixed table and format rules,
// against the trophies the manager builds from them, and against what the campaign can yield. The
// fixture reloads the records for each test and resets the manager's shared state before and after
// it. For the last side, campaignFacts() reads the experiments and their level fields, pops groups
// on a GameField, and returns the totals and maxima that the final test holds against each amount.
// A file that is absent or does not parse becomes a null json, so a missing file shows up as a
// failed check and not as an exception.
json embedded(const std::string& name) {
  const auto bytes = EmbeddedFiles::find(name);
  if (!bytes) return json();
  json parsed = json::parse(bytes->begin(), bytes->end(), nullptr, false);
  return parsed.is_discarded() ? json() : parsed;
}

// Gives the fallback when the value is missing or is not a whole number, so "5" and 2.5 both count
// as absent. Where 0 is a legal value, as for id and stage, the checks pass -1 so that a missing
// entry cannot pass for 0.
int intOr(const json& object, const char* key, int fallback) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_number_integer()) return fallback;
  return object[key].get<int>();
}

// What the campaign gives to win trophies with.
struct CampaignFacts {
  int levels = 0;                // levels with three star scores
  int keys = 0;                  // keys in all the fields
  int keyOpenedExperiments = 0;  // experiments the keys of the one before can open
  int scoreBound = 0;            // the most a ball-limited level can score
  int greenGroup = 0;            // the largest green group a shot can join
  int drop = 0;                  // the most balls one popped group lets fall
  int fieldBalls = 0;            // the largest field
};

// Each one-colour group of plain balls that a shot can complete (two or more) is popped and put
// back; the balls that no longer hang meanwhile are counted.
int largestDrop(const json& rows) {
  // All groups are gathered before the first ball is removed, since removing during the walk would
  // change the field being walked.
  GameField field(&rows);
  std::vector<std::vector<std::pair<ColorBallPtr, CellPoint>>> groups;
  // Holds every member of the groups already collected, so that a group is taken once, from the
  // first of its balls the walk meets, and not once for each ball.
  std::set<const Ball*> seen;
  for (const auto& row : field.field)
    for (const auto& ball : row) {
      // The cast gives null for an empty cell and for a ball that is not a ColorBall; both are
      // passed over.
      auto colour = std::dynamic_pointer_cast<ColorBall>(ball);
      if (!colour || seen.count(colour.get())) continue;
      std::vector<std::pair<ColorBallPtr, CellPoint>> plain;
      for (const auto& member : field.collectSameColorBalls(colour)) {
        // Marked before the plain test, so that members needing more than one removal do not start
        // the same group again.
        seen.insert(member.get());
        // The cell is stored by value next to the ball, because the ball has to go back to exactly
        // that place after the count.
        if (member->getRemovesLeft() == 1) plain.emplace_back(member, *member->cellPosition);
      }
      // Two balls are enough because the shot itself is the third of the group.
      if (plain.size() >= 2) groups.push_back(std::move(plain));
    }
  int most = 0;
  for (const auto& group : groups) {
    // The group is taken out, the hanging balls are counted and the group is put back before the
    // next one, so each group is measured on the full field. If three balls hold up four others,
    // the result is 4: the popped three are already gone and do not count as fallen.
    for (const auto& [ball, cell] : group) field.removeBall(ball);
    most = std::max(most, static_cast<int>(field.collectDisconnectedFromPlankBalls().length));
    for (const auto& [ball, cell] : group) field.addBall(ball, cell);
  }
  return most;
}

// Works on the field as it is loaded, so the result leaves out the shot; campaignFacts() adds it.
// Returns 0 for a field without green balls.
int largestGreenGroup(const json& rows) {
  GameField field(&rows);
  int most = 0;
  for (const auto& row : field.field)
    for (const auto& ball : row) {
      auto colour = std::dynamic_pointer_cast<ColorBall>(ball);
      if (colour && colour->color == BallColors::GREEN)
        most = std::max(most, static_cast<int>(field.collectSameColorBalls(colour).size()));
    }
  return most;
}

// Walks the experiments in file order and gathers everything in one pass. Sums and counts take in
// each level entry, while the maxima need the level's own field file. Without a usable campaign it
// returns all zeros, which the calling test checks through the level count.
CampaignFacts campaignFacts() {
  CampaignFacts facts;
  const json campaign = embedded("experiments_config");
  if (!campaign.is_object() || !campaign["experiments"].is_array()) return facts;
  const json& experiments = campaign["experiments"];
  int previousKeys = 0;
  // Capture begins after the early return above, so that each start is matched by the stop at the
  // end.
  platform::Trace::startCapture();
  for (size_t e = 0; e < experiments.size(); ++e) {
    const json& experiment = experiments[e];
    // A fake experiment is skipped before the key count is touched, so the experiment after it is
    // still compared with the keys of the last real one.
    if (experiment.value("fake", false) || !experiment["levels"].is_array()) continue;
    const int needed = intOr(experiment, "starsNeeded", 0);
    // Compared before the count is cleared, while it still holds the keys of the experiment
    // before. With 12 keys there and 10 stars needed here, the experiment counts as opened; with 9
    // keys it does not. The first experiment has none before it, and one that needs no stars is
    // not opened by keys.
    if (e > 0 && needed > 0 && previousKeys >= needed) ++facts.keyOpenedExperiments;
    previousKeys = 0;
    for (size_t l = 0; l < experiment["levels"].size(); ++l) {
      const json& entry = experiment["levels"][l];
      // Stars and keys are counted before the level's file is looked up, so a level without a
      // field file still adds to both.
      if (entry["scoresNeeded"].is_array() && entry["scoresNeeded"].size() == 3) ++facts.levels;
      const int keys = intOr(entry, "keys", 0);
      previousKeys += keys;
      facts.keys += keys;
      // File names count from 1 while the indexes count from 0: e = 0 and l = 2 give
      // level1-3_config. Skipped experiments keep their number, so the index must not be replaced
      // by a count of real ones.
      const json file = embedded(fmt::format("level{}-{}_config", e + 1, l + 1));
      if (!file.is_object() || !file["gameField"].is_array()) continue;
      const json& rows = file["gameField"];
      int balls = 0;
      // A cell holds a ball when it is an object; other values in the row are gaps.
      for (const auto& row : rows)
        for (const auto& cell : row) balls += cell.is_object() ? 1 : 0;
      facts.fieldBalls = std::max(facts.fieldBalls, balls);
      // The bound takes 50 points for every field ball and every shot allowed: 40 balls and 30
      // shots give 50 * 70 = 3500. Levels with another kind of limit leave it unchanged.
      const json& limit = entry.value("restriction", json::object());
      // A popped ball scores at most 10 at combo 5, a dropped one at most 50 (a stone).
      if (intOr(limit, "type", 0) == 1)
        facts.scoreBound = std::max(facts.scoreBound, 50 * (balls + intOr(limit, "amount", 0)));
      // One is added for the green ball that is shot into the group.
      facts.greenGroup = std::max(facts.greenGroup, largestGreenGroup(rows) + 1);
      facts.drop = std::max(facts.drop, largestDrop(rows));
    }
  }
  platform::Trace::stopCapture();
  return facts;
}

class AchievementsContent : public ::testing::Test {
 protected:
  // The reset comes first so that no manager from an earlier test is reused. A failed ASSERT here
  // keeps the test body from running, so the tests can index the records as an array.
  void SetUp() override {
    AchievementsManager::reset();
    file = embedded(AchievementsManager::FILE_NAME);
    ASSERT_TRUE(file.is_array()) << "achievements_config is not embedded or not a JSON array";
  }
  void TearDown() override { AchievementsManager::reset(); }
  json file;
};

// Pins the first fifteen records to exact values and order; later records are covered by the
// general rules of the next test.
TEST_F(AchievementsContent, TheFileBeginsWithTheGivenRecords) {
  struct Row {
    int type, stage;
    const char* title;
    int amount, reward;
  };
  const Row rows[] = {
      {0, 0, "titleScoreTrophy0", 5000, 2},   {0, 1, "titleScoreTrophy1", 8000, 5},
      {0, 2, "titleScoreTrophy2", 10000, 10}, {0, 3, "titleScoreTrophy3", 20000, 20},
      {1, 0, "titleStarTrophy0", 1, 2},       {1, 1, "titleStarTrophy1", 10, 5},
      {1, 2, "titleStarTrophy2", 25, 10},     {1, 3, "titleStarTrophy3", 50, 20},
      {1, 4, "titleStarTrophy4", 100, 50},    {2, 0, "titleKeysTrophy0", 1, 2},
      {2, 1, "titleKeysTrophy1", 20, 5},      {2, 2, "titleKeysTrophy2", 50, 10},
      {2, 3, "titleKeysTrophy3", 150, 20},    {2, 4, "titleKeysTrophy4", 300, 50},
      {3, 0, "titleComboTrophy0", 1, 2},
  };
  // Stops the test when the file is shorter than the table, since the loop reads file[i] for every
  // row.
  ASSERT_GE(file.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    const json& r = file[i];
    const std::string title = rows[i].title;
    EXPECT_EQ(intOr(r, "id", -1), rows[i].type);
    EXPECT_EQ(intOr(r, "stage", -1), rows[i].stage);
    EXPECT_EQ(r.value("titleString", ""), title);
    // Both strings share the part after their prefix: dropping the five letters of "title" from
    // titleStarTrophy2 leaves StarTrophy2, which gives descriptionStarTrophy2.
    EXPECT_EQ(r.value("descriptionString", ""), "description" + title.substr(5));
    EXPECT_EQ(intOr(r, "amount", 0), rows[i].amount);
    EXPECT_EQ(intOr(r, "reward", -1), rows[i].reward);
  }
}

TEST_F(AchievementsContent, EveryTypeHasItsStagesInOrderWithRisingRewards) {
  std::map<int, std::vector<json>> byType;
  for (const auto& r : file) {
    ASSERT_TRUE(r.is_object());
    for (const char* key : {"id", "stage", "reward"})
      EXPECT_TRUE(r.contains(key) && r[key].is_number_integer()) << r.dump();
    for (const char* key : {"titleString", "descriptionString"})
      EXPECT_TRUE(r.contains(key) && r[key].is_string()) << r.dump();
    const int type = intOr(r, "id", -1), stage = intOr(r, "stage", -1);
    SCOPED_TRACE(fmt::format("type {} stage {}", type, stage));
    // "description" has 11 letters, so replacing that many at the front must turn the
    // description's id into the title's.
    EXPECT_EQ(r.value("titleString", ""), r.value("descriptionString", "").replace(0, 11, "title"));
    const std::string title = r.value("titleString", "");
    // The last character of the title is the stage as one digit, so stage 3 must end in '3'.
    EXPECT_TRUE(!title.empty() && title.back() == static_cast<char>('0' + stage)) << title;
    if (r.contains("amount")) {
      EXPECT_TRUE(r["amount"].is_number_integer());
    }
    if (r.contains("hideInScreen")) {
      EXPECT_TRUE(r["hideInScreen"].is_boolean());
    }
    // Stages follow one another in file order, each after 0 naming the one before.
    EXPECT_EQ(stage, static_cast<int>(byType[type].size()));
    // The numbers are written as strings in the dependency: type 1, stage 2 must name achievement
    // "1", stage "1". The json comparison is strict, so a plain number 1 would not match.
    if (stage > 0) {
      EXPECT_EQ(r.value("dependency", json()),
                (json{{"achievement", std::to_string(type)}, {"stage", std::to_string(stage - 1)}}));
    } else {
      EXPECT_FALSE(r.contains("dependency"));
    }
    // Added only after the stage check, because the number of records stored so far is the stage
    // expected next.
    byType[type].push_back(r);
  }
  // Every type the game knows, and none other.
  std::set<int> types;
  for (const auto& [type, stages] : byType) types.insert(type);
  EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 20, 21, 22, 23}));

  // Types counted towards a threshold have several stages; the others one, and a flag pays nothing.
  const std::set<int> counted = {T::TYPE_SCORES,       T::TYPE_LEVEL_STARS,         T::TYPE_KEYS_AMOUNT, T::TYPE_COMBO5,
                                 T::TYPE_RUNNER_BALLS, T::TYPE_EXPERIMENT_ALL_KEYS, T::TYPE_DROP_BALLS};
  for (const auto& [type, stages] : byType) {
    SCOPED_TRACE(fmt::format("type {}", type));
    EXPECT_LE(stages.size(), static_cast<size_t>(T::STAGES));
    if (!counted.count(type)) {
      EXPECT_EQ(stages.size(), 1u);
      // A missing amount reads as 0, so such a type may leave the entry out.
      EXPECT_EQ(intOr(stages[0], "amount", 0), 0);
    } else {
      EXPECT_GE(stages.size(), 4u);
      EXPECT_GT(intOr(stages[0], "amount", 0), 0);
    }
    const bool flag = type >= T::TYPE_FREE_CHEESE_YOUTUBE;
    EXPECT_EQ(stages[0].value("hideInScreen", false), flag) << "only the free-cheese flags are hidden";
    if (flag) {
      // The fallback is -1, so a flag must state its reward of 0; leaving it out fails.
      EXPECT_EQ(intOr(stages[0], "reward", -1), 0);
    }
    for (size_t s = 0; s < stages.size(); ++s) {
      if (!flag) {
        EXPECT_GT(intOr(stages[s], "reward", 0), 0) << "stage " << s;
      }
      // The first stage has none before it to compare with; rewards and amounts must rise strictly
      // from the second on.
      if (s == 0) continue;
      EXPECT_GT(intOr(stages[s], "reward", 0), intOr(stages[s - 1], "reward", 0)) << "stage " << s;
      EXPECT_GT(intOr(stages[s], "amount", 0), intOr(stages[s - 1], "amount", 0)) << "stage " << s;
    }
  }
}

TEST_F(AchievementsContent, EveryDescriptionNamesItsThreshold) {
  for (const char* table :
       {"strings_eng_config", "strings_rus_config", "strings_es_config", "strings_ua_config", "strings_pt_config"}) {
    std::map<std::string, std::string> texts;
    // A missing table iterates as empty, which leaves the texts empty and makes every numbered
    // description fail below.
    for (const auto& entry : embedded(table))
      if (entry.is_object()) texts[entry.value("id", "")] = entry.value("value", "");
    for (const auto& r : file) {
      const int amount = intOr(r, "amount", 0);
      if (amount < 2) continue;  // "your first key", "a level": no number to show
      const std::string id = r.value("descriptionString", "");
      // The amount must appear as unbroken digits: 5000 is found in "5000 points" but not in "5
      // 000 points".
      EXPECT_NE(texts[id].find(std::to_string(amount)), std::string::npos) << table << " " << id << ": " << texts[id];
    }
  }
}

TEST_F(AchievementsContent, TheManagerMakesTheKindOfEachType) {
  platform::Trace::startCapture();
  // This is the first use of the manager since the reset, and capture is already on, so what it
  // traces in this call is caught.
  const auto& trophies = AchievementsManager::instance().achievements();
  const auto traced = platform::Trace::captured();
  platform::Trace::stopCapture();
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(traced.empty()) << traced.front();
  ASSERT_EQ(trophies.size(), file.size());
  std::set<int> ids;
  for (size_t i = 0; i < trophies.size(); ++i) {
    const Achievement& trophy = *trophies[i];
    SCOPED_TRACE(trophy.id());
    // insert() reports false for an id already present, so two trophies sharing an id fail here.
    EXPECT_TRUE(ids.insert(trophy.id()).second);
    EXPECT_EQ(trophy.type(), intOr(file[i], "id", -1));
    EXPECT_EQ(trophy.amount(), intOr(file[i], "amount", 0));
    // Comparing two truth values checks both directions: the score type must be of this class, and
    // no other type may be.
    EXPECT_EQ(dynamic_cast<const AbstractLevelAchievement*>(&trophy) != nullptr, trophy.type() == T::TYPE_SCORES);
    EXPECT_EQ(dynamic_cast<const AbstractUpgradeFullAchievement*>(&trophy) != nullptr,
              trophy.type() >= T::TYPE_UPGRADE_VOZUV && trophy.type() <= T::TYPE_UPGRADE_WISE);
  }
  // The types looked up by type have a trophy.
  for (int type : {9, 10, 13, 20, 21, 22, 23})
    EXPECT_NE(AchievementsManager::instance().getAchievementByType(type), nullptr);
}

TEST_F(AchievementsContent, TheCampaignCanWinEveryStage) {
  const CampaignFacts facts = campaignFacts();
  // Without this stop an absent campaign would give bounds of zero or less, and every counted
  // stage would fail with a misleading message.
  ASSERT_GT(facts.levels, 0) << "the campaign is not embedded";
  // What bounds each counted type, and what it stands for.
  const std::map<int, std::pair<int, const char*>> bounds = {
      {T::TYPE_SCORES, {facts.scoreBound, "the most a ball-limited level can score"}},
      {T::TYPE_LEVEL_STARS, {facts.levels, "levels with three star scores"}},
      {T::TYPE_KEYS_AMOUNT, {facts.keys, "keys in the campaign"}},
      // At combo 5 after four scoring shots; every scoring shot takes at least two field balls.
      {T::TYPE_COMBO5, {facts.fieldBalls / 2 - 4, "scoring shots the largest field allows"}},
      {T::TYPE_RUNNER_BALLS, {facts.greenGroup, "the largest green group and the shot"}},
      {T::TYPE_EXPERIMENT_ALL_KEYS, {facts.keyOpenedExperiments, "experiments opened with the keys of the one before"}},
      {T::TYPE_DROP_BALLS, {facts.drop, "balls that fall when one group pops"}},
  };
  // Known: the Nobel stage of the score trophy (20000) lies above what any ball-limited level can
  // give (50 points for each field ball and each shot); only a long laser or time level gets there.
  const std::set<std::pair<int, int>> beyondTheCampaign = {{T::TYPE_SCORES, 3}};
  for (const auto& r : file) {
    const int type = intOr(r, "id", -1), stage = intOr(r, "stage", -1), amount = intOr(r, "amount", 0);
    auto bound = bounds.find(type);
    // Types without a counted threshold have no bound and nothing to compare.
    if (bound == bounds.end()) continue;
    SCOPED_TRACE(fmt::format("type {} stage {}: {} against {} ({})", type, stage, amount, bound->second.first,
                             bound->second.second));
    // A known exception is checked the other way round, so that the list cannot outlive its
    // reason: once the campaign reaches the amount, this fails.
    if (beyondTheCampaign.count({type, stage})) {
      EXPECT_GT(amount, bound->second.first) << "now within the campaign: drop it from the known list";
    } else {
      EXPECT_LE(amount, bound->second.first);
    }
  }
}

}  // namespace
}  // namespace pelloria
