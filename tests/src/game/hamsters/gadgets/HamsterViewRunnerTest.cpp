// Runner's bombs: the charge time and its speed-up, expiry beyond the booster's bombs, the bomb
// handed to the cannon, the colour wish and the cookie's one or two bombs under a seed.
#include "data/hamster/HamsterRunner.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/shoot/Bomb.h"
#include "src/game/hamsters/gadgets/GadgetsFixture.h"

namespace pelloria::testing {
namespace {

// Tests move time in two ways: update(ms) hands Runner play time for charging, expiry and wishes,
// while ticks(n) runs frames for the production effect, the furious animation and the delayed
// announcement. A test that needs both must drive both, so the helpers below run frames until the
// view or the cannon reaches the state the next step depends on.
class HamsterViewRunnerTest : public GadgetsFixture {
 protected:
  // Steps until the production effect is over and charging goes on.
  void settleProduction() {
    // The limit of 120 frames keeps an effect that never ends from hanging the run. Nothing is
    // asserted here, so such a failure shows only in the caller's next checks.
    for (int i = 0; i < 120 && runner().productionState == HamsterViewRunner::PRODUCTION_PRODUCING; ++i) ticks(1);
  }
  void readyCannon() {
    screen->cannon().shiftBallsQueue(false);
    for (int i = 0; i < 120 && !screen->cannon().isReady(); ++i) ticks(1);
    // A failed ASSERT leaves only this helper, and the calling test runs on after it.
    ASSERT_TRUE(screen->cannon().isReady());
  }
};

TEST_F(HamsterViewRunnerTest, ABombTakes100OverTheChargingSpeedAndLessWhileRunningFast) {
  buy(RUNNER, {111});
  showRows({"RRRRGGGG"});
  setUpLevel(RUNNER, false);
  const int counter = actions(runner());
  // 100 / 0.0012 = 83,333.3 ms of play.
  runner().update(83333);
  EXPECT_EQ(runner().bombsProduced, 0);
  // After 83,333 ms the charge is 83,333 × 0.0012 = 99.9996, just short of 100. One more
  // millisecond makes it 100.0008 and the bomb is produced.
  runner().update(1);
  EXPECT_EQ(runner().bombsProduced, 1);
  EXPECT_EQ(runner().container->shownPicture, 1);
  EXPECT_EQ(runner().productionState, HamsterViewRunner::PRODUCTION_PRODUCING);
  // At the normal speed these 10 s would add 10,000 × 0.0012 = 12 to the charge.
  runner().update(10000);
  EXPECT_DOUBLE_EQ(runner().chargeValue, 0) << "no charge while the effect plays";
  settleProduction();
  EXPECT_EQ(level->bombsProducedCalls, 1);
  EXPECT_EQ(actionCount(counter), 0) << "announced two seconds later";
  ticks(125);
  EXPECT_EQ(actionCount(counter), 1);

  runner().setState(HamsterViewRunner::STATE_FAST);  // a fulfilled wish: ×1.5 for 5 s
  EXPECT_DOUBLE_EQ(runner().speedMultiplier, 1.5);
  runner().update(4000);
  // The charge was still 0 when the fast run began, so the expected value is 7.2 with nothing
  // carried over.
  EXPECT_NEAR(runner().chargeValue, 0.0012 * 1.5 * 4000, 1e-9);
  runner().update(1000);
  EXPECT_DOUBLE_EQ(runner().speedMultiplier, 1);
  EXPECT_EQ(runner().state, HamsterView::STATE_IDLE);
}

TEST_F(HamsterViewRunnerTest, BombsBeyondTheBoostersExpireAndOneIsHandedToAReadyCannon) {
  buy(RUNNER);
  showRows({"RRRRGGGG"});
  setUpLevel(RUNNER, false);
  // This puts one bomb in store and also sets the number below which expiry does not go.
  runner().setBoosterBombs(1);
  EXPECT_EQ(runner().bombsProduced, 1);
  runner().produceBombs(2);
  settleProduction();
  // Without this the long updates below could charge new bombs and blur the count of expired ones.
  runner().stopCharging();
  runner().update(59999);
  EXPECT_EQ(runner().bombsProduced, 3);
  runner().update(1);
  EXPECT_EQ(runner().bombsProduced, 2);
  // The 120 s come as one big step, and the count still stops at the booster's bomb.
  runner().update(120000);
  EXPECT_EQ(runner().bombsProduced, 1) << "never below the booster's bomb";
  runner().update(600000);
  EXPECT_EQ(runner().bombsProduced, 1);

  level->state = LevelManager::STATE_SHOT;
  tap(screen->runnerArea);
  EXPECT_EQ(runner().bombsProduced, 1) << "the cannon has no ball ready";
  EXPECT_EQ(level->aimColorUpdates, 0);
  readyCannon();
  auto& queue = screen->cannon().ballsQueue();
  level->paused = true;
  key('z');
  EXPECT_EQ(runner().bombsProduced, 1) << "paused";
  level->paused = false;
  key('z');
  // The booster's number limits expiry only; using a bomb may bring the store to 0.
  EXPECT_EQ(runner().bombsProduced, 0);
  EXPECT_TRUE(std::dynamic_pointer_cast<Bomb>(queue.getFirstBall()->ball()));
  EXPECT_EQ(level->aimColorUpdates, 1);
  runner().produceBombs(1);
  key('z');
  EXPECT_EQ(runner().bombsProduced, 1) << "a bomb is queued already";
  // The press hands over no bomb, yet the aim colour is updated again, unlike the press refused
  // for want of a ready ball.
  EXPECT_EQ(level->aimColorUpdates, 2);
}

TEST_F(HamsterViewRunnerTest, TheBoosterBombWorksWithoutRunner) {
  // Nothing was bought or lent, so only the booster can supply a bomb here.
  setUpLevel(RUNNER, false);
  showRows({"RRRR"});
  runner().setBoosterBombs(1);
  readyCannon();
  key('z');
  EXPECT_EQ(runner().bombsProduced, 0);
  EXPECT_TRUE(std::dynamic_pointer_cast<Bomb>(screen->cannon().ballsQueue().getFirstBall()->ball()));
}

TEST_F(HamsterViewRunnerTest, AWishIsAColourOfTheFieldAndItsFirstGroupMakesHimFast) {
  buy(RUNNER, {111});
  setUpLevel(RUNNER, false);
  showRows({});
  runner().update(5000);
  EXPECT_FALSE(runner().wishOn) << "no colour on the field";
  showRows({"RRRR.BBBB"});
  runner().update(5000);
  ASSERT_TRUE(runner().wishOn);
  // R is colour 5 and B is colour 2. No seed is set here, so either may be wished for.
  EXPECT_TRUE(runner().wishColor == 5 || runner().wishColor == 2);
  EXPECT_TRUE(runner().bubble->visible());
  const int other = runner().wishColor == 5 ? 2 : 5;
  runner().onColorBallsMatched(other, 3);
  EXPECT_EQ(runner().ballsMatched, 0);
  // One group of four is enough to fulfil the wish.
  runner().onColorBallsMatched(runner().wishColor, 4);
  EXPECT_EQ(runner().state, HamsterViewRunner::STATE_FAST);
  EXPECT_FALSE(runner().wishOn);

  // A wish not fulfilled goes after its 15 s.
  runner().update(5000);
  ASSERT_TRUE(runner().wishOn);
  runner().update(14999);
  EXPECT_TRUE(runner().wishOn);
  runner().update(1);
  EXPECT_FALSE(runner().wishOn);

  // The same seed wishes for the same colours.
  std::vector<int> first, second;
  for (auto* wishes : {&first, &second}) {
    platform::Random::seed(77);
    for (int i = 0; i < 6; ++i) {
      // Dropping the current wish lets the next 5 s bring a freshly drawn one in each pass.
      runner().stopWish();
      runner().update(5000);
      wishes->push_back(runner().wishColor);
    }
  }
  EXPECT_EQ(first, second);
}

TEST_F(HamsterViewRunnerTest, ACookieGivesTwoBombsWithItsChanceUnderTheSeed) {
  setUpLevel(RUNNER, true);  // lent: a combo of 4, two bombs at 0.5
  ASSERT_TRUE(runner().dispenser->visible());
  runner().onCombo(3);
  EXPECT_NE(runner().state, HamsterViewRunner::STATE_FURIOUS);
  platform::Random::seed(42);
  std::vector<int> made;
  for (int i = 0; i < 8; ++i) {
    const int before = runner().bombsProduced;
    runner().onCombo(4);
    ASSERT_EQ(runner().state, HamsterViewRunner::STATE_FURIOUS);
    // If this call drew a number too, every later draw would shift and the results would no longer
    // match the replayed list.
    runner().onCombo(4);  // ignored while furious
    for (int f = 0; f < 200 && runner().state == HamsterViewRunner::STATE_FURIOUS; ++f) ticks(1);
    ASSERT_EQ(runner().state, HamsterView::STATE_IDLE);
    made.push_back(runner().bombsProduced - before);
  }
  platform::Random::seed(42);
  std::vector<int> expected;
  // Replays the seed with one draw per cookie: a draw below 0.5 means two bombs, otherwise one. An
  // extra draw from the play generator in the cookie's path would break the match.
  for (int i = 0; i < 8; ++i) expected.push_back(platform::Random::play().next() < 0.5 ? 2 : 1);
  EXPECT_EQ(made, expected);
  // Makes sure the seed reaches both outcomes, so the comparison above covers one bomb as well as
  // two.
  EXPECT_NE(std::count(made.begin(), made.end(), 2), 0);
  EXPECT_NE(std::count(made.begin(), made.end(), 1), 0);
}

}  // namespace
}  // namespace pelloria::testing
