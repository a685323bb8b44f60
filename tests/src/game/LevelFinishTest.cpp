// How a level ends: each loss reaching the last-chance offer with its reason, the offers'
// prices by count, giving up, the win's ball-outs and time count-down, and the score task's
// second test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/DataTypes.h"
#include "data/boosters/Booster.h"
#include "data/level/LevelProgress.h"
#include "data/restrictions/Restriction.h"
#include "game/gamefield/GameField.h"
#include "support/LevelDriver.h"

namespace pelloria::test {
namespace {

// Plays small scripted levels through a LevelDriver until they end, and checks the offers, the
// outcome, the loss count and the score. A level is built here from its task, limit, rows and
// first balls, then started and driven by shots, booster use or plain waiting. An offer pauses the
// controller, and play goes on only after a booster's callback or onLoose lifts that pause. The
// result arrives some time after the deciding event, so the tests step the clock again before they
// read the outcome.
LevelSpec spec(int task, int taskAmount, int limit, int limitAmount, std::vector<std::string> rows,
               std::string first = "GGGGGGGGGGGGGGGGGGGG") {
  LevelSpec s;
  s.taskType = task;
  s.taskAmount = taskAmount;
  s.limitType = limit;
  s.limitAmount = limitAmount;
  s.rows = std::move(rows);
  s.firstBalls = std::move(first);
  return s;
}

// Paired with a score task of 100000, which these few shots cannot reach, so that only the limit,
// the laser line or a bought booster decides what happens.
const std::vector<std::string> kStones = {"SSSSSSSSSSY", "SSSSSSSSSS."};

// The callback both records that it ran and ends the pause, so a test can tell a booster that was
// accepted from one that also resumed play. The flag is captured by reference and must outlive the
// call.
bool useBooster(LevelDriver& driver, int id, bool& resumed) {
  Booster booster(DataTypes::instance->getBoosterType(id));
  return driver.controller().useBooster(booster, [&] {
    resumed = true;
    driver.controller().unpauseGame();
  });
}

TEST(LevelFinish, EachLossReachesTheLastChanceWithItsReason) {
  struct Case {
    const char* name;
    LevelSpec level;
    // With 0 shots the loss comes from waiting alone: the clock runs down or the field scrolls to
    // the line.
    int shots;
    int reason;
  };
  // Limit 0 sets neither balls nor time, so the scrolling field is the only way to lose here.
  LevelSpec laser = spec(2, 100000, 0, 0, kStones);
  laser.file["scrollSpeed"] = 0.3;
  const Case cases[] = {
      {"the balls run out", spec(2, 100000, 1, 2, kStones), 2, 1},
      {"the time runs out", spec(2, 100000, 2, 2, kStones), 0, 2},
      {"the field reaches the laser line", laser, 0, 0},
      {"a poison ball's counter runs out", spec(2, 100000, 0, 0, {"SSSSPSSSSSY", "SSSSSSSSSS."}), 3, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh driver for each case keeps the offer number at 1 and the offer list at a single
    // entry.
    LevelDriver driver({c.level});
    driver.startPlay();
    // Shots alternate between 100 and 80 degrees. The check before each one proves the loss comes
    // from the last shot, not an earlier one.
    for (int i = 0; i < c.shots; ++i) {
      ASSERT_TRUE(driver.screen().offers.empty()) << "offered before the shot " << i + 1;
      driver.shootAngle(i % 2 ? 80 : 100);
    }
    ASSERT_TRUE(driver.stepUntil([&] { return !driver.screen().offers.empty(); }, 5000));
    EXPECT_EQ(driver.screen().offers.size(), 1u);
    EXPECT_EQ(driver.screen().offers[0].reason, c.reason);
    EXPECT_EQ(driver.screen().offers[0].offer, 1);
    EXPECT_TRUE(driver.controller().isPause);
    EXPECT_TRUE(driver.controller().isGamePlaying);
    // Paused, nothing more is offered.
    driver.step(1000);
    EXPECT_EQ(driver.screen().offers.size(), 1u);
    // Giving up: the loss popup gets the offer's reason, the loss counted once.
    const int lost = driver.level().lostTimes();
    driver.controller().onLoose();
    EXPECT_FALSE(driver.controller().isPause);
    driver.step(1000);
    EXPECT_EQ(driver.outcome(), (LevelDriver::Outcome{LevelDriver::Outcome::Lost, c.reason}));
    EXPECT_EQ(driver.level().lostTimes(), lost + 1);
  }
}

TEST(LevelFinish, TheBallLimitIsActedOnOnlyOnceTheLastShotIsResolved) {
  LevelDriver driver({spec(2, 100000, 1, 1, kStones)});
  driver.startPlay();
  driver.aimAngle(95);
  driver.fire();
  // In flight the limit is reached already, but nothing is offered.
  ASSERT_TRUE(driver.controller().currentRestriction()->isLimitReached());
  driver.frames(5);
  EXPECT_EQ(driver.state(), LevelManager::STATE_SHOT);
  EXPECT_TRUE(driver.screen().offers.empty());
  ASSERT_TRUE(driver.stepUntil([&] { return !driver.screen().offers.empty(); }));
  EXPECT_FALSE(driver.controller().cannon().ballsQueue().hasFirstBall()) << "no ball is dealt beyond the limit";

  // More balls bought: the limit grows by 5, the queue fills again and play resumes at once.
  bool resumed = false;
  EXPECT_TRUE(useBooster(driver, 100, resumed));
  EXPECT_TRUE(resumed);
  EXPECT_FALSE(driver.controller().isPause);
  // One ball of the limit of 1 is used; the limit becomes 6, which leaves 5.
  EXPECT_EQ(driver.controller().currentRestriction()->amountLeft(), 5);
  ASSERT_TRUE(driver.waitForPlay());
  EXPECT_TRUE(driver.controller().cannon().ballsQueue().hasFirstBall());
  driver.step(1000);
  EXPECT_EQ(driver.screen().offers.size(), 1u);
}

TEST(LevelFinish, TheTimeOutWaitsForTheDangerAnimationWhilePaused) {
  LevelDriver driver({spec(2, 100000, 2, 1, kStones)});
  driver.screen().standInLimit().dangerFrames = 30;
  driver.startPlay();
  // The pause begins when the time runs out, before any offer. The 30 danger frames are counted
  // from here: 28 pass without an offer, and 2 more bring it.
  ASSERT_TRUE(driver.stepUntil([&] { return driver.controller().isPause; }, 2000));
  EXPECT_TRUE(driver.screen().offers.empty());
  driver.frames(28);
  EXPECT_TRUE(driver.screen().offers.empty());
  driver.frames(2);
  ASSERT_EQ(driver.screen().offers.size(), 1u);
  EXPECT_EQ(driver.screen().offers[0].reason, 2);
  // More time bought: 15 seconds, play resumes.
  bool resumed = false;
  EXPECT_TRUE(useBooster(driver, 101, resumed));
  EXPECT_TRUE(resumed);
  // The level's limit is given in seconds but kept in milliseconds: 1000 at the start plus 15000
  // bought.
  EXPECT_EQ(driver.controller().currentRestriction()->limit(), 16000);
}

TEST(LevelFinish, OffersCountUpToThreeAndStartAgainWithTheNextAttempt) {
  LevelDriver driver({spec(2, 100000, 2, 1, kStones)});
  driver.startPlay();
  std::vector<int> offers;
  for (int i = 0; i < 4; ++i) {
    // Each purchase adds 15 seconds, so the next time-out needs a wait longer than that; 20000
    // leaves room.
    ASSERT_TRUE(driver.stepUntil([&] { return driver.screen().offers.size() == static_cast<size_t>(i + 1); }, 20000));
    offers.push_back(driver.screen().offers.back().offer);
    bool resumed = false;
    useBooster(driver, 101, resumed);
  }
  // The offer number stops at 3 while the controller's counter goes on to 4.
  EXPECT_EQ(offers, (std::vector<int>{1, 2, 3, 3}));
  EXPECT_EQ(driver.controller().aboutToLooseCounter(), 4);
  driver.controller().prepareNewGame();
  EXPECT_EQ(driver.controller().aboutToLooseCounter(), 0);
  driver.brief();
  driver.answerGoal();
  // The screen's list still holds the four earlier offers, so the new attempt's first one is the
  // fifth. The short wait also shows that the bought time is gone.
  ASSERT_TRUE(driver.stepUntil([&] { return driver.screen().offers.size() == 5u; }, 5000));
  EXPECT_EQ(driver.screen().offers.back().offer, 1);
}

TEST(LevelFinish, ATaskThatCanNoLongerBeDoneIsLostWithoutAnOffer) {
  // Flies to free, but no colour ball is left and neither Runner nor Psycho takes part.
  LevelDriver driver({spec(1, 3, 0, 0, {"SSSSSSSSSSS", "GG........."}, "G")});
  driver.startPlay();
  // The shot joins the two greens and all three pop, leaving only stones and an empty queue.
  driver.shootAtCell(2, 1);
  driver.step(2000);
  EXPECT_TRUE(driver.screen().offers.empty());
  EXPECT_EQ(driver.outcome(), (LevelDriver::Outcome{LevelDriver::Outcome::Lost, 11}));
  EXPECT_EQ(driver.screen().lostAnimations, 1);
  EXPECT_EQ(driver.level().lostTimes(), 1);
}

TEST(LevelFinish, AFreezedFlyLosesAfterASecond) {
  LevelDriver driver({spec(1, 3, 0, 0, {"WWSSSSSSSSY"})});
  driver.startPlay();
  driver.controller().onFlyFreezed();
  driver.step(900);
  EXPECT_TRUE(driver.controller().isGamePlaying);
  driver.step(1000);
  EXPECT_TRUE(driver.screen().offers.empty());
  EXPECT_EQ(driver.outcome(), (LevelDriver::Outcome{LevelDriver::Outcome::Lost, 11}));
}

TEST(LevelFinish, GivingUpWhileBallsFallWaitsForThemAndMayTurnIntoAWin) {
  // A clear task: the red group pops and the blues fall; giving up while they fall.
  LevelDriver driver({spec(3, 0, 1, 5, {"..RR.......", "..BB......."}, "R")});
  driver.startPlay();
  driver.aimAt(driver.cellPoint(4, 0));
  driver.fire();
  // Waits until the shot itself has been resolved but the blues are still in the air; the give-up
  // has to fall in that gap.
  ASSERT_TRUE(driver.stepUntil([&] {
    return driver.controller().levelScreen().fallingBallsAmount() > 0 &&
           !driver.controller().gameFieldView->hasMovers();
  }));
  driver.controller().onLoose();
  EXPECT_EQ(driver.level().lostTimes(), 1);
  EXPECT_EQ(driver.screen().lostAnimations, 0) << "the loss animation waits for the falls";
  driver.step(6000);
  // The falls emptied the field: the level is won after all, the counted loss stays.
  EXPECT_EQ(driver.outcome().kind, LevelDriver::Outcome::Won);
  EXPECT_EQ(driver.level().lostTimes(), 1);
  EXPECT_EQ(driver.screen().lostAnimations, 0);
  // 30 for three reds, 60 for two blues and 120 for the four balls left of five, 210 in all.
  EXPECT_EQ(driver.score(), 30 + 2 * 30 + 4 * 30) << "the group, the falls, and four balls counted out";
}

TEST(LevelFinish, AScoreTaskWithItsFieldClearedCountsOutTheBallsLeft) {
  struct Case {
    int target;
    LevelDriver::Outcome::Kind kind;
  };
  // 30 for the group, then four balls left at 30 each: 150 reached, 151 missed.
  for (const Case c : {Case{150, LevelDriver::Outcome::Won}, Case{151, LevelDriver::Outcome::Lost}}) {
    SCOPED_TRACE(c.target);
    LevelDriver driver({spec(2, c.target, 1, 5, {"RR........."}, "RGGGGGGGG")});
    driver.startPlay();
    driver.shootAtCell(2, 0);
    driver.step(1500);
    EXPECT_EQ(driver.score(), 150);
    // The limit's win calls and the count-out run for both targets; missing 151 shows only in the
    // result afterwards.
    EXPECT_EQ(driver.screen().standInLimit().calls, (std::vector<std::string>{"win_anim", "win_close"}));
    EXPECT_EQ(driver.controller().currentRestriction()->amountLeft(), 0);
    EXPECT_EQ(driver.outcome(), LevelDriver::Outcome{});
    driver.step(2100);
    EXPECT_EQ(driver.outcome().kind, c.kind);
    if (c.kind == LevelDriver::Outcome::Lost) {
      EXPECT_EQ(driver.outcome().reason, 11);
    }
  }
}

TEST(LevelFinish, AWonTimeLevelTurnsEachBegunSecondLeftIntoTenPoints) {
  LevelDriver driver({spec(3, 0, 2, 20, {"RR........."}, "R")});
  // The restriction is fetched after startPlay, yet the effect's lambda reads it through this
  // reference, so it has to be set before the win. The -1 marks that no win has happened, since 0
  // could be a real remainder.
  const Restriction* limit = nullptr;
  int leftAtWin = -1;
  driver.screen().standInTask().onWinEffect = [&] { leftAtWin = limit->amountLeft(); };
  driver.startPlay();
  limit = driver.controller().currentRestriction();
  driver.step(7000);
  driver.aimAt(driver.cellPoint(2, 0));
  driver.fire();
  ASSERT_TRUE(driver.stepUntil([&] { return leftAtWin >= 0; }));
  ASSERT_GT(leftAtWin % 1000, 0) << "a begun second";
  // Rounds up to whole seconds: with 12345 ms left this gives 13 steps, so 130 points on top of
  // the group's 30.
  const int steps = (leftAtWin + 999) / 1000;
  // One second per frame.
  const int64_t from = driver.frame();
  ASSERT_TRUE(driver.stepUntil([&] { return limit->amountLeft() == 0; }));
  // One frame of tolerance, because the count-down may start on the win's own frame or the next.
  EXPECT_NEAR(driver.frame() - from, steps, 1);
  EXPECT_EQ(driver.score(), 30 + 10 * steps);
  EXPECT_EQ(driver.outcome(), LevelDriver::Outcome{});
  driver.step(600);
  EXPECT_EQ(driver.outcome().kind, LevelDriver::Outcome::Won);
  EXPECT_EQ(driver.score(), 30 + 10 * steps);
}

}  // namespace
}  // namespace pelloria::test
