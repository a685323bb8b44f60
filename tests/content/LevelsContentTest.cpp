// The campaign file and the 125 level files as shipped: well formed, fair, and in step with each other.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "data/EmbeddedFiles.h"
#include "game/balls/BallBonusTypes.h"
#include "game/balls/BallColors.h"
#include "game/balls/BallTypes.h"
#include "game/gamefield/GameField.h"
#include "platform/core/Trace.h"
#include "tarnquill/utils/EnumCodes.h"

namespace pelloria {
namespace {

using nlohmann::json;

// Levels per experiment, indexed from 0; they add up to 2 x 10 + 7 x 15 = 125.
constexpr int kLevels[] = {10, 10, 15, 15, 15, 15, 15, 15, 15};
// Must match the length of kLevels, which is indexed up to it. The campaign file holds one entry
// more, the placeholder.
constexpr int kExperiments = 9;
// Codes of a task's "type" in the campaign file. An entry without a task counts as kTaskClear.
constexpr int kTaskFlies = 1, kTaskScore = 2, kTaskClear = 3;
// Codes of a restriction's "type". An entry without a restriction counts as kLimitLaser.
constexpr int kLimitLaser = 0, kLimitBalls = 1, kLimitTime = 2;

// Takes indices from 0 and gives the file's name counted from 1: (0, 2) becomes "level1-3_config".
std::string levelName(int experiment, int level) { return fmt::format("level{}-{}_config", experiment + 1, level + 1); }
// Keeps the indices from 0, unlike levelName: (0, 2) reads "0-2" here, though its file is
// level1-3_config.
std::string where(int experiment, int level) { return fmt::format("{}-{}", experiment, level); }

// Three outcomes: no value when the file is not embedded, a null json when it doesn't parse, else
// the parsed content. Callers can so tell a missing file from a broken one.
std::optional<json> embedded(const std::string& name) {
  const auto bytes = EmbeddedFiles::find(name);
  if (!bytes) return std::nullopt;
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value rather
  // than ending the test with a throw.
  json parsed = json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (parsed.is_discarded()) return json();  // null: present but broken
  return parsed;
}

int intOr(const json& object, const char* key, int fallback) {
  // A fraction or a number in quotes also yields the fallback. Callers pick a fallback that fails
  // their check where the value is required, and the default where it may be left out.
  if (!object.is_object() || !object.contains(key) || !object[key].is_number_integer()) return fallback;
  return object[key].get<int>();
}

// A cell's or a first ball's kind; an unknown code reads as no ball.
BallTypes::Kind kindOf(const json& ball) {
  // A missing type is looked up as -1, and a lookup without a result gives NONE, so the caller's
  // check on the kind reports it.
  return BallTypes::fromCode(intOr(ball, "type", -1)).value_or(BallTypes::NONE);
}

// One level: its campaign entry and its field file.
struct Level {
  // Both indices count from 0, while the titles in the campaign file count from 1.
  int experiment = 0;
  int level = 0;
  json entry;
  json file;
  // A missing task means clearing the field, but a task without a valid type gives -1, which
  // EveryLevelEntryIsSound rejects. A null entry holds no keys and so reads as a clear task too.
  int taskType() const { return entry.contains("task") ? intOr(entry["task"], "type", -1) : kTaskClear; }
  int taskAmount() const { return entry.contains("task") ? intOr(entry["task"], "amount", 0) : 0; }
  // Works as taskType does: no restriction means the laser, and a restriction without a type gives
  // -1.
  int limitType() const {
    return entry.contains("restriction") ? intOr(entry["restriction"], "type", -1) : kLimitLaser;
  }
  int limitAmount() const { return entry.contains("restriction") ? intOr(entry["restriction"], "amount", 0) : 0; }
  // A missing list and an empty one both give no ids. A test that must tell them apart asks the
  // entry for the key, as FirstExperimentAsShipped does.
  std::vector<int> boosterIds(const char* key) const {
    std::vector<int> ids;
    if (entry.contains(key) && entry[key].is_array())
      for (const auto& id : entry[key])
        if (id.is_number_integer()) ids.push_back(id.get<int>());
    return ids;
  }
};

// What the cells of a field hold, counted.
struct Census {
  // Keyed by the raw code from the file, with -1 for a cell that has no type, so a lookup by enum
  // needs its code first.
  std::map<int, int> kinds;  // kind -> balls
  std::map<int, int> items;  // item -> colour balls carrying it
  int balls = 0;
};

// Loads the campaign and its level files once and shares them between the tests, which only read
// them. Each Level joins a campaign entry with the field file of the same indices; a part that is
// absent stays null, so the soundness tests can name the level it belongs to.
class LevelsContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    campaign_ = embedded("experiments_config");
    // Indexing a non-const object with an absent key adds a null there, so a campaign without
    // experiments also ends here, with no levels loaded.
    if (!campaign_ || !campaign_->is_object() || !(*campaign_)["experiments"].is_array()) return;
    const json& experiments = (*campaign_)["experiments"];
    // Stops at nine, which leaves the placeholder entry out of the levels.
    for (int e = 0; e < kExperiments && e < static_cast<int>(experiments.size()); ++e) {
      const json& levels = experiments[static_cast<size_t>(e)]["levels"];
      // Runs to the planned count, not to the length of the file's list, so a level absent from
      // the campaign still gets a Level, with a null entry that EveryLevelEntryIsSound reports.
      for (int l = 0; l < kLevels[e]; ++l) {
        Level level;
        level.experiment = e;
        level.level = l;
        if (levels.is_array() && l < static_cast<int>(levels.size())) level.entry = levels[static_cast<size_t>(l)];
        // A missing and a broken file both become null here; EveryLevelFileIsSound reports either
        // one.
        level.file = embedded(levelName(e, l)).value_or(json());
        levels_.push_back(std::move(level));
      }
    }
  }
  static void TearDownTestSuite() {
    levels_.clear();
    campaign_.reset();
  }
  // A fatal failure here skips the test's body, so the tests may dereference campaign_. A file
  // that is embedded but broken passes, since it holds a null value; the first test catches that.
  void SetUp() override { ASSERT_TRUE(campaign_) << "experiments_config is not embedded"; }

