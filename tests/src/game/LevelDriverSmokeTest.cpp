// The level driver over the level controller: a level built, briefed and played.
#include <gtest/gtest.h>

#include "game/gamefield/GameField.h"
#include "support/LevelDriver.h"

namespace pelloria::test {
namespace {

// Takes one level from building to a settled shot and prints what the controller holds at each
// stage. The one expectation is that startPlay() ends in the state that waits for the player; the
// rest is output to read when the driver and the controller disagree.
TEST(LevelDriverSmoke, BuildsAndPlays) {
  LevelSpec spec;
  spec.rows = {"RRBBGGYYRRB", "RRBBGGYYRRB"};
  spec.firstBalls = "RRR";
  LevelDriver driver({spec});
  driver.startPlay();
  EXPECT_EQ(driver.state(), LevelManager::STATE_WAITING_FOR_USER_ACTION);
  driver.aimAt({85, 300});
  std::printf("listen %d locked %d playing %d pause %d\n", (int)driver.screen().clip->hasEventListener("mouseDown"), (int)driver.controller().cannon().isLocked(), (int)driver.controller().isGamePlaying, (int)driver.controller().isPause);
  // Press and release are separate steps, so the mouseUp listener can be printed while the button
  // is still down.
  driver.press();
  std::printf("up listen %d\n", (int)driver.screen().clip->hasEventListener("mouseUp"));
  std::printf("after press state %d aim %d\n", driver.state(), driver.screen().aimShown);
  driver.release();
  std::printf("after release state %d movers %d\n", driver.state(), (int)driver.controller().gameFieldView->hasMovers());
  // Single frames show at which one the state, score or row count changes; settle() then plays out
  // whatever is left.
  for (int i = 0; i < 60; ++i) { driver.frames(1); std::printf("f%d state %d check %d movers %d score %d rows %d\n", i, driver.state(), driver.controller().checkState(), (int)driver.controller().gameFieldView->hasMovers(), driver.score(), driver.controller().gameField->rows()); }
  driver.settle();
  for (const auto& r : driver.fieldText()) std::printf("%s\n", r.c_str());
  std::printf("%s\n", driver.summary().c_str());
}

}  // namespace
}  // namespace pelloria::test
