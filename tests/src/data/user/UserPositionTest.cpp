// The record's structure: a new record, the map position and what counts as played, hamster
// availability, upgrade ids, friends on the map and the next friend to beat, and which mail
// would have an effect now.
#include <gtest/gtest.h>

#include "../RecordFixture.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "data/messages/RequestMessage.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::testing::RecordFixture;

namespace {

// Tests write levels, scores and friends straight into the record and then ask it for what follows
// from them. The position is worked out from that progress, so a test that changes levels without
// calling pass() has to call updateCurrentLevel() itself.
class UserPositionTest : public RecordFixture {
 protected:
  // Passes the first `count` levels of an experiment (opening it first) and recomputes.
  void pass(int experiment, int count) {
    // Neither index is checked: the experiment must exist and count must not exceed its number of
    // levels, at most 10 for experiment 0 and 4 for experiment 1.
    ExperimentProgress& e = *user().experimentProgress()[static_cast<size_t>(experiment)];
    // This runs even with a count of 0, so pass(1, 0) would open experiment 1 without passing
    // anything.
    if (!e.unlocked()) e.unlock();
    for (int i = 0; i < count; ++i) {
      LevelProgress& level = *e.levelProgresses()[static_cast<size_t>(i)];
      level.setLocked(false);
      // Reaching the first target score is what makes a level count as passed.
      level.setScores(level.targetScores().front());
    }
    user().updateUserParams();
    user().updateCurrentLevel();
  }
  // A negative score leaves the friend without any score at level 0-3, which differs from a score
  // of 0. The new object is returned even if the record already lists that id and keeps the
  // earlier friend.
  std::shared_ptr<Friend> friendWith(json id, int score = -1) {
    auto f = std::make_shared<Friend>(std::move(id));
    if (score >= 0) f->setHighScore(0, 3, score);
    user().addFriend(f);
    return f;
  }
};

TEST_F(UserPositionTest, ANewRecordStandsAtTheFirstLevel) {
  const ExperimentProgress& first = *user().experimentProgress()[0];
  EXPECT_TRUE(user().inited());
  EXPECT_EQ(user().profileIndex(), 0);
  EXPECT_EQ(user().experimentProgress().size(), 3u);
  EXPECT_TRUE(first.unlocked());
  EXPECT_FALSE(first.justUnlocked());
  EXPECT_FALSE(first.levelProgresses()[0]->locked());
  EXPECT_TRUE(first.levelProgresses()[1]->locked());
  EXPECT_EQ(user().currentExperimentNumber(), 0);
  EXPECT_EQ(user().currentLevelNumber(), 0);
  EXPECT_TRUE(user().isCurrentLevel(0, 0));
  EXPECT_TRUE(user().isLastLevel(0, 0));
  EXPECT_EQ(user().starsTotal(), 0);
  EXPECT_EQ(user().keys(), 0);
  // A level that exists but is unplayed answers 0, and a place without a level answers -1.
  EXPECT_EQ(user().getHighScoresForLevel(0, 0), 0);
  EXPECT_EQ(user().getHighScoresForLevel(2, 0), -1);  // the placeholder has no levels
  ASSERT_EQ(user().hamsters().size(), 4u);
  EXPECT_TRUE(user().getHamsterByType(0)->isBought());
  EXPECT_TRUE(user().getHamsterByType(0)->isUnlocked());
  EXPECT_FALSE(user().getHamsterByType(1)->isUnlocked());
  EXPECT_EQ(user().getAvailableUpgrades(), 1);  // Vozuv's swap
  EXPECT_EQ(user().firstName(), "Unknown");
  EXPECT_TRUE(user().id().is_null());
}

TEST_F(UserPositionTest, ThePositionAndWhatCountsAsPlayed) {
  struct Place {
    int experiment;
    int level;
    // Levels count up to and including the one the player stands at: with 3 passed, 0-3 is played
    // and 0-4 is not. The safe, written as level 100, counts only while the player stands at it,
    // so 1-100 is true in the second row and false in the third.
    bool played;
  };
  struct Row {
    int passed0;
    int passed1;
    int atExperiment;
    int atLevel;
    std::vector<Place> places;
  };
  const Row rows[] = {
      {3, 0, 0, 3, {{0, 3, true}, {0, 4, false}, {0, 100, false}, {1, 0, false}}},
      // Experiment 0 done, experiment 1 still closed: the player stands at its safe.
      {10, 0, 1, 100, {{0, 9, true}, {1, 0, false}, {1, 100, true}, {1, 3, false}}},
      // Inside experiment 1.
      {10, 2, 1, 2, {{1, 2, true}, {1, 3, false}, {0, 9, true}, {1, 100, false}}},
      // Experiment 1 done: the placeholder's safe comes next and holds no level.
      {10, 4, 2, 100, {{1, 3, true}, {2, 100, true}, {2, 0, false}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.passed0 << " + " << r.passed1);
    // Each row starts from cleared progress, otherwise levels passed in earlier rows would move
    // the position further.
    user().clear();
    pass(0, r.passed0);
    // The guard keeps experiment 1 closed in the second row; calling pass() with 0 would open it
    // and the player would no longer stand at its safe.
    if (r.passed1 > 0) pass(1, r.passed1);
    EXPECT_EQ(user().currentExperimentNumber(), r.atExperiment);
    EXPECT_EQ(user().currentLevelNumber(), r.atLevel);
    if (r.atLevel == 100) {
      EXPECT_EQ(user().getLastUnlockedLevel(), nullptr);
      EXPECT_EQ(user().currentLevel(), nullptr);
      // At a safe this is the experiment behind it, even though that experiment is still closed.
      EXPECT_EQ(user().getLastUnlockedExperiment(),
                user().experimentProgress()[static_cast<size_t>(r.atExperiment)].get());
    } else {
      EXPECT_EQ(user().currentLevel(), user().getLevelProgress(r.atExperiment, r.atLevel));
    }
    for (const auto& p : r.places) {
      EXPECT_EQ(user().isLevelPlayed(p.experiment, p.level), p.played) << p.experiment << "-" << p.level;
    }
  }
}

TEST_F(UserPositionTest, LevelsAndTheNextLevel) {
  pass(0, 2);
  EXPECT_TRUE(user().isLevelPassed(0, 1));
  EXPECT_FALSE(user().isLevelPassed(0, 2));
  EXPECT_FALSE(user().isLevelPassed(7, 0));
  EXPECT_EQ(user().getNextLevel(user().getLevelProgress(0, 1)), user().getLevelProgress(0, 2));
  // Level 0-9 is the last of its experiment, and the search does not continue into experiment 1.
  EXPECT_EQ(user().getNextLevel(user().getLevelProgress(0, 9)), nullptr);
  EXPECT_EQ(user().getLevelsProgress(user().experimentProgress()[1].get())->size(), 4u);
  EXPECT_EQ(user().getLevelProgress(0, 10), nullptr);
}

TEST_F(UserPositionTest, HamstersBecomeAvailableWithThePositionAndStayAvailableOnceBought) {
  Hamster& runner = *user().getHamsterByType(1);  // unlocks at experiment 1, level 6
  // The place must match exactly, and a hamster already bought is no longer reported, as the last
  // check shows.
  EXPECT_EQ(user().getNewHamsterUnlocked(1, 6), &runner);
  EXPECT_EQ(user().getNewHamsterUnlocked(0, 0), nullptr);
  pass(0, 10);
  // Experiment 1 has only levels 0 to 3, so the player never stands at 1-6. Passing all four moves
  // the position to 2-100, which lies beyond it, and that is enough.
  pass(1, 4);  // the position moves past experiment 1
  EXPECT_TRUE(runner.isUnlocked());
  EXPECT_FALSE(user().getHamsterByType(2)->isUnlocked());

  // Bought, it stays available wherever the position is worked out to be.
  runner.setIsBought(true);
  user().clear();
  // Set again after clear(), so the check holds whether or not clearing keeps purchases. The
  // reference was taken earlier and relies on clear() keeping the same Hamster objects.
  runner.setIsBought(true);
  user().updateCurrentLevel();
  EXPECT_EQ(user().currentExperimentNumber(), 0);
  EXPECT_TRUE(runner.isUnlocked());
  EXPECT_EQ(user().getNewHamsterUnlocked(1, 6), nullptr);
}

// The hundreds give the hamster, the tens the branch plus one and the units the level plus one:
// 123 is hamster 1, branch 1, level 2. Zero in both lower digits is the hamster's own state, with
// branch and level -1. That is why -9, not -1, marks ids that name nothing, such as 105, which has
// a level but no branch.
TEST_F(UserPositionTest, UpgradeIdsNameExactlyOneState) {
  struct Row {
    int id;
    int hamster;
    int branch;
    int level;  // -9: names nothing
  };
  const Row rows[] = {
      {0, 0, -1, -1},   {11, 0, 0, 0},    {14, 0, 0, 3},  {100, 1, -1, -1}, {123, 1, 1, 2},
      {222, 2, 1, 1},   {300, 3, -1, -1}, {15, 0, 0, -9}, {105, 1, -1, -9}, {131, 1, 2, -9},
      {400, 4, -1, -9}, {1000, 0, 0, -9}, {-5, 0, 0, -9},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.id);
    Upgrade* upgrade = user().getUpgradeById(r.id);
    if (r.level == -9) {
      EXPECT_EQ(upgrade, nullptr);
      continue;
    }
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade, user().getUpgrade(r.hamster, r.branch, r.level));
    // Checks the way back too: the upgrade found by its parts carries the id it was looked up
    // with.
    EXPECT_EQ(upgrade->upgradeType()->id(), r.id);
  }
  EXPECT_EQ(user().getHamsterByType(-1), nullptr);
  EXPECT_EQ(user().getHamsterByType(4), nullptr);
}