  static Census census(const Level& level) {
    Census c;
    const json& rows = level.file["gameField"];
    if (!rows.is_array()) return c;
    for (const auto& row : rows) {
      if (!row.is_array()) continue;
      for (const auto& cell : row) {
        // Empty cells are null in the file and are passed over.
        if (!cell.is_object()) continue;
        const int kind = intOr(cell, "type", -1);
        ++c.kinds[kind];
        // Counts a cell of an unknown kind too. FieldsBuildWholeAndHang compares this number with
        // the balls built, so a cell the field can't build shows up as a difference.
        ++c.balls;
        const int item = intOr(cell, "item", 0);
        if (item != 0) ++c.items[item];
      }
    }
    return c;
  }

  static std::optional<json> campaign_;
  // In campaign order, experiment by experiment: the first ten are the first experiment, and a
  // search from the front finds the earliest level that matches.
  static std::vector<Level> levels_;
};

std::optional<json> LevelsContent::campaign_;
std::vector<Level> LevelsContent::levels_;

TEST_F(LevelsContent, CampaignHoldsNineExperimentsThePlaceholderAndEnoughKeys) {
  // Null means the file was found but didn't parse; a missing file has already failed in SetUp.
  ASSERT_FALSE(campaign_->is_null()) << "experiments_config is not valid JSON";
  const json& experiments = (*campaign_)["experiments"];
  ASSERT_TRUE(experiments.is_array());
  ASSERT_EQ(experiments.size(), static_cast<size_t>(kExperiments + 1));
  EXPECT_EQ(experiments[kExperiments].value("fake", false), true) << "the last entry is the placeholder";

  // Starts at 0, so the first experiment must be open without keys. It holds three keys, all on
  // its last level, so the second must ask for exactly 3.
  int previousKeys = 0;
  int totalKeys = 0;
  for (int e = 0; e < kExperiments; ++e) {
    SCOPED_TRACE(fmt::format("experiment {}", e));
    const json& exp = experiments[static_cast<size_t>(e)];
    EXPECT_FALSE(exp.value("fake", false));
    ASSERT_TRUE(exp["levels"].is_array());
    EXPECT_EQ(exp["levels"].size(), static_cast<size_t>(kLevels[e]));
    EXPECT_EQ(exp.value("title", std::string()), std::to_string(e + 1));
    const int flyId = intOr(exp, "flyId", -1);
    EXPECT_TRUE(flyId >= 0 && flyId <= 3) << "a fly kind of the fly file";
    EXPECT_EQ(exp.value("comicsStartClip", std::string()), fmt::format("cutsceneComicsExp{}Start", e + 1));
    EXPECT_EQ(exp.value("comicsEndClip", std::string()), fmt::format("cutsceneComicsExp{}End", e + 1));
    // Opening an experiment with keys takes every key of the one before.
    EXPECT_EQ(intOr(exp, "starsNeeded", -1), previousKeys);
    int keys = 0;
    for (const auto& level : exp["levels"]) keys += intOr(level, "keys", 0);
    previousKeys = keys;
    totalKeys += keys;
  }
  EXPECT_GE(totalKeys, 300);

  // No level file beyond the campaign's 125.
  int levelFiles = 0;
  // The hyphen sets level files apart from other configs whose names begin with "level". The size
  // test comes before substr, since size() - 7 would wrap around on a shorter name.
  for (const std::string& name : EmbeddedFiles::names())
    if (name.rfind("level", 0) == 0 && name.size() > 7 && name.substr(name.size() - 7) == "_config" &&
        name.find('-') != std::string::npos)
      ++levelFiles;
  // EveryLevelFileIsSound asks for each of the 125 files by name, so an equal count leaves no room
  // for a stray one.
  EXPECT_EQ(levelFiles, 125);
}

