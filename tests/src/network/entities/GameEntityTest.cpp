// The record in the server's form: what is read from the player's record (the position at a
// safe, the lives refilled first) and how received values are read.
#include <gtest/gtest.h>

#include "../../data/RecordFixture.h"
#include "network/entities/GameEntity.h"
#include "tarnquill/utils/DateUtils.h"

using namespace pelloria;
using pelloria::testing::RecordFixture;
using nlohmann::json;

namespace {

class GameEntityTest : public RecordFixture {};

TEST_F(GameEntityTest, ThePositionIsTheLastOpenLevelOrTheSafeAheadOfIt) {
  struct Row {
    const char* name;
    const char* cards;
    int experiment;
    int level;
  };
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
    user().clear();
    user().decodeExperimentServer(json::parse(row.cards));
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
  user().setLifeChangedTime(kStart - 61 * kMinute);
  GameEntity game;
  game.collectData(user());
  EXPECT_EQ(game.data()["lives"], 4);
  EXPECT_EQ(game.data()["lives_last_datetime"], tarnquill::to8601(kStart - kMinute));
  std::vector<std::string> keys;
  for (auto it = game.data().begin(); it != game.data().end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"earned_peanuts", "purchased_peanuts", "spent_peanuts", "lives",
                                            "lives_last_datetime", "updates_purchased", "achievements_obtained",
                                            "highest_experiment_card", "highest_level", "available_boosters",
                                            "experiment_cards"}));
}

TEST_F(GameEntityTest, ReceivedNumbersAreReadWhereTheirTypeAllows) {
  const std::vector<std::pair<json, std::optional<int>>> rows = {
      {json(7), 7},          {json(-7), -7},         {json(7.9), 7},      {json("42"), 42},
      {json(" 42 "), 42},    {json("4.5"), 4},       {json("1e3"), 1000}, {json("4x"), std::nullopt},
      {json(""), std::nullopt}, {json(true), std::nullopt}, {json(nullptr), std::nullopt},
      {json(1e12), std::nullopt}, {json("9999999999"), std::nullopt}, {json(uint64_t(1) << 40), std::nullopt},
      {json("nan"), std::nullopt}, {json::array({1}), std::nullopt},
  };
  for (const auto& [value, expected] : rows) {
    SCOPED_TRACE(value.dump());
    EXPECT_EQ(GameEntity::coerceInt(value), expected);
  }
}

}  // namespace