TEST_F(UserPositionTest, FriendsAreListedOnceAndFoundByValue) {
  auto a = friendWith(42);
  friendWith("42");  // the same id as text
  auto b = friendWith("x-7");
  EXPECT_EQ(user().friends().size(), 2u);
  // The friend added first stays listed, and text and number find the same one.
  EXPECT_EQ(user().getFriend("42"), a);
  EXPECT_EQ(user().getFriend(42), a);
  EXPECT_EQ(user().getFriend("nobody"), nullptr);
  a->setLastLevel(0, 4);
  b->setLastLevel(0, 4);
  auto there = user().getFriendsForLevel(0, 4);
  ASSERT_TRUE(there);
  // Friends at the same level come in the order they were added.
  EXPECT_EQ(*there, (std::vector<std::shared_ptr<Friend>>{a, b}));
  // With nobody there the result itself is empty rather than an empty list, so callers must test
  // it before dereferencing.
  EXPECT_FALSE(user().getFriendsForLevel(0, 5));
  user().clearFriends();
  EXPECT_TRUE(user().friends().empty());
}

TEST_F(UserPositionTest, TheBetterFriendIsTheLowestScoreAboveTheOwn) {
  auto f500 = friendWith(1, 500);
  auto f300a = friendWith(2, 300);
  auto f300b = friendWith(3, 300);
  friendWith(4);  // no score there
  struct Row {
    int own;  // the player's best at level 0-3; 0 means unplayed
    std::shared_ptr<Friend> better;
  };
  // Equal scores do not count as better: with 300 of their own the player gets the friend at 500.
  // Of the two friends at 300, the one added first is chosen.
  const Row rows[] = {{250, f300a}, {300, f500}, {499, f500}, {500, nullptr}, {0, f300a}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.own);
    // Clears the player's scores between rows while the friends added above remain.
    user().clear();
    if (r.own > 0) user().getLevelProgress(0, 3)->setScores(r.own);
    EXPECT_EQ(user().getBetterFriendForLevel(0, 3), r.better);
  }
  // A level without progress counts the player's score as -1: any known score is better.
  auto elsewhere = friendWith(5);
  // A score of 0 is enough here, though it would not beat an unplayed level that exists, where the
  // player counts as 0.
  elsewhere->setHighScore(7, 0, 0);
  EXPECT_EQ(user().getBetterFriendForLevel(7, 0), elsewhere);
}