// Pins the first experiment value by value, so a change to one of its campaign entries must be
// repeated in the table here.
TEST_F(LevelsContent, FirstExperimentAsShipped) {
  const json& first = (*campaign_)["experiments"][0];
  EXPECT_EQ(intOr(first, "starsNeeded", -1), 0);
  EXPECT_EQ(intOr(first, "flyId", -1), 0);
  struct Row {
    int task, taskAmount, limit, limitAmount;
    std::vector<int> scores;
    int keys;
    // No value means the entry has no such key; an empty list means the key is there and holds
    // nothing. The first level has an empty "boosters" and no "freeBoosters".
    std::optional<std::vector<int>> boosters, freeBoosters;
  };
  using V = std::vector<int>;
  const std::optional<V> none;
  // Columns follow Row. The fourth row reads: clear the field (3) within 8 shots (1, 8), stars at
  // 400, 440 and 480, no keys, booster 3 offered, none given free.
  const Row rows[] = {
      {3, 0, 0, 0, {500, 800, 1000}, 0, V{}, none},           {3, 0, 0, 0, {700, 800, 900}, 0, V{}, none},
      {3, 0, 0, 0, {1800, 2300, 2800}, 0, none, V{3}},        {3, 0, 1, 8, {400, 440, 480}, 0, V{3}, none},
      {2, 2000, 0, 0, {2000, 2400, 2500}, 0, V{3}, none},     {3, 0, 0, 0, {1300, 1400, 1500}, 0, V{3}, none},
      {2, 1200, 0, 0, {1200, 1500, 1800}, 0, none, V{2}},     {2, 3000, 1, 37, {3000, 3500, 4000}, 0, V{3, 2}, none},
      {2, 3600, 1, 60, {3600, 4000, 4200}, 0, V{3, 2}, none}, {2, 3000, 1, 45, {3000, 3500, 3900}, 3, V{3, 2}, none},
  };
  for (int l = 0; l < 10; ++l) {
    SCOPED_TRACE(fmt::format("level {}", l));
    // The index works without an offset because the first experiment's levels lead the list.
    const Level& level = levels_[static_cast<size_t>(l)];
    const Row& r = rows[l];
    EXPECT_EQ(level.entry.value("title", std::string()), std::to_string(l + 1));
    EXPECT_EQ(level.taskType(), r.task);
    EXPECT_EQ(level.taskAmount(), r.taskAmount);
    EXPECT_EQ(level.limitType(), r.limit);
    EXPECT_EQ(level.limitAmount(), r.limitAmount);
    // Compared as whole arrays, so the number of scores and their order count too.
    EXPECT_EQ(level.entry["scoresNeeded"], json(r.scores));
    EXPECT_EQ(intOr(level.entry, "keys", 0), r.keys);
    // Checks that the key is present or absent before the ids, since boosterIds gives an empty
    // list in both cases.
    EXPECT_EQ(level.entry.contains("boosters"), r.boosters.has_value());
    if (r.boosters) {
      EXPECT_EQ(level.boosterIds("boosters"), *r.boosters);
    }
    EXPECT_EQ(level.entry.contains("freeBoosters"), r.freeBoosters.has_value());
    if (r.freeBoosters) {
      EXPECT_EQ(level.boosterIds("freeBoosters"), *r.freeBoosters);
    }
  }
  EXPECT_EQ((*campaign_)["experiments"][1].value("title", std::string()), "2");
}

