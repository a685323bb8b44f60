// How a landed shot is resolved, kind by kind: groups, drops and what each special ball does,
// with the points each scores.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/restrictions/Restriction.h"
#include "game/balls/special/Ball8View.h"
#include "game/balls/special/StoneBall.h"
#include "game/gamefield/GameField.h"
#include "support/LevelDriver.h"
#include "game/movers/MoversManager.h"

namespace pelloria::test {
namespace {

// A score task out of reach and no limit but the laser, so the level runs on after the shot.
LevelSpec open(std::vector<std::string> rows, std::string firstBalls) {
  LevelSpec spec;
  spec.taskType = 2;
  spec.taskAmount = 100000;
  spec.rows = std::move(rows);
  spec.firstBalls = std::move(firstBalls);
  return spec;
}

struct Case {
  const char* name;
  std::vector<std::string> rows;
  std::string shot;  // the first balls, the shot first
  CellPoint target;
  std::vector<std::string> after;
  int score;
  std::function<void(LevelDriver&)> check;
};

TEST(LevelResolution, EachKindOfShotAndNeighbour) {
  const Case cases[] = {
      {"a group of three or more pops for 10 each",
       {"RRGG......Y", "BB........."},
       "G",
       {4, 0},
       {"RR........Y", "BB........."},
       30,
       nullptr},
      {"a group with a two-layer ball: the others pop for 10 each, it keeps a layer",
       {"RrR.......Y"},
       "R",
       {1, 1},
       {".R........Y"},
       30,
       nullptr},
      {"a group of two pops nothing", {"R.........Y"}, "R", {0, 1}, {"R.........Y", "R.........."}, 0, nullptr},
      {"a bomb destroys its six neighbours without points",
       {"SSSSSSSSSSY", "....G.G...."},
       "O",
       {5, 1},
       {"SSSS..SSSSY"},
       0,
       nullptr},
      {"a colour bomb takes the colour most around it out of the visible rows",
       {"RRRRRGGGGG.", "R....R....."},
       "Q",
       {2, 1},
       {".....GGGGG."},
       70,
       nullptr},
      {"a rainbow becomes the colour most around it", {"RRGGBB....Y"}, "A", {1, 1}, {"..GGBB....Y"}, 30, nullptr},
      {"a spike destroys the shot and itself and sends spikes to the cannon",
       {"SSXSSSSSSSY"},
       "GR",
       {2, 1},
       {"SS.SSSSSSSY"},
       0,
       [](LevelDriver& d) {
         // The queue ball the spike hit was dealt anew; the first ball list moved on past it.
         EXPECT_FALSE(d.controller().cannon().isLocked());
         EXPECT_TRUE(d.screen().standInCannon().firstBalls().empty());
       }},
      {"a caltrap above destroys the shot and cracks the glass; it stays",
       {"SSCSSSSSSSY"},
       "G",
       {2, 1},
       {"SSCSSSSSSSY"},
       0,
       [](LevelDriver& d) { EXPECT_EQ(d.screen().glassCracks, std::vector<int>{10000}); }},
      {"a caltrap beside in the same row does nothing",
       {"SSSSSSSSSSY", "..C........"},
       "G",
       {3, 1},
       {"SSSSSSSSSSY", "..CG......."},
       0,
       [](LevelDriver& d) { EXPECT_TRUE(d.screen().glassCracks.empty()); }},
      {"a desaturator touched turns the field black and white",
       {"SSDSSSSSSSY"},
       "G",
       {2, 1},
       {"SSDSSSSSSSY", "..G........"},
       0,
       [](LevelDriver& d) { EXPECT_TRUE(d.controller().desaturationEnabled); }},
      {"a loose stone falls and scores 50 when it lands",
       {"GG........Y", "S.........."},
       "G",
       {2, 0},
       {"..........Y"},
       80,
       nullptr},
      {"a loose desaturator scores 20", {"GG........Y", "D.........."}, "G", {2, 0}, {"..........Y"}, 50, nullptr},
      {"a lone fixed ball bursts where it is for 30",
       {"GG........Y", ".F........."},
       "G",
       {2, 0},
       {"..........Y"},
       60,
       nullptr},
      {"a loose metal ball rises to the top and bursts there for 30",
       {"GG........Y", "M.........."},
       "G",
       {2, 0},
       {"..........Y"},
       60,
       nullptr},
      {"a loose ball with a fly frees the fly instead of falling",
       {"GG........Y", "W.........."},
       "G",
       {2, 0},
       {"..........Y"},
       30,
       [](LevelDriver& d) { EXPECT_EQ(d.controller().fliesCollected(), 1); }},
      {"a loose snowball flies to the cannon and freezes it",
       {"GG........Y", "N.........."},
       "GR",
       {2, 0},
       {"..........Y"},
       30,
       [](LevelDriver& d) {
         EXPECT_TRUE(d.controller().cannon().isFreeze());
         EXPECT_TRUE(d.controller().cannon().isLocked());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelDriver driver({open(c.rows, c.shot)});
    driver.startPlay();
    driver.shootAtCell(c.target.x, c.target.y);
    driver.step(3000);
    EXPECT_EQ(driver.fieldText(), c.after);
    EXPECT_EQ(driver.score(), c.score);
    EXPECT_TRUE(driver.controller().isGamePlaying);
    if (c.check) c.check(driver);
  }
}

TEST(LevelResolution, WhatHungFromADestroyedHardBallDropsInTheSameResolution) {
  // A green ball hangs only from the ball at (5, 1). A bomb beside the holder, or a Tesla
  // strike on its row, destroys it whatever its layers; the green ball falls for 30 at once,
  // without waiting for a later shot's drop test.
  struct Holder {
    const char* layers;
    char letter;
  };
  const Holder holders[] = {{"one layer", 'R'}, {"two layers", 'r'}, {"three layers", '3'}};
  for (const Holder& holder : holders) {
    const std::string row1 = std::string(5, '.') + holder.letter + std::string(5, '.');
    {
      SCOPED_TRACE(std::string("a bomb next to a holder of ") + holder.layers);
      LevelDriver driver({open({"SSSSSSSSSSY", row1, ".....G....."}, "O")});
      driver.startPlay();
      driver.shootAtCell(4, 1);
      driver.step(3000);
      EXPECT_EQ(driver.fieldText(), (std::vector<std::string>{"SSS..SSSSSY"}));
      EXPECT_EQ(driver.score(), 30);
    }
    {
      SCOPED_TRACE(std::string("a Tesla strike on the row of a holder of ") + holder.layers);
      LevelDriver driver({open({"SSSSSSSSSSY", row1, ".....G....."}, "R")});
      driver.startPlay();
      driver.controller().onTeslaActivated();
      driver.controller().onTeslaShoot(1);
      driver.step(3000);
      EXPECT_EQ(driver.fieldText(), (std::vector<std::string>{"SSSSSSSSSSY"}));
      EXPECT_EQ(driver.score(), 30);
      EXPECT_EQ(driver.state(), LevelManager::STATE_WAITING_FOR_USER_ACTION);
    }
  }
}

TEST(LevelResolution, AShotTouchingABallAtLaunchIsResolved) {
  // A ball within the contact distance of the cannon's ball: the shot lands inside its launch,
  // and is resolved like any other (it falls with the ball it touched), not left in flight.
  LevelDriver driver({open({"GG........Y"}, "RR")});
  driver.startPlay();
  LevelManager& level = driver.controller();
  const BallViewPtr first = level.cannon().ballsQueue().getFirstBall();
  ASSERT_TRUE(first);
  const platform::Point launch = level.gameFieldView->globalToLocal(first->getGlobalPoint());
  const CellPoint under = level.gameFieldView->screenToCellRough(launch.x, launch.y);
  auto stone = std::make_shared<StoneBall>();
  level.gameFieldView->setBallToField(GameFieldView::createViewFor(stone), under);
  driver.aimAngle(80);
  driver.fire();
  EXPECT_EQ(level.state, LevelManager::STATE_SHOT);
  EXPECT_EQ(level.checkState(), LevelManager::CHECKSTATE_COLLISION_WITH_BALL) << "landed inside the launch";
  EXPECT_FALSE(level.gameFieldView->hasMovers());
  ASSERT_TRUE(driver.settle());
  EXPECT_EQ(level.state, LevelManager::STATE_WAITING_FOR_USER_ACTION);
  EXPECT_FALSE(level.shotBall());
  EXPECT_EQ(driver.fieldText(), (std::vector<std::string>{"GG........Y"})) << "both fell: nothing held them";
  EXPECT_EQ(driver.score(), 80);
}

TEST(LevelResolution, ARainbowTakesAColourAtEvenOddsAmongTheMostAround) {
  // Next to two red and two blue balls: red or blue, about half each; the group it makes pops.
  int red = 0;
  int blue = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    LevelDriver driver({open({"....RB....Y", "....R.B...."}, "A")}, seed);
    driver.startPlay();
    driver.shootAtCell(5, 1);
    const auto rows = driver.fieldText();
    if (rows == std::vector<std::string>{".....B....Y", "......B...."}) {
      ++red;
    } else if (rows == std::vector<std::string>{"....R.....Y", "....R......"}) {
      ++blue;
    } else {
      ADD_FAILURE() << "seed " << seed << ": " << driver.summary();
    }
  }
  EXPECT_GT(red, 10);
  EXPECT_GT(blue, 10);
}

TEST(LevelResolution, AnEightBallsFaceDecidesAndTheStepWaitsForIt) {
  // The shot would complete a red group, but the 8-ball beside it decides instead.
  bool smiled = false;
  bool frowned = false;
  for (uint64_t seed = 1; seed <= 12 && !(smiled && frowned); ++seed) {
    LevelDriver driver({open({"RR8RR.....Y"}, "R")}, seed);
    driver.startPlay();
    driver.aimAt(driver.cellPoint(2, 1));
    driver.fire();
    ASSERT_TRUE(
        driver.stepUntil([&] { return driver.controller().checkState() == LevelManager::CHECKSTATE_BALL8_LOGIC; }));
    // While the face plays, nothing else moves on.
    driver.frames(3);
    EXPECT_EQ(driver.controller().checkState(), LevelManager::CHECKSTATE_BALL8_LOGIC);
    driver.settle();
    driver.step(2000);
    const auto rows = driver.fieldText();
    ASSERT_FALSE(rows.empty());
    if (driver.score() > 0) {
      // A smile: the 8-ball's colour neighbours popped as a group, the shot among them.
      smiled = true;
      EXPECT_EQ(rows[0].substr(0, 5), "R.8.R") << seed;
      EXPECT_EQ(driver.score(), 30);
    } else {
      // A frown: the red neighbours became two-layer, the empty ones got new balls.
      frowned = true;
      EXPECT_EQ(rows[0].substr(1, 3), "r8r") << seed;
      ASSERT_EQ(rows.size(), 2u);
      EXPECT_EQ(rows[1][2], 'r');
      EXPECT_NE(rows[1][3], '.');
    }
  }
  EXPECT_TRUE(smiled);
  EXPECT_TRUE(frowned);
}

}  // namespace
}  // namespace pelloria::test