TEST_F(UserPositionTest, WhichMailWouldHaveAnEffectNow) {
  auto a = friendWith("a");
  auto b = friendWith("b");
  auto gift = [](int item, std::shared_ptr<Friend> from) {
    return std::make_shared<MailMessage>(MessageTypes::GIFT, item, std::move(from));
  };
  const int key1 = MessageItemTypes::encodeKeyId(1);
  EXPECT_TRUE(user().canBeApplied(*gift(key1, a)));
  user().addTicketToExperiment(1, json("a"));
  // A second ticket from the same friend is not counted again.
  user().addTicketToExperiment(1, json("a"));
  EXPECT_EQ(user().experimentProgress()[1]->tickets().size(), 1u);
  EXPECT_FALSE(user().canBeApplied(*gift(key1, a)));  // this friend's ticket is counted
  EXPECT_TRUE(user().canBeApplied(*gift(key1, b)));
  EXPECT_FALSE(user().canBeApplied(*gift(MessageItemTypes::encodeKeyId(0), b)));  // open already
  EXPECT_FALSE(user().canBeApplied(*gift(MessageItemTypes::encodeKeyId(9), b)));  // no such experiment
  // Experiment 1 still takes a ticket from b, so it is the null friend id that is refused.
  EXPECT_FALSE(user().canAddKeyGift(1, json()));

  // A life: only below the maximum, after the refill by time.
  EXPECT_FALSE(user().canBeApplied(*gift(MessageItemTypes::LIFE_ITEM, a)));
  user().setLives(4);
  // 31 minutes is just over one refill period, so the 4 stored lives become 5 before the gift is
  // judged and it would add nothing.
  user().setLifeChangedTime(kStart - 31 * kMinute);
  EXPECT_FALSE(user().canBeApplied(*gift(MessageItemTypes::LIFE_ITEM, a)));
  user().setLives(3);
  user().setLifeChangedTime(kStart);
  EXPECT_TRUE(user().canBeApplied(*gift(MessageItemTypes::LIFE_ITEM, a)));

  // Requests and boosters for a level always apply.
  user().setLives(5);
  // Lives are full here, yet a request for a life still applies, unlike the same item as a gift.
  EXPECT_TRUE(user().canBeApplied(RequestMessage(MessageItemTypes::LIFE_ITEM, a)));
  EXPECT_TRUE(user().canBeApplied(*gift(MessageItemTypes::encodeBoosterLevelId(100, 0, 1), a)));
}

}  // namespace