TEST_F(LevelsContent, EveryLevelEntryIsSound) {
  // A misspelt key would otherwise go unnoticed: with "restriction" written wrongly, the level
  // would read as one with the plain laser limit.
  const std::set<std::string> known = {"title", "descr",    "task",         "restriction",  "scoresNeeded",
                                       "keys",  "boosters", "freeBoosters", "bonusHamster", "comment"};
  for (const Level& level : levels_) {
    SCOPED_TRACE(where(level.experiment, level.level));
    // Stops at an entry that is absent from the campaign, before the checks below index into it.
    ASSERT_TRUE(level.entry.is_object());
    for (const auto& [key, value] : level.entry.items()) EXPECT_TRUE(known.count(key)) << "unknown key " << key;
    EXPECT_EQ(level.entry.value("title", std::string()), std::to_string(level.level + 1));

    const int task = level.taskType();
    EXPECT_TRUE(task == kTaskFlies || task == kTaskScore || task == kTaskClear);
    // Clearing the field needs no amount; a count of flies or a score of 0 would be no task.
    if (task != kTaskClear) {
      EXPECT_GT(level.taskAmount(), 0);
    }
    const int limit = level.limitType();
    EXPECT_TRUE(limit == kLimitLaser || limit == kLimitBalls || limit == kLimitTime);
    if (limit != kLimitLaser) {
      EXPECT_GT(level.limitAmount(), 0);
    }

    // Star scores: one to three, ascending; a score task asks for the first star.
    const json& scores = level.entry["scoresNeeded"];
    // Fatal, because the score check below reads scores[0].
    ASSERT_TRUE(scores.is_array() && !scores.empty() && scores.size() <= 3);
    for (size_t i = 0; i < scores.size(); ++i) {
      ASSERT_TRUE(scores[i].is_number_integer());
      // Strictly ascending: the first score must be above 0 and each later one above the one
      // before, so 500, 500, 900 fails at the second.
      EXPECT_GT(scores[i].get<int>(), i == 0 ? 0 : scores[i - 1].get<int>());
    }
    if (task == kTaskScore) {
      // Fulfilling a score task so earns a star at once: the fifth level asks for 2000 and its
      // first star is at 2000.
      EXPECT_EQ(level.taskAmount(), scores[0].get<int>());
    }

    // Boosters: before-level kinds only, at most three slots.
    const auto offered = level.boosterIds("boosters");
    const auto given = level.boosterIds("freeBoosters");
    for (int id : offered) EXPECT_TRUE(id >= 1 && id <= 7) << id;
    for (int id : given) EXPECT_TRUE(id >= 1 && id <= 7) << id;
    // Offered and free boosters share the three slots, so two offered leave room for one free.
    EXPECT_LE(offered.size() + given.size(), 3u);
    const int hamster = intOr(level.entry, "bonusHamster", -1);
    // A missing key reads as -1, which means that no hamster is lent.
    EXPECT_TRUE(hamster >= -1 && hamster <= 3);
  }
}

