// A level's progress: stars and cheese of wins, keys, losses, boosters, clear, local and server forms.
#include <gtest/gtest.h>

#include "../DataFixture.h"
#include "data/level/LevelProgress.h"
#include "data/messages/MessageItemTypes.h"
#include "data/tasks/TaskType.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::testing::DataFixture;

namespace {

class LevelProgressTest : public DataFixture {};

// Compares two levels whose campaign entries differ in which optional fields they give.
TEST_F(LevelProgressTest, DefinitionFromTheCampaign) {
  LevelProgress first(0, 0);
  EXPECT_EQ(first.targetScores(), (std::vector<int>{500, 800, 1000}));
  // An empty list and no list are different answers: this level has a list of available boosters
  // with nothing in it, but no list of free ones.
  EXPECT_EQ(first.availableBoosters(), std::optional<std::vector<int>>(std::vector<int>{}));
  EXPECT_EQ(first.freeBoosters(), std::nullopt);
  EXPECT_EQ(first.bonusHamsterId(), -1);
  EXPECT_EQ(first.title(), std::optional<std::string>("1"));
  // A new object starts locked even for the very first level. It is clear() that opens this one.
  EXPECT_TRUE(first.locked());
  EXPECT_EQ(first.id(), 0);

  LevelProgress web(1, 0);
  // The id runs across experiments: level 0 of experiment 1 has 20, not 0. The "id" in the server
  // entry is something else, namely the level's index inside its experiment.
  EXPECT_EQ(web.id(), 20);
  EXPECT_EQ(web.targetScores(), std::vector<int>{900});  // one number is a list of one
  EXPECT_EQ(web.availableBoosters(), std::optional<std::vector<int>>(std::vector<int>{100, 101}));
  EXPECT_EQ(web.freeBoosters(), std::optional<std::vector<int>>(std::vector<int>{1}));
  EXPECT_EQ(web.bonusHamsterId(), 1);
  EXPECT_EQ(web.keysNeeded(), 2);
  EXPECT_EQ(web.task().type(), TaskType::TYPE_COLLECT_FLIES);
  EXPECT_EQ(web.restriction().limit(), 30000);
  EXPECT_EQ(web.title(), std::optional<std::string>("Web"));
  EXPECT_EQ(LevelProgress(1, 1).title(), std::nullopt);
}

// A threshold counts as reached when the score equals it: 799 gives one star and 800 gives two.
// The stars are the number of thresholds reached, so they cannot exceed the length of the list.
TEST_F(LevelProgressTest, StarsOfAScore) {
  LevelProgress level(0, 0);  // 500, 800, 1000
  struct Row {
    int score, stars;
  };
  for (const Row& r :
       {Row{0, 0}, Row{499, 0}, Row{500, 1}, Row{799, 1}, Row{800, 2}, Row{999, 2}, Row{1000, 3}, Row{99999, 3}}) {
    EXPECT_EQ(level.calcEarnedStars(r.score), r.stars) << r.score;
  }
  EXPECT_EQ(LevelProgress(1, 0).calcEarnedStars(5000), 1);  // a single threshold: one star at most
}

TEST_F(LevelProgressTest, StarsAndCheeseOfSuccessiveWins) {
  // One win and the state expected right after it. The current values describe this win alone,
  // starsEarned is what it added to the best so far, and best is the highest score up to now.
  struct Win {
    int score;
    int currentStars, starsEarned, maxStars, currentCheese, cheese;
    bool firstTime;
    int prevScores, best;
  };
  struct Case {
    const char* name;
    std::vector<Win> wins;
  };
  // In these cases the first win pays 3 cheese plus one for each star, so 800 points with 2 stars
  // give 5. A later win pays only for stars beyond the earlier maximum: 1000 points then bring 3 -
  // 2 = 1. The level's cheese keeps the award of the first win and stays at 5. A first win without
  // stars still counts as passed, so the win after it is not a first one.
  const Case cases[] = {
      {"first win of two stars, then three, then worse",
       {{800, 2, 2, 2, 5, 5, true, 0, 800},
        {1000, 3, 1, 3, 1, 5, false, 800, 1000},
        {600, 1, 0, 3, 0, 5, false, 1000, 1000}}},
      {"first win below the first threshold, then one star",
       {{400, 0, 0, 0, 3, 3, true, 0, 400}, {500, 1, 1, 1, 1, 3, false, 400, 500}}},
      {"three stars at once, then the same again",
       {{1000, 3, 3, 3, 6, 6, true, 0, 1000}, {1200, 3, 0, 3, 0, 6, false, 1000, 1200}}},
      {"a worse score never lowers the best",
       {{799, 1, 1, 1, 4, 4, true, 0, 799}, {700, 1, 0, 1, 0, 4, false, 799, 799}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One object goes through the whole series of wins, because the later rows depend on the best
    // results left by the earlier ones.
    LevelProgress level(0, 0);
    for (size_t i = 0; i < c.wins.size(); ++i) {
      const Win& w = c.wins[i];
      SCOPED_TRACE(i);
      // Clears the award of the previous win before the next score is set. The best score, the
      // maximum of stars and the cheese survive it, as the following rows need.
      level.reset();
      level.setScores(w.score);
      EXPECT_EQ(level.currentStars(), w.currentStars);
      EXPECT_EQ(level.starsEarned(), w.starsEarned);
      EXPECT_EQ(level.maxStars(), w.maxStars);
      EXPECT_EQ(level.currentCheese(), w.currentCheese);
      EXPECT_EQ(level.cheese(), w.cheese);
      EXPECT_EQ(level.isFirstTimePassed(), w.firstTime);
      EXPECT_EQ(level.prevScores(), w.prevScores);
      EXPECT_EQ(level.scores(), w.best);
      EXPECT_EQ(level.currentScores(), w.score);
      EXPECT_TRUE(level.isPassed());
    }
  }
  LevelProgress level(0, 0);
  level.setScores(1000);
  level.reset();
  EXPECT_EQ(level.currentCheese(), 0);
  EXPECT_EQ(level.starsEarned(), 0);
  // The reset removes the award but not the stars shown for the last win.
  EXPECT_EQ(level.currentStars(), 3);
}

TEST_F(LevelProgressTest, KeysLossesAndFriendsBoosters) {
  // Built for its effect only. The reference is not used, hence the cast to void.
  DataTypes& rules = buildRegistry();
  (void)rules;
  LevelProgress level(1, 0);
  EXPECT_EQ(level.keysAmount(), 0);
  // Without a key the list itself is absent, although the amount already reads 0.
  EXPECT_FALSE(level.keys().has_value());
  // The same position twice counts once, while (12, 3) is a different key from (3, 12), so two
  // remain.
  level.addKey(3, 12);
  level.addKey(3, 12);
  level.addKey(12, 3);
  EXPECT_EQ(level.keysAmount(), 2);
  EXPECT_TRUE(level.hasKey(3, 12));
  EXPECT_FALSE(level.hasKey(4, 12));

  int saves = 0;
  LevelProgress* reported = nullptr;
  // The hooks capture locals by reference, so they may run only while this test does.
  DataHooks::current().saveProfileLocally = [&] { ++saves; };
  DataHooks::current().onLevelLoose = [&](LevelProgress& l) { reported = &l; };
  level.onLoose();
  level.onLoose();
  EXPECT_EQ(level.lostTimes(), 2);
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(reported, &level);

  // The entries are shared pointers, so the test can change an amount later and the level sees the
  // change. The encoded id combines the booster, here 100, with experiment 1 and level 0.
  auto balls = std::make_shared<LevelBoosterAmount>(
      BoosterForLevel::create(MessageItemTypes::encodeBoosterLevelId(100, 1, 0)), 2);
  auto time = std::make_shared<LevelBoosterAmount>(
      BoosterForLevel::create(MessageItemTypes::encodeBoosterLevelId(101, 1, 0)), 1);
  ASSERT_TRUE(balls->object() && time->object());
  level.onBoosterAmountUpdated(balls);
  // Reporting the same entry again must not list it twice, which is why the size below is 2 after
  // three calls.
  level.onBoosterAmountUpdated(balls);
  level.onBoosterAmountUpdated(time);
  EXPECT_EQ(level.levelBoosters().size(), 2u);
  EXPECT_EQ(level.getLevelBooster(100), balls);
  EXPECT_EQ(level.getLevelBooster(101), time);
  EXPECT_EQ(level.getLevelBooster(102), nullptr);
  // An equal but other entry is not the listed one.
  auto other = std::make_shared<LevelBoosterAmount>(balls->object(), 0);
  level.onBoosterAmountUpdated(other);
  EXPECT_EQ(level.levelBoosters().size(), 2u);
  // Dropping the listed entry to 0 and reporting it removes it. The entry reported just before
  // also had amount 0 and the same booster, but it removed nothing, because entries are matched by
  // identity.
  balls->amount = 0;
  level.onBoosterAmountUpdated(balls);
  EXPECT_EQ(level.levelBoosters().size(), 1u);
  EXPECT_EQ(level.getLevelBooster(100), nullptr);
  level.clear();
  EXPECT_EQ(level.levelBoosters().size(), 1u);  // the record's clear takes them off
}

// Fills a level with progress and clears it. Everything the server entry carries goes back to
// zero, whereas the losses, which that entry does not hold, are kept.
TEST_F(LevelProgressTest, ClearBeforeAServerRecord) {
  for (auto [e, l] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}}) {
    LevelProgress level(e, l);
    level.setLocked(false);
    level.addKey(1, 2);
    level.setScores(1000);
    level.onLoose();
    level.clear();
    // After the clear only level 0 of experiment 0 is open, so the player has a place to start.
    // The other two are locked again although they were unlocked above.
    EXPECT_EQ(level.locked(), !(e == 0 && l == 0)) << e << "-" << l;
    EXPECT_EQ(level.maxStars(), 0);
    EXPECT_EQ(level.currentStars(), 0);
    EXPECT_EQ(level.starsEarned(), 0);
    EXPECT_EQ(level.cheese(), 0);
    EXPECT_EQ(level.scores(), 0);
    EXPECT_EQ(level.currentScores(), 0);
    ASSERT_TRUE(level.keys().has_value());  // a list that existed stays, empty
    EXPECT_TRUE(level.keys()->empty());
    EXPECT_EQ(level.lostTimes(), 1);
    EXPECT_EQ(level.prevScores(), 0);
    EXPECT_TRUE(level.isFirstTimePassed());
  }
}

// The local form must survive a round trip: decoding an entry and encoding it again gives the same
// JSON.
TEST_F(LevelProgressTest, LocalEntry) {
  LevelProgress level(0, 4);
  // The keys are null here because there is no list yet. After clear() the same field is an empty
  // array, so the two states stay distinct when stored.
  EXPECT_EQ(level.encode(), json::parse(R"({"level": 4, "locked": true, "stars": 0, "keys": null,
                                            "scores": 0, "cheese": 0, "losts": 0})"));
  level.setLocked(false);
  level.addKey(3, 12);
  level.setScores(2400);
  level.onLoose();
  const json entry = level.encode();
  EXPECT_EQ(entry, json::parse(R"({"level": 4, "locked": false, "stars": 2, "keys": [{"x": 3, "y": 12}],
                                   "scores": 2400, "cheese": 5, "losts": 1})"));

  // After a restart: the best is restored, the last win's values are not.
  LevelProgress restored(0, 4);
  restored.decode(entry);
  EXPECT_EQ(restored.encode(), entry);
  EXPECT_EQ(restored.maxStars(), 2);
  EXPECT_EQ(restored.currentStars(), 0);
  EXPECT_EQ(restored.currentScores(), 0);
  EXPECT_EQ(restored.currentCheese(), 0);
  EXPECT_TRUE(restored.hasKey(3, 12));

  level.clear();
  EXPECT_EQ(level.encode()["keys"], json::array());

  // Missing keys read as 0, false and none; a missing entry changes nothing.
  LevelProgress partial(0, 4);
  // Values of the wrong type count as missing: the text "3" gives 0 stars and the number 7 gives
  // no key list. The absent lock reads as false, which opens a level that was locked when
  // constructed.
  partial.decode(json::parse(R"({"level": 4, "stars": "3", "keys": 7})"));
  EXPECT_FALSE(partial.locked());
  EXPECT_EQ(partial.maxStars(), 0);
  EXPECT_FALSE(partial.keys().has_value());
  partial.decode(nullptr);
  EXPECT_FALSE(partial.locked());
}

TEST_F(LevelProgressTest, ServerEntry) {
  LevelProgress level(1, 2);
  level.setLocked(false);
  level.addKey(3, 12);
  level.addKey(0, 1);
  level.setScores(2100);
  // A key is sent as one number, x + 20 * y: (3, 12) becomes 3 + 240 = 243 and (0, 1) becomes 20.
  // The cheese goes out as peanuts_earned.
  EXPECT_EQ(level.encodeServer(), json::parse(R"({"id": 2, "experiment_card_id": 1, "stars": 2, "peanuts_earned": 5,
                                                  "highscore": 2100, "key_ids_collected": [243, 20]})"));
  // The game id appears in the entry only when the hook supplies one, so the comparison above has
  // to come before it is set.
  DataHooks::current().serverGameId = [] { return std::optional<json>(77); };
  EXPECT_EQ(level.encodeServer()["game_id"], 77);
  // With no key list the server form sends an empty array, unlike the local form, which writes
  // null.
  EXPECT_EQ(LevelProgress(0, 0).encodeServer()["key_ids_collected"], json::array());

  const json same = level.encodeServer();
  // The result tells whether the entry differed from the local state. The level's own entry must
  // therefore answer false and leave the keys in place.
  EXPECT_FALSE(level.decodeServer(same));
  EXPECT_TRUE(level.hasKey(3, 12));
  EXPECT_TRUE(level.hasKey(0, 1));

  struct Row {
    const char* name;
    const char* entry;
    bool changed;
  };
  // The targets hold 2 stars, 5 cheese, a best of 2100 and two keys, and each row departs from
  // that in one respect. Keys are compared by number only, so [1, 2] is no change, and a missing
  // list counts as 0 against 2.
  const Row rows[] = {
      {"another best score", R"({"stars": 2, "peanuts_earned": 5, "highscore": 2200, "key_ids_collected": [243, 20]})",
       true},
      {"other stars", R"({"stars": 3, "peanuts_earned": 5, "highscore": 2100, "key_ids_collected": [243, 20]})", true},
      {"another award", R"({"stars": 2, "peanuts_earned": 6, "highscore": 2100, "key_ids_collected": [243, 20]})",
       true},
      {"another key count", R"({"stars": 2, "peanuts_earned": 5, "highscore": 2100, "key_ids_collected": [243]})",
       true},
      {"other keys, same count", R"({"stars": 2, "peanuts_earned": 5, "highscore": 2100, "key_ids_collected": [1, 2]})",
       false},
      {"no key list", R"({"stars": 2, "peanuts_earned": 5, "highscore": 2100})", true},
  };
  for (const auto& r : rows) {
    // A new target for each row, since decodeServer overwrites the state it compares with.
    LevelProgress target(1, 2);
    target.addKey(3, 12);
    target.addKey(0, 1);
    target.setScores(2100);
    EXPECT_EQ(target.decodeServer(json::parse(r.entry)), r.changed) << r.name;
  }
  // A level without a key list takes the keys without counting a change.
  LevelProgress fresh(1, 2);
  EXPECT_FALSE(fresh.decodeServer(json::parse(R"({"key_ids_collected": [243, 20]})")));
  EXPECT_EQ(fresh.keysAmount(), 2);
  EXPECT_TRUE(fresh.hasKey(3, 12));
  EXPECT_TRUE(fresh.hasKey(0, 1));
  EXPECT_FALSE(fresh.decodeServer(nullptr));
  // The server entry holds no lock and no losses.
  fresh.onLoose();
  // An entry without a key list leaves the level with none, so the two keys taken above are gone
  // afterwards.
  fresh.decodeServer(json::parse(R"({"stars": 1, "highscore": 10})"));
  EXPECT_TRUE(fresh.locked());
  EXPECT_EQ(fresh.lostTimes(), 1);
  EXPECT_EQ(fresh.maxStars(), 1);
  EXPECT_EQ(fresh.scores(), 10);
  EXPECT_EQ(fresh.keysAmount(), 0);
}

}  // namespace
