// Every booster's effect: the seven chosen before a level and the four bought during it, and
// the items that reach the level.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/DataTypes.h"
#include "data/boosters/Booster.h"
#include "data/restrictions/Restriction.h"
#include "game/balls/BallBonusTypes.h"
#include "game/balls/shoot/ColorBomb.h"
#include "game/gamefield/GameField.h"
#include "support/LevelDriver.h"

namespace pelloria::test {
namespace {

// Plays small levels through LevelDriver and checks what a booster or an item leaves behind: a
// spawner, a call on a hamster, a new limit or a moved field. This function builds the level they
// share, twelve rows with a rainbow chance of 0, so the 15 seen after booster 3 comes from the
// booster. A limit of type 1 is held as given, one of type 2 times a thousand, so 20 reads back as
// 20000. Boosters chosen beforehand go in between build() and brief(), while those used during
// play need startPlay() first.
LevelSpec level(int limitType, int limitAmount, int bonusHamster = -1) {
  LevelSpec spec;
  spec.taskType = 2;
  spec.taskAmount = 100000;
  spec.limitType = limitType;
  spec.limitAmount = limitAmount;
  spec.bonusHamster = bonusHamster;
  spec.rows.assign(12, "SSSSSSSSSSY");
  spec.firstBalls = "GB";
  spec.file["rainbowChance"] = 0;
  return spec;
}

bool hasSpawner(LevelDriver& d, int item) { return d.controller().gameFieldView->getItemSpawner(item) != nullptr; }

// Compares the whole recorded text, argument included, so "boosterBombs 2" would not count as
// "boosterBombs 1".
bool called(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(LevelBoosters, BeforeTheLevel) {
  struct Case {
    int id;
    int bonusHamster;
    std::function<void(LevelDriver&)> check;
  };
  const Case cases[] = {
      {1, -1, [](LevelDriver& d) { EXPECT_TRUE(called(d.screen().standInHamster(1).calls, "boosterBombs 1")); }},
      {2, -1,
       [](LevelDriver& d) {
         auto first = d.controller().cannon().ballsQueue().getFirstBall();
         // A failed ASSERT leaves only this lambda; the loop still goes on to the next booster. It
         // guards the dereference below.
         ASSERT_TRUE(first);
         EXPECT_TRUE(dynamic_cast<ColorBomb*>(first->ball().get())) << "dealt before the level's first balls";
       }},
      {3, -1, [](LevelDriver& d) { EXPECT_EQ(d.controller().cannon().ballsQueue().rainbowChance(), 15); }},
      {4, -1, [](LevelDriver& d) { EXPECT_TRUE(hasSpawner(d, BallBonusTypes::SLOWDOWN)); }},
      {5, -1,
       [](LevelDriver& d) {
         EXPECT_TRUE(d.screen().teslaButton);
         EXPECT_FALSE(called(d.screen().standInHamster(2).calls, "buttonCharged"));
       }},
      {5, 2,
       [](LevelDriver& d) {
         // Booster 5 has two outcomes. With hamster 2 lent to the level its gadget is charged and
         // no button appears; without it the player gets the button instead.
         EXPECT_FALSE(d.screen().teslaButton);
         EXPECT_TRUE(called(d.screen().standInHamster(2).calls, "buttonCharged"));
       }},
      {6, -1, [](LevelDriver& d) { EXPECT_TRUE(hasSpawner(d, BallBonusTypes::ADD_BALLS)); }},
      {7, -1, [](LevelDriver& d) { EXPECT_TRUE(hasSpawner(d, BallBonusTypes::CLOCK)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "booster " << c.id << " lent " << c.bonusHamster);
    LevelDriver driver({level(1, 20, c.bonusHamster)});
    driver.build();
    driver.useStartBoosters({c.id});
    if (c.id == 1) {
      // The first bomb comes only when the goal popup has gone.
      EXPECT_FALSE(called(driver.screen().standInHamster(1).calls, "boosterBombs 1"));
    }
    driver.brief();
    driver.answerGoal();
    ASSERT_TRUE(driver.waitForPlay());
    // The check has to wait for play: the call made by booster 1, for one, is not there before the
    // goal popup is answered.
    c.check(driver);
    // Spawners work only once play has begun.
    for (const auto& spawner : driver.controller().gameFieldView->itemSpawners()) EXPECT_TRUE(spawner->isActive);
  }
}

TEST(LevelBoosters, TheTeslaButtonWorksOnlyWhileWaitingForAShot) {
  LevelDriver driver({level(1, 20)});
  driver.build();
  driver.useStartBoosters({5});
  driver.brief();
  driver.answerGoal();
  ASSERT_TRUE(driver.stepUntil([&] { return driver.controller().isGamePlaying; }));
  driver.aimAngle(90);
  driver.fire();
  driver.stepUntil([&] { return driver.state() == LevelManager::STATE_SHOT; });
  // A click while the ball is in flight is ignored and does not use up the button, which is still
  // there for the click after settle().
  driver.controller().onTeslaButtonClick();
  EXPECT_TRUE(driver.screen().teslaRows.empty());
  EXPECT_TRUE(driver.screen().teslaButton);
  driver.settle();
  driver.controller().onTeslaButtonClick();
  // The row is a zero-based index, so the last one is rows() - 1. It is read after the shot, which
  // may have changed the number of rows.
  EXPECT_EQ(driver.screen().teslaRows, std::vector<int>{static_cast<int>(driver.controller().gameField->rows()) - 1});
  EXPECT_FALSE(driver.screen().teslaButton);
}

TEST(LevelBoosters, DuringTheLevel) {
  struct Case {
    int id;
    int limitType;
    // What useBooster() must return. When it is false the limit stays as it was and the callback
    // is not run, neither at once nor later.
    bool applies;
    bool callbackAtOnce;
    std::function<void(LevelDriver&)> check;
  };
  const Case cases[] = {
      {100, 1, true, true, [](LevelDriver& d) { EXPECT_EQ(d.controller().currentRestriction()->limit(), 25); }},
      {100, 2, false, false, [](LevelDriver& d) { EXPECT_EQ(d.controller().currentRestriction()->limit(), 20000); }},
      {101, 2, true, true, [](LevelDriver& d) { EXPECT_EQ(d.controller().currentRestriction()->limit(), 35000); }},
      {101, 1, false, false, [](LevelDriver& d) { EXPECT_EQ(d.controller().currentRestriction()->limit(), 20); }},
      {102, 1, true, false,
       [](LevelDriver& d) {
         // The field pulled up until its last nine rows stand below the plank.
         EXPECT_TRUE(d.screen().plankHidden);
         const auto& view = *d.controller().gameFieldView;
         // Three of the twelve rows go above the plank, 3 * 52 = 156, which puts the view at 15 -
         // 156 = -141.
         EXPECT_DOUBLE_EQ(view.y(), 15 - 52.0 * (12 - 9));
       }},
      {103, 0, true, true, nullptr},
      {999, 0, false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "booster " << c.id << " limit " << c.limitType);
    LevelDriver driver({level(c.limitType, 20)});
    driver.startPlay();
    driver.controller().pauseGame();
    int callbacks = 0;
    const BoosterType* kind = DataTypes::instance->getBoosterType(c.id);
    // Used when the lookup gives null for an id without a type. It is declared ahead of the
    // booster that gets its address, so it outlives it.
    BoosterType unknown(999);
    Booster booster(kind ? kind : &unknown);
    EXPECT_EQ(driver.controller().useBooster(booster, [&] { ++callbacks; }), c.applies);
    EXPECT_EQ(callbacks, c.callbackAtOnce ? 1 : 0);
    driver.step(1100);
    // Counted again after the wait: booster 102 calls back only in this time, and the ones that
    // called at once must not do so twice.
    EXPECT_EQ(callbacks, c.applies ? 1 : 0) << "the callback once the booster has taken effect";
    if (c.check) c.check(driver);
  }
}

TEST(LevelBoosters, ItemsReachOnlyTheLimitTheyAreFor) {
  struct Case {
    int limitType;
    std::function<void(LevelManager&)> collect;
    int limit;
  };
  // The clock adds 5000 to a limit of type 2, the balls item 3 to one of type 1; on the other type
  // each leaves the limit alone.
  const Case cases[] = {
      {2, [](LevelManager& c) { c.onClockGot(); }, 25000},
      {1, [](LevelManager& c) { c.onClockGot(); }, 20},
      {1, [](LevelManager& c) { c.onBonusAddBallsGot(); }, 23},
      {2, [](LevelManager& c) { c.onBonusAddBallsGot(); }, 20000},
  };
  for (const Case& c : cases) {
    LevelDriver driver({level(c.limitType, 20)});
    driver.startPlay();
    c.collect(driver.controller());
    EXPECT_EQ(driver.controller().currentRestriction()->limit(), c.limit);
  }
  // A slow-down item pulls the field up two rows.
  LevelDriver driver({level(1, 20)});
  driver.startPlay();
  const double y = driver.controller().gameFieldView->y();
  driver.controller().onBonusFieldSlowDownGot();
  // The pull takes time, so y is read beforehand and compared once the move has had time to end.
  // Up is towards smaller y: two rows make 104 less.
  driver.step(3000);
  EXPECT_DOUBLE_EQ(driver.controller().gameFieldView->y(), y - 2 * 52);
}

}  // namespace
}  // namespace pelloria::test