TEST_F(LevelsContent, EveryLevelFileIsSound) {
  // Like the list for campaign entries, this catches a misspelt optional key, which would
  // otherwise just be ignored.
  const std::set<std::string> known = {"gameField",     "firstBalls", "scrollSpeed", "lightOut",
                                       "rainbowChance", "ballsLimit", "comment"};
  for (const Level& level : levels_) {
    SCOPED_TRACE(levelName(level.experiment, level.level));
    // A missing or broken file is null here and ends the test at this level, before the fields are
    // read.
    ASSERT_TRUE(level.file.is_object()) << "missing or not valid JSON";
    const json& file = level.file;
    for (const auto& [key, value] : file.items()) EXPECT_TRUE(known.count(key)) << "unknown key " << key;
    ASSERT_TRUE(file["scrollSpeed"].is_number());
    const double speed = file["scrollSpeed"].get<double>();
    EXPECT_TRUE(speed >= 0 && speed <= 0.005) << speed;
    if (file.contains("lightOut")) {
      EXPECT_TRUE(file["lightOut"].is_boolean());
    }
    if (file.contains("rainbowChance")) {
      // A chance that is present but not a whole number reads as -1 and fails the range.
      const int chance = intOr(file, "rainbowChance", -1);
      EXPECT_TRUE(chance >= 0 && chance <= 100);
    }
    if (file.contains("ballsLimit")) {
      // The key may be left out, but when present it must be -1; limits on shots stand in the
      // campaign entry.
      EXPECT_EQ(file["ballsLimit"], -1);
    }

    // First balls: kinds that make a ball a shot can be; colours of the nine.
    ASSERT_TRUE(file["firstBalls"].is_array());
    for (const auto& ball : file["firstBalls"]) {
      const BallTypes::Kind type = kindOf(ball);
      EXPECT_TRUE(BallTypes::buildsBall(type)) << ball.dump();
      // Narrower than the check before it: many kinds build a ball in the field, but only these
      // two may be loaded as a shot.
      EXPECT_TRUE(type == BallTypes::COLOR_BALL || type == BallTypes::RAINBOW) << ball.dump();
      if (type == BallTypes::COLOR_BALL) {
        EXPECT_TRUE(BallColors::isColor(intOr(ball, "color", 0))) << ball.dump();
      }
    }

    // Cells: rows of eleven (a twelfth may follow, empty), known kinds, colours and items.
    const json& rows = file["gameField"];
    // Fatal on an empty field as well, since rows.back() below needs a row.
    ASSERT_TRUE(rows.is_array() && !rows.empty());
    int y = 0;
    for (const auto& row : rows) {
      ASSERT_TRUE(row.is_array()) << "row " << y;
      // The twelfth cell is read only when the size is 12, so the test never reaches past a row of
      // eleven.
      EXPECT_TRUE(row.size() == 11 || (row.size() == 12 && row[11].is_null())) << "row " << y;
      for (const auto& cell : row) {
        if (cell.is_null()) continue;
        ASSERT_TRUE(cell.is_object()) << cell.dump();
        const BallTypes::Kind type = kindOf(cell);
        EXPECT_TRUE(BallTypes::buildsBall(type)) << "row " << y << ": " << cell.dump();
        const int item = intOr(cell, "item", 0);
        // Colour and item are checked apart: kinds other than the plain colour ball can have a
        // colour, but they must not carry an item.
        if (BallTypes::hasColor(type)) {
          EXPECT_TRUE(BallColors::isColor(intOr(cell, "color", 0))) << cell.dump();
        }
        if (type == BallTypes::COLOR_BALL) {
          EXPECT_TRUE(BallBonusTypes::isBonus(item)) << cell.dump();
        } else {
          EXPECT_EQ(item, 0) << "items sit on one-layer colour balls only: " << cell.dump();
        }
        if (type == BallTypes::POISON) {
          // A missing counter reads as 0 and fails, so each poison ball has to state its own.
          EXPECT_GE(intOr(cell, "counter", 0), 1) << cell.dump();
        }
        // Only a clear task needs the field emptied. Score and fly tasks can be won with balls
        // left, so their top rows may hold other kinds.
        if (y == 0 && level.taskType() == kTaskClear) {
          // A ball of another kind in the top row never falls: the field could not be cleared.
          EXPECT_TRUE(BallTypes::hasColor(type)) << "top row of a clear task: " << cell.dump();
        }
      }
      ++y;
    }
    // Rejects empty rows at the end of the field; empty rows further up are not looked for here.
    const json& last = rows.back();
    EXPECT_TRUE(std::any_of(last.begin(), last.end(), [](const json& c) { return c.is_object(); }))
        << "the last row holds a ball";
  }
}

