// The record in the server's form: what is read from the player's record (the position at a
// safe, the lives refilled first) and how received values are read.
#include <gtest/gtest.h>

#include "../../data/RecordFixture.h"
#include "network/entities/GameEntity.h"
#include "tarnquill/utils/DateUtils.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::testing::RecordFixture;

namespace {

// Adds no set-up of its own: the tests either fill a GameEntity from the player's record with
// collectData, or judge received JSON with coerceInt and whyNotARecord and write it into the
// record with apply.
class GameEntityTest : public RecordFixture {};

TEST_F(GameEntityTest, ThePositionIsTheLastOpenLevelOrTheSafeAheadOfIt) {
  struct Row {
    const char* name;
    const char* cards;
    int experiment;
    int level;
  };
  // A highscore of 1 without stars already counts as passed. With levels 0 and 1 passed the
  // position is level 2; with all ten of experiment 0 passed it is level 100 of experiment 1, the
  // safe, and not that experiment's level 0.
  const Row rows[] = {
      {"a new player", "[]", 0, 0},
      {"two levels passed", R"([{"id": 0, "levels": [{"id": 0, "highscore": 9}, {"id": 1, "highscore": 9}]}])", 0, 2},
      {"every level of the first experiment passed",
       R"([{"id": 0, "levels": [{"id": 0, "highscore": 1}, {"id": 1, "highscore": 1}, {"id": 2, "highscore": 1},
           {"id": 3, "highscore": 1}, {"id": 4, "highscore": 1}, {"id": 5, "highscore": 1}, {"id": 6, "highscore": 1},
           {"id": 7, "highscore": 1}, {"id": 8, "highscore": 1}, {"id": 9, "highscore": 1}]}])",
       1, 100},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from an empty record, so levels passed in the row before cannot move the
    // position.
    user().clear();
    user().decodeExperimentServer(json::parse(row.cards));
    // Both updates run after the cards are decoded and before collectData, so the position
    // collected belongs to this row's cards.
    user().updateCurrentLevel();
    user().updateUserParams();
    GameEntity game;
    game.collectData(user());
    EXPECT_EQ(game.data()["highest_experiment_card"], row.experiment);
    EXPECT_EQ(game.data()["highest_level"], row.level);
  }
}

TEST_F(GameEntityTest, TheRecordSentReadsTheLivesAfterTheTimedRefill) {
  user().setLives(2);
  // A life takes 30 minutes, so 61 minutes give two lives (2 to 4) and leave one minute over. The
  // date sent is therefore kStart - 1 minute: the started wait is kept, not restarted.
  user().setLifeChangedTime(kStart - 61 * kMinute);
  GameEntity game;
  game.collectData(user());
  EXPECT_EQ(game.data()["lives"], 4);
  EXPECT_EQ(game.data()["lives_last_datetime"], tarnquill::to8601(kStart - kMinute));
  // The keys are compared as a list, so a key added, removed or moved in the sent form fails here.
  std::vector<std::string> keys;
  for (auto it = game.data().begin(); it != game.data().end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"earned_peanuts", "purchased_peanuts", "spent_peanuts", "lives",
                                            "lives_last_datetime", "updates_purchased", "achievements_obtained",
                                            "highest_experiment_card", "highest_level", "available_boosters",
                                            "experiment_cards"}));
}

TEST_F(GameEntityTest, ReceivedNumbersAreReadWhereTheirTypeAllows) {
  // Fractions are cut off, not rounded (7.9 gives 7), and text may have spaces around it or an
  // exponent, but nothing after the number ("4x"). Booleans and null are no numbers. 1e12,
  // "9999999999" and 2^40 are numbers but exceed the int maximum of 2147483647, so they give
  // nothing instead of a wrapped value.
  const std::vector<std::pair<json, std::optional<int>>> rows = {
      {json(7), 7},
      {json(-7), -7},
      {json(7.9), 7},
      {json("42"), 42},
      {json(" 42 "), 42},
      {json("4.5"), 4},
      {json("1e3"), 1000},
      {json("4x"), std::nullopt},
      {json(""), std::nullopt},
      {json(true), std::nullopt},
      {json(nullptr), std::nullopt},
      {json(1e12), std::nullopt},
      {json("9999999999"), std::nullopt},
      {json(uint64_t(1) << 40), std::nullopt},
      {json("nan"), std::nullopt},
      {json::array({1}), std::nullopt},
  };
  for (const auto& [value, expected] : rows) {
    SCOPED_TRACE(value.dump());
    EXPECT_EQ(GameEntity::coerceInt(value), expected);
  }
}

