// The friends' positions and best scores: each friend of the reply takes its entry (an id as a
// number or as text), strangers and unreadable entries are skipped, and the map's photos or the
// level popup's score line follow.
#include <gtest/gtest.h>

#include "FriendsFixture.h"
#include "data/level/LevelProgress.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::testing::FriendsFixture;

namespace {

class FriendsProgressCommandTest : public FriendsFixture {};

TEST_F(FriendsProgressCommandTest, EachFriendMovesToItsPositionAndAnnouncesOnlyAChange) {
  std::map<std::string, int> moves;
  for (const auto& f : {f2, f3}) {
    f->addEventListener(Friend::EVENT_LAST_LEVEL_CHANGED, tarnquill::ListenerId{this, "moves"},
                        [&moves, id = *Friend::idText(f->id())](const tarnquill::EventArgs&) { ++moves[id]; });
  }
  struct Row {
    const char* name;
    const char* entries;
    std::pair<int, int> f2At;
    std::pair<int, int> f3At;
    std::map<std::string, int> moves;  // since the previous row
    const char* trace;
  };
  const std::vector<Row> rows = {
      {"both friends and a stranger",
       R"([{"account_id": "1002", "highest_experiment": 0, "highest_level": 3},
           {"account_id": 1003, "highest_experiment": 1, "highest_level": 100},
           {"account_id": "999", "highest_experiment": 4, "highest_level": 1}])",
       {0, 3},
       {1, 100},
       {{"1002", 1}, {"1003", 1}},
       "get_friends_progress: 2 of 3 entries applied"},
      {"the same positions again",
       R"([{"account_id": "1002", "highest_experiment": 0, "highest_level": 3}])",
       {0, 3},
       {1, 100},
       {},
       "get_friends_progress: 1 of 1 entries applied"},
      {"unreadable entries",
       R"([{"account_id": "1002", "highest_experiment": 0, "highest_level": "top"},
                                 {"account_id": "1003", "highest_level": 2}, "1002"])",
       {0, 3},
       {1, 100},
       {},
       "get_friends_progress: 3 of 3 entries unreadable; skipped"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    moves.clear();
    screens.calls.clear();
    platform::Trace::startCapture();
    answerNext("get_friends_progress", json{{"friends_progress", json::parse(row.entries)}});
    network->updateFriendsProgress();
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(std::make_pair(f2->lastExperiment(), f2->lastLevel()), row.f2At);
    EXPECT_EQ(std::make_pair(f3->lastExperiment(), f3->lastLevel()), row.f3At);
    EXPECT_EQ(moves, row.moves);
    EXPECT_TRUE(traced(row.trace));
    EXPECT_EQ(screens.calls, (std::map<std::string, int>{{"friends", 1}}));
  }
}

TEST_F(FriendsProgressCommandTest, TheLoopbackServerTellsEachFriendsStoredPosition) {
  server.addAccount("1003", json{{"highest_experiment_card", 1}, {"highest_level", 2}});
  network->updateFriendsProgress();
  ASSERT_TRUE(pumpIdle());
  EXPECT_EQ(f3->lastExperiment(), 1);
  EXPECT_EQ(f3->lastLevel(), 2);
  EXPECT_EQ(f2->lastLevel(), -1);
  EXPECT_TRUE(traced("get_friends_progress: 1 of 1 entries applied"));
}

TEST_F(FriendsProgressCommandTest, BestScoresGoToTheCommandsOwnLevel) {
  server.addAccount("1002",
                    json::parse(R"({"experiment_cards": [{"id": 1, "levels": [{"id": 2, "highscore": 4100}]}]})"));
  network->updateHighScores(*user().getLevelProgress(1, 2));
  ASSERT_TRUE(pumpIdle());
  // Another level, whose reply names a stranger only.
  answerNext("get_friends_highscores",
             json::parse(R"({"friends_highscores": [{"account_id": "999", "highscore": 5000}]})"));
  network->updateHighScores(*user().getLevelProgress(0, 1));
  ASSERT_TRUE(pumpIdle());
  EXPECT_EQ(f2->getHighScoresForLevel(1, 2), 4100);
  EXPECT_EQ(f2->getHighScoresForLevel(0, 1), -1);
  EXPECT_EQ(f3->getHighScoresForLevel(1, 2), -1);
  EXPECT_TRUE(traced("get_friends_highscores: 1 of 1 entries applied"));
  EXPECT_TRUE(traced("get_friends_highscores: 0 of 1 entries applied"));
  EXPECT_EQ(screens.calls, (std::map<std::string, int>{{"scores", 2}}));
}

}  // namespace