// Builds each field with the game's own model and compares it with the file: nothing traced,
// nothing dropped, nothing loose. The file checks above can't show this, as they never build a
// field.
TEST_F(LevelsContent, FieldsBuildWholeAndHang) {
  for (const Level& level : levels_) {
    SCOPED_TRACE(levelName(level.experiment, level.level));
    if (!level.file.is_object()) continue;  // reported by EveryLevelFileIsSound
    const Census counted = census(level);
    // Capture has to start before the field is built, because the constructor is what would trace.
    // What was captured is read before the capture stops.
    platform::Trace::startCapture();
    GameField field(&level.file["gameField"]);
    EXPECT_TRUE(platform::Trace::captured().empty())
        << "the field model traced: " << platform::Trace::captured().front();
    platform::Trace::stopCapture();
    int built = 0;
    for (const auto& row : field.field)
      for (const auto& ball : row)
        if (ball) ++built;
    // Both sides count the same cells, once from the file and once from the model, so a ball lost
    // in building makes them differ.
    EXPECT_EQ(built, counted.balls) << "every cell builds its ball";
    EXPECT_FALSE(field.colorsOnField().empty());
    // A loose ball at the start would mean a gap in the drawn field, with balls that hang from
    // nothing.
    EXPECT_EQ(field.collectDisconnectedFromPlankBalls().length, 0u) << "every ball hangs at the start";
    // A fly next to ice or an 8-ball can be frozen over at once, which loses the level.
    for (int y = 0; y < field.rows(); ++y)
      for (int x = 0; x < GameField::ROW_LENGTH; ++x) {
        // Items and kinds are read from the file, not from the built balls. That works because
        // field and file share their coordinates, with the row as the first index.
        const json& cell = level.file["gameField"][static_cast<size_t>(y)][static_cast<size_t>(x)];
        if (intOr(cell, "item", 0) != BallBonusTypes::FLY) continue;
        for (const auto& ball : field.getAdjacentBalls(CellPoint{x, y}, 1)) {
          // The neighbour's own position leads back to its cell in the file.
          const auto& n = *ball->cellPosition;
          const json& next = level.file["gameField"][static_cast<size_t>(n.y)][static_cast<size_t>(n.x)];
          const BallTypes::Kind kind = kindOf(next);
          EXPECT_TRUE(kind != BallTypes::ICE && kind != BallTypes::BALL8) << "fly at " << x << ", " << y;
        }
      }
  }
}

TEST_F(LevelsContent, ItemsMatchTasksLimitsAndKeys) {
  for (const Level& level : levels_) {
    SCOPED_TRACE(where(level.experiment, level.level));
    const Census c = census(level);
    // The two must be equal, not just enough: the last level of the first experiment promises 3
    // keys, so its field must hold three key items. The count() test keeps at() from throwing when
    // there are none.
    EXPECT_EQ(c.items.count(BallBonusTypes::KEY) ? c.items.at(BallBonusTypes::KEY) : 0, intOr(level.entry, "keys", 0))
        << "key items against the campaign's keys";
    const int flies = c.items.count(BallBonusTypes::FLY) ? c.items.at(BallBonusTypes::FLY) : 0;
    if (level.taskType() == kTaskFlies) {
      // More flies than the task asks for are allowed; fewer would make it impossible to win.
      EXPECT_GE(flies, level.taskAmount()) << "enough flies to free";
    }
    if (c.items.count(BallBonusTypes::CLOCK)) {
      // Holds one way only: a timed level may do without clocks, but a clock has nothing to add to
      // on a level without a time limit.
      EXPECT_EQ(level.limitType(), kLimitTime) << "clock items need a time limit";
    }
    if (c.items.count(BallBonusTypes::ADD_BALLS)) {
      EXPECT_EQ(level.limitType(), kLimitBalls) << "extra shots need a shots limit";
    }
  }
}