TEST_F(GameEntityTest, EveryReceivedNumberIsReadWithinItsRangeOrTheRecordIsRefused) {
  // Two different times, so the result shows whether the server's date was taken or the phone's
  // own was kept.
  const int64_t phoneLifeTime = kStart - kHour;
  const int64_t serverLifeTime = kStart - 5 * kMinute;
  // One value set at one place of a sound record, and what applying it gives (none: the
  // whole reply is no record).
  struct Row {
    const char* key;
    json value;
    std::optional<int64_t> read;
  };
  // An unusable counter or lives value refuses the whole record, while an unusable star, highscore
  // or booster amount only reads as 0 and an unusable date keeps the phone's. Usable values are
  // clamped: 1000000 stars become 3, but 1e19 fits no int and becomes 0. Spent cheese stops at
  // what was earned and purchased, here 100 + 0, so 500 becomes 100.
  const std::vector<Row> rows = {
      {"earned_peanuts", 50, 50},
      {"earned_peanuts", "50", 50},
      {"earned_peanuts", -50, 0},
      {"earned_peanuts", 1e19, {}},
      {"earned_peanuts", "many", {}},
      {"earned_peanuts", true, {}},
      {"purchased_peanuts", 70, 70},
      {"purchased_peanuts", -70, 0},
      {"purchased_peanuts", 3e9, {}},
      {"spent_peanuts", 60, 60},
      {"spent_peanuts", 500, 100},
      {"spent_peanuts", -60, 0},
      {"spent_peanuts", nullptr, {}},
      {"lives", 3, 3},
      {"lives", -1, 0},
      {"lives", 99, 5},
      {"lives", 1e30, {}},
      {"lives", json::array(), {}},
      {"lives_last_datetime", tarnquill::to8601(serverLifeTime), serverLifeTime},
      {"lives_last_datetime", 12345, phoneLifeTime},
      {"lives_last_datetime", "soon", phoneLifeTime},
      {"stars", 2, 2},
      {"stars", -2, 0},
      {"stars", 1000000, 3},
      {"stars", 1e19, 0},
      {"stars", "x", 0},
      {"highscore", 900, 900},
      {"highscore", -900, 0},
      {"highscore", 1e19, 0},
      {"peanuts_earned", 4, 4},
      {"peanuts_earned", -4, 0},
      {"amount", 3, 3},
      {"amount", -3, 0},
      {"amount", 1e19, 0},
      {"amount", "x", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.key) + " " + row.value.dump());
    // The sound values here are not 0, so a result of 0 in a star, highscore or amount row comes
    // from the tested value.
    json level = {{"id", 0}, {"stars", 1}, {"highscore", 10}, {"peanuts_earned", 1}};
    json booster = {{"id", 1}, {"amount", 2}};
    json record = {{"earned_peanuts", 100}, {"spent_peanuts", 0}, {"purchased_peanuts", 0}, {"lives", 2}};
    const std::string key = row.key;
    // The key alone decides where the value goes: into the level, the booster or the top of the
    // record. A new row for another nested key needs its own branch, or it would land at the top.
    if (key == "stars" || key == "highscore" || key == "peanuts_earned") {
      level[key] = row.value;
    } else if (key == "amount") {
      booster[key] = row.value;
    } else {
      record[key] = row.value;
    }
    record["experiment_cards"] = json::array({{{"id", 0}, {"levels", json::array({level})}}});
    record["available_boosters"] = json::array({booster});
    // whyNotARecord gives a reason only when it refuses, so it must hold a value exactly when the
    // row expects none. Refused rows stop before apply.
    EXPECT_EQ(GameEntity::whyNotARecord(record).has_value(), !row.read);
    if (!row.read) continue;

    // The record is not cleared between rows. Without this, the rows with an unreadable date would
    // find the server time left by the row before them.
    user().setLifeChangedTime(phoneLifeTime);
    GameEntity(record).apply(user());
    const LevelProgress* first = user().getLevelProgress(0, 0);
    const std::map<std::string, int64_t> read = {
        {"earned_peanuts", user().cheeseEarned()},
        {"purchased_peanuts", user().cheesePurchased()},
        {"spent_peanuts", user().cheeseSpent()},
        {"lives", user().storedLives()},
        {"lives_last_datetime", user().lifeChangedTime()},
        {"stars", first->maxStars()},
        {"highscore", first->scores()},
        {"peanuts_earned", first->cheese()},
        {"amount", user().getBoosterAmount(registry->getBoosterType(1))},
    };
    EXPECT_EQ(read.at(key), *row.read);
    // Holds for every accepted row; with 500 spent, the clamp to 100 brings the balance to exactly
    // 0.
    EXPECT_GE(user().cheeseAmount(), 0);
  }
}

}  // namespace