TEST_F(LevelsContent, HamstersAreLentOnTheirUnlockLevels) {
  // Runner at 1-6, Psycho at 2-10, Dizeviruvizo at 4-12; the hamster rule file agrees when present.
  std::map<int, std::pair<int, int>> unlock = {{1, {1, 6}}, {2, {2, 10}}, {3, {4, 12}}};
  // Without the rule file the table above is still checked against the campaign, and only this
  // comparison is left out.
  if (auto hamsters = embedded("hamsters_fb_config"); hamsters && hamsters->is_array()) {
    for (const auto& record : *hamsters) {
      // A missing branch reads as 0 and is skipped, so only records that state -1 and have an
      // unlockOn are compared.
      if (intOr(record, "branch", 0) != -1 || !record.contains("unlockOn")) continue;
      const int h = intOr(record, "hamster", -1);
      // Must come before unlock[h], which would add an entry for an unknown hamster, and the loop
      // below would then look for it in the campaign.
      if (!unlock.count(h)) continue;
      EXPECT_EQ(unlock[h],
                std::make_pair(intOr(record["unlockOn"], "experiment", -1), intOr(record["unlockOn"], "level", -1)))
          << "hamster " << h;
    }
  }
  for (const auto& [hamster, at] : unlock) {
    SCOPED_TRACE(fmt::format("hamster {}", hamster));
    // The pairs count from 0: hamster 1 at 1, 6 is lent on the level whose file is
    // level2-7_config.
    const auto it = std::find_if(levels_.begin(), levels_.end(),
                                 [&](const Level& l) { return l.experiment == at.first && l.level == at.second; });
    ASSERT_NE(it, levels_.end());
    EXPECT_EQ(intOr(it->entry, "bonusHamster", -1), hamster);
  }
}

// Finds each element's first level in campaign order and compares it with the planned one, so it
// fails both when an element slips into an earlier level and when its introduction moves later or
// is gone.
TEST_F(LevelsContent, ElementsFirstShownAtTheirTutorials) {
  // What a level shows, by element name.
  auto shows = [](const Level& level, const std::string& element) {
    const Census c = census(level);
    // Looks among the first balls as well as in the field, since a kind may be met first as a
    // shot.
    auto kind = [&](int k) {
      if (c.kinds.count(k)) return true;
      for (const auto& ball : level.file["firstBalls"])
        if (intOr(ball, "type", -1) == k) return true;
      return false;
    };
    auto item = [&](int i) { return c.items.count(i) > 0; };
    // Offered and free boosters both count as shown; whether one is free is checked separately
    // below.
    auto booster = [&](int id) {
      for (const char* key : {"boosters", "freeBoosters"})
        for (int b : level.boosterIds(key))
          if (b == id) return true;
      return false;
    };
    if (element == "balls limit") return level.limitType() == kLimitBalls;
    if (element == "time limit") return level.limitType() == kLimitTime;
    if (element == "score task") return level.taskType() == kTaskScore;
    if (element == "fly task") return level.taskType() == kTaskFlies;
    if (element == "darkness") return level.file.value("lightOut", false);
    // A missing speed reads as 0, so the level counts as standing still.
    if (element == "lowering") return level.file.value("scrollSpeed", 0.0) > 0;
    if (element == "colour bomb") return booster(2);
    if (element == "bomb") return booster(1);
    if (element == "key") return item(BallBonusTypes::KEY);
    if (element == "fly") return item(BallBonusTypes::FLY);
    if (element == "speed-up") return item(BallBonusTypes::SPEED_UP);
    // Built on the first call and kept. A name in the table below that is neither handled above
    // nor listed here makes at() throw, so a typo can't pass as an element never shown.
    static const std::map<std::string, BallTypes::Kind> kinds = {{"rainbow", BallTypes::RAINBOW},
                                                                 {"hard", BallTypes::HARD},
                                                                 {"stone", BallTypes::STONE},
                                                                 {"spike", BallTypes::SPIKE},
                                                                 {"snow", BallTypes::SNOW},
                                                                 {"ice", BallTypes::ICE},
                                                                 {"8-ball", BallTypes::BALL8},
                                                                 {"poison", BallTypes::POISON},
                                                                 {"caltrap", BallTypes::CALTRAP},
                                                                 {"shield", BallTypes::SHIELD},
                                                                 {"desaturator", BallTypes::DESATURATOR},
                                                                 {"fixed", BallTypes::FIXED},
                                                                 {"metal", BallTypes::METAL}};
    // The census is keyed by the codes in the file, so the enum value is turned into its code
    // first.
    return kind(tarnquill::toCode(kinds.at(element)));
  };
  struct Row {
    const char* element;
    // Counted from 0, as in Level: "rainbow" at 0, 2 is the third level of the first experiment.
    int experiment, level;
    const char* page;   // the tutorial page that introduces it
    bool free = false;  // a booster given free on that level
  };
  // Moving an element's first level means changing its row here and, when the tutorial file is
  // embedded, the page's entry there. Two rows may share a page, as the fly and its task do.
  const Row rows[] = {
      {"rainbow", 0, 2, "tutChameleon"},
      {"balls limit", 0, 3, "tutPuzzle"},
      {"score task", 0, 4, "tutTask"},
      {"hard", 0, 5, "tutHardball"},
      {"colour bomb", 0, 6, "tutColorbomb", true},
      {"lowering", 0, 7, "tutLaser"},
      {"key", 0, 9, "tutKeys"},
      {"fly task", 1, 0, "tutFlies"},
      {"fly", 1, 0, "tutFlies"},
      {"stone", 1, 2, "tutDeathball"},
      {"bomb", 1, 3, "tutBomb", true},
      {"darkness", 1, 6, "tutDark"},
      {"time limit", 2, 0, "tutTime"},
      {"spike", 2, 2, "tutSpike"},
      {"snow", 3, 0, "tutSnowball"},
      {"ice", 3, 6, "tutIcicle"},
      {"8-ball", 4, 0, "tut8ball"},
      {"speed-up", 4, 7, "tutSpeedup"},
      {"poison", 5, 0, "tutPoisonball"},
      {"caltrap", 5, 6, "tutShuriken"},
      {"shield", 6, 0, "tutSuperhard"},
      {"desaturator", 6, 8, "tutDesaturator"},
      {"fixed", 7, 0, "tutFixed"},
      {"metal", 7, 3, "tutMagnet"},
  };
  // The tutorial file, when it is embedded, names the same pages at the same levels.
  const auto tutorials = embedded("tutorials_config");
  for (const auto& r : rows) {
    SCOPED_TRACE(r.element);
    const auto first =
        std::find_if(levels_.begin(), levels_.end(), [&](const Level& l) { return shows(l, r.element); });
    // Fatal, since the found level is read right after.
    ASSERT_NE(first, levels_.end()) << "never shown";
    EXPECT_EQ(where(first->experiment, first->level), where(r.experiment, r.level)) << "first shown";
    if (r.free) {
      const auto given = first->boosterIds("freeBoosters");
      // Picks the booster's id by the row's name, 1 for the bomb and 2 for the colour bomb, the
      // same ids that shows looks for. The std::string makes this compare the text and not the
      // pointers.
      EXPECT_NE(std::find(given.begin(), given.end(), r.element == std::string("bomb") ? 1 : 2), given.end());
    }
    if (tutorials && tutorials->is_array()) {
      bool found = false;
      // Doesn't stop at the first match, so each entry that names the page must stand at the
      // planned level.
      for (const auto& t : *tutorials)
        if (t.value("pageClip", std::string()) == r.page) {
          found = true;
          EXPECT_EQ(where(intOr(t, "experiment", -1), intOr(t, "level", -1)), where(r.experiment, r.level)) << r.page;
        }
      EXPECT_TRUE(found) << r.page << " is not in the tutorial file";
    }
  }
}

}  // namespace
}  // namespace pelloria
