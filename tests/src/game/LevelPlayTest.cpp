// A level played through the driver: a scripted win and what it records, the opening, the
// first shot's payment, presses and releases in every state, the pause, and a replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/DataTypes.h"
#include "data/boosters/BoosterType.h"
#include "data/level/LevelProgress.h"
#include "data/restrictions/Restriction.h"
#include "data/user/User.h"
#include "game/gamefield/GameField.h"
#include "platform/anim/Tweener.h"
#include "platform/display/Shape.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Clock.h"
#include "support/LevelDriver.h"
#include "game/movers/BallMover.h"

namespace pelloria::test {
namespace {

LevelSpec threeShots() {
  LevelSpec spec;
  spec.rows = {"RRGGG......", "BB........."};
  spec.firstBalls = "GBR";
  spec.stars = {100, 150, 200};
  return spec;
}

// A field that no shot of the test clears, with a score task out of reach.
LevelSpec wide(int limitType = 0, int limitAmount = 0) {
  LevelSpec spec;
  spec.taskType = 2;
  spec.taskAmount = 100000;
  spec.limitType = limitType;
  spec.limitAmount = limitAmount;
  spec.rows = {"SSSSSSSSSSY", "SSSSSSSSSS."};
  spec.firstBalls = "GGGGGGGGGGGGGGGGGGGG";
  return spec;
}

TEST(LevelPlay, AScriptedThreeShotWinScoresWithTheComboAndIsRecorded) {
  LevelDriver driver({threeShots()});
  User& user = driver.user();
  ASSERT_TRUE(user.isFullLives());
  driver.startPlay();
  EXPECT_EQ(driver.screen().goalPopups, 1);
  EXPECT_TRUE(driver.screen().lazerShown);
  EXPECT_TRUE(driver.screen().pauseActive);

  driver.shootAtCell(5, 0);  // four greens: 40
  EXPECT_EQ(driver.score(), 40);
  EXPECT_EQ(user.lives(), user.maxLives() - 1) << "the first shot takes a life";
  driver.shootAtCell(2, 1);  // three blues within two seconds: x2
  EXPECT_EQ(driver.score(), 100);
  driver.shootAtCell(2, 0);  // the last reds: x3, the field is empty
  EXPECT_EQ(driver.score(), 190);
  EXPECT_EQ(driver.screen().combos, (std::vector<int>{2, 3}));

  // The task is done: the level stops, and the result follows 2 seconds later.
  EXPECT_FALSE(driver.controller().isGamePlaying);
  EXPECT_EQ(driver.state(), LevelManager::STATE_GAME_FINISHED);
  EXPECT_EQ(driver.outcome(), LevelDriver::Outcome{});
  driver.step(2100);
  EXPECT_EQ(driver.outcome().kind, LevelDriver::Outcome::Won);
  EXPECT_EQ(driver.screens().calls, (std::vector<std::string>{"analytics won", "win"}));

  LevelProgress& level = driver.level();
  EXPECT_EQ(level.scores(), 190);
  EXPECT_EQ(level.currentStars(), 2);
  EXPECT_EQ(user.cheeseEarned(), level.currentCheese());
  EXPECT_GT(level.currentCheese(), 0);
  EXPECT_TRUE(user.isFullLives()) << "the life comes back with the win";
}

TEST(LevelPlay, TheComboClockRunsOnThroughAPause) {
  // The chain's window is on the millisecond clock, which a pause does not hold: the blues
  // popped after a pause of 2.5 s count x1 again.
  LevelDriver driver({threeShots()});
  driver.startPlay();
  driver.shootAtCell(5, 0);
  ASSERT_EQ(driver.score(), 40);
  ASSERT_TRUE(driver.controller().showPauseScreen());
  driver.step(2500);
  driver.controller().unpauseGame();
  driver.shootAtCell(2, 1);
  EXPECT_EQ(driver.score(), 70);
  EXPECT_TRUE(driver.screen().combos.empty());
}

TEST(LevelPlay, AWinAtFullLivesIsStillSaved) {
  LevelDriver driver({threeShots()});
  driver.user().setLives(driver.user().maxLives() + 1);  // more than full: the first shot leaves it full
  driver.startPlay();
  driver.shootAtCell(5, 0);
  driver.shootAtCell(2, 1);
  driver.shootAtCell(2, 0);
  auto store = platform::LocalStore::getLocal("userProfile");
  store->remove("profile");
  driver.step(2100);
  ASSERT_EQ(driver.outcome().kind, LevelDriver::Outcome::Won);
  ASSERT_TRUE(store->has("profile")) << "the win is saved although no life came back";
  EXPECT_EQ(driver.level().scores(), 190);
}

TEST(LevelPlay, TheOpeningPanTakesItsRowsThenTheCountDownThenPlay) {
  struct Case {
    int rows;
    int panMs;  // cut to whole milliseconds
  };
  for (const Case c : {Case{5, 0}, Case{7, 0}, Case{10, 214}, Case{21, 1000}}) {
    SCOPED_TRACE(c.rows);
    LevelSpec spec = wide();
    spec.rows.assign(static_cast<size_t>(c.rows), "SSSSSSSSSSY");
    LevelDriver driver({spec});
    driver.build();
    driver.brief();
    ASSERT_TRUE(driver.screen().goalPopup);
    EXPECT_FALSE(driver.screen().pauseActive) << "no pause during the brief";
    EXPECT_EQ(driver.state(), LevelManager::STATE_NOT_STARTED);
    const int64_t start = platform::Clock::millis();
    driver.answerGoal();
    EXPECT_EQ(driver.state(), LevelManager::STATE_SHOWING_WHOLE_FIELD);
    ASSERT_TRUE(driver.stepUntil([&] { return driver.controller().isGamePlaying; }, 5000));
    // The pan, then the count-down's frames.
    const int64_t took = platform::Clock::millis() - start;
    const int countdownMs = StandInPlayScreen::COUNTDOWN_FRAMES * 1000 / 60;
    EXPECT_GE(took, c.panMs + countdownMs - 20);
    EXPECT_LE(took, c.panMs + countdownMs + 40);
    EXPECT_EQ(driver.state(), LevelManager::STATE_WAITING_FOR_USER_ACTION);
  }
}

TEST(LevelPlay, ADeactivationDuringThePanPausesAndSkipsTheCountDown) {
  LevelSpec spec = wide();
  spec.rows.assign(12, "SSSSSSSSSSY");
  LevelDriver driver({spec});
  driver.build();
  driver.brief();
  driver.answerGoal();
  driver.frames(2);
  driver.controller().onDeactivate();
  EXPECT_TRUE(driver.controller().isPause);
  EXPECT_EQ(driver.screens().calls, std::vector<std::string>{"pause"});
  driver.controller().onDeactivate();
  EXPECT_EQ(driver.screens().calls.size(), 1u) << "already paused: nothing more";
  // The pan runs on its tween; play starts at its end without the count-down, paused.
  driver.step(400);
  EXPECT_TRUE(driver.controller().isGamePlaying);
  EXPECT_TRUE(driver.controller().isPause);
}

TEST(LevelPlay, TheFirstShotPaysTheLifeTheChosenBoostersAndTheGiftsOnce) {
  LevelDriver driver({wide(1, 20)});
  User& user = driver.user();
  const BoosterType* rainbow = DataTypes::instance->getBoosterType(3);
  user.addBooster(rainbow, 2);
  user.addBoosterLevel(100 * 400, 3);  // three extra-balls gifts for level 0
  ASSERT_EQ(driver.level().levelBoosters().size(), 1u);

  // A replay before the first shot costs nothing.
  driver.startPlay(0, {3});
  EXPECT_EQ(driver.controller().currentRestriction()->limit(), 23) << "a gift entry counts once, whatever its count";
  driver.controller().prepareNewGame();
  EXPECT_EQ(driver.controller().currentRestriction()->limit(), 23) << "built again: the gifts added once";
  EXPECT_EQ(user.lives(), user.maxLives());
  EXPECT_EQ(user.getBoosterAmount(rainbow), 2);

  driver.useStartBoosters({3});
  driver.brief();
  driver.answerGoal();
  ASSERT_TRUE(driver.waitForPlay());
  driver.shootAngle(80);
  EXPECT_EQ(user.lives(), user.maxLives() - 1);
  EXPECT_EQ(user.getBoosterAmount(rainbow), 1);
  EXPECT_TRUE(driver.level().levelBoosters().empty()) << "the gift entry is used up whole";
  driver.shootAngle(100);
  EXPECT_EQ(user.lives(), user.maxLives() - 1) << "only the first shot pays";
  EXPECT_EQ(user.getBoosterAmount(rainbow), 1);
  const auto& calls = driver.screens().calls;
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "analytics booster 3"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "analytics booster 100"), 1);
}

TEST(LevelPlay, PressesAndReleasesByState) {
  LevelDriver driver({wide(1, 20)});
  driver.build();
  driver.brief();
  driver.answerGoal();
  // Play begins while the first ball still rolls in: a release waits for it (state 21) and
  // fires where the pointer is when the cannon is ready.
  ASSERT_TRUE(driver.stepUntil([&] { return driver.controller().isGamePlaying; }));
  ASSERT_FALSE(driver.controller().cannon().isReady());
  driver.aimAngle(60);
  driver.fire();
  EXPECT_EQ(driver.state(), LevelManager::STATE_WAITING_SHOT);
  driver.aimAngle(120);
  ASSERT_TRUE(driver.stepUntil([&] { return driver.state() == LevelManager::STATE_SHOT; }));
  EXPECT_LT(driver.controller().gameFieldView->fieldMovers().front()->ballView->x(), StandInPlayScreen::GUN.x)
      << "aimed where the pointer is now, up to the left";
  EXPECT_EQ(driver.controller().currentRestriction()->currentAmount(), 1);

  // A press while the shot flies is ignored, and so is its release.
  driver.press();
  driver.release();
  EXPECT_EQ(driver.state(), LevelManager::STATE_SHOT);
  driver.settle();
  EXPECT_EQ(driver.controller().currentRestriction()->currentAmount(), 1);

  // A release outside the aim area fires nothing and costs nothing.
  driver.aimAt({400, 1250});
  driver.fire();
  driver.step(500);
  EXPECT_EQ(driver.state(), LevelManager::STATE_WAITING_FOR_USER_ACTION);
  EXPECT_EQ(driver.controller().currentRestriction()->currentAmount(), 1);

  // A waiting release whose pointer has left the aim area by the time the cannon is ready.
  driver.shootAngle(90);
  driver.aimAngle(70);
  driver.controller().cannon().shiftBallsQueue(true);  // the cannon rolls again
  driver.press();
  driver.aimAt({400, 1250});
  driver.release();
  EXPECT_EQ(driver.state(), LevelManager::STATE_WAITING_SHOT);
  driver.step(500);
  EXPECT_EQ(driver.state(), LevelManager::STATE_WAITING_FOR_USER_ACTION);
  EXPECT_EQ(driver.controller().currentRestriction()->currentAmount(), 2);
}

TEST(LevelPlay, APressOnTheScreensOwnArtFiresAsOneOverAChildDoes) {
  // A shape straight in the screen's clip over the aim area, as the art's aim mask lies: the
  // press targets the clip itself.
  LevelDriver driver({wide(1, 20)});
  driver.startPlay();
  auto cover = std::make_shared<platform::Shape>();
  cover->graphics().beginFill(0, 0);
  cover->graphics().drawRect(StandInPlayScreen::SHOOT_MASK.x, StandInPlayScreen::SHOOT_MASK.y,
                             StandInPlayScreen::SHOOT_MASK.width, StandInPlayScreen::SHOOT_MASK.height);
  driver.screen().clip->addChild(cover);
  driver.aimAngle(80);
  driver.fire();
  EXPECT_EQ(driver.state(), LevelManager::STATE_SHOT);
  driver.settle();
  EXPECT_EQ(driver.controller().currentRestriction()->currentAmount(), 1);

  // Over a child of the clip the press is heard on its way down.
  driver.screen().clip->removeChild(cover);
  driver.aimAngle(100);
  driver.fire();
  EXPECT_EQ(driver.state(), LevelManager::STATE_SHOT);
  driver.settle();
  EXPECT_EQ(driver.controller().currentRestriction()->currentAmount(), 2);
}

TEST(LevelPlay, APauseStopsTheGameClocksWhileTweensAndDelayedCallsGoOn) {
  LevelSpec spec = wide(2, 60);
  spec.file["scrollSpeed"] = 0.01;
  LevelDriver driver({spec});
  driver.startPlay();
  auto& limit = *driver.controller().currentRestriction();
  auto& vozuv = driver.screen().standInHamster(0);
  driver.step(500);
  ASSERT_GT(limit.currentAmount(), 0);
  const int used = limit.currentAmount();
  const double fieldY = driver.controller().gameFieldView->y();
  const int64_t hamsterMs = vozuv.updatedMillis;
  const int frames = driver.screen().frameUpdates;

  ASSERT_TRUE(driver.controller().showPauseScreen());
  auto shape = std::make_shared<platform::Shape>();
  platform::Tweener::to(*shape, 1.0, {{"x", 100}}, platform::Ease::linear);
  bool called = false;
  platform::Tweener::delayedCall(0.5, platform::ListenerId{nullptr, "test"}, [&] { called = true; });
  driver.step(1000);
  EXPECT_EQ(limit.currentAmount(), used);
  EXPECT_EQ(driver.controller().gameFieldView->y(), fieldY);
  EXPECT_EQ(vozuv.updatedMillis, hamsterMs);
  EXPECT_EQ(driver.screen().frameUpdates, frames) << "the play screen's step stands still too";
  EXPECT_DOUBLE_EQ(shape->x(), 100);
  EXPECT_TRUE(called);

  // Resumed, no long step makes up for the pause.
  driver.controller().unpauseGame();
  driver.frames(1);
  EXPECT_LE(limit.currentAmount() - used, 17);
  EXPECT_GT(driver.controller().gameFieldView->y(), fieldY);
  EXPECT_GT(vozuv.updatedMillis, hamsterMs);
}

TEST(LevelPlay, TheFrameStepRunsTheFinishRulesAlsoWhileAShotFlies) {
  // The field lowers onto the laser line while a shot is on its way: the offer comes at once,
  // with the shot held in mid-air.
  LevelSpec spec = wide();
  spec.file["scrollSpeed"] = 0.3;
  LevelDriver driver({spec});
  driver.startPlay();
  const auto& view = *driver.controller().gameFieldView;
  auto bottom = [&] { return view.y() + view.getLastRowY() + StandInPlayScreen::FIELD.y; };
  ASSERT_TRUE(driver.stepUntil([&] { return bottom() >= StandInPlayScreen::LAZER_Y - 10; }));
  ASSERT_TRUE(driver.screen().offers.empty());
  driver.aimAngle(90);
  driver.fire();
  ASSERT_TRUE(driver.stepUntil([&] { return !driver.screen().offers.empty(); }, 200));
  EXPECT_EQ(driver.screen().offers[0].reason, 0);
  EXPECT_EQ(driver.screen().offers[0].offer, 1);
  EXPECT_TRUE(driver.controller().isPause);
  ASSERT_TRUE(view.hasMovers());
  const double y = view.fieldMovers().front()->ballView->y();
  driver.step(500);
  ASSERT_TRUE(view.hasMovers());
  EXPECT_EQ(view.fieldMovers().front()->ballView->y(), y);
}

TEST(LevelPlay, AReplayFromASeedAndAScriptGivesTheSameResult) {
  LevelSpec spec;
  spec.taskType = 3;
  spec.limitType = 1;
  spec.limitAmount = 12;
  spec.rows = {"RGBYRGBYRGB", "GBYRGBYRGB.", "BYRGBYRGBYR", "YRGBYRGBYR."};
  spec.file["rainbowChance"] = 10;
  std::vector<std::string> script;
  std::string first;
  {
    LevelDriver driver({spec}, 42);
    driver.startPlay();
    for (double angle : {60.0, 75.0, 95.0, 110.0, 125.0, 85.0, 70.0, 100.0}) driver.shootAngle(angle);
    driver.step(3000);
    script = driver.script();
    first = driver.summary();
  }
  {
    LevelDriver driver({spec}, 42);
    driver.startPlay();
    driver.replay(script, 3000);
    EXPECT_EQ(driver.summary(), first);
  }
  {
    // Another seed deals other balls.
    LevelDriver driver({spec}, 43);
    driver.startPlay();
    driver.replay(script, 3000);
    EXPECT_NE(driver.summary(), first);
  }
}

TEST(LevelPlay, CallsOfAnEarlierAttemptDoNothingOnceANewOneHasBegun) {
  // A replay asked for during the count-down: the old count-down's end starts nothing.
  LevelDriver driver({wide()});
  driver.build();
  driver.brief();
  driver.answerGoal();
  driver.frames(5);
  ASSERT_EQ(driver.state(), LevelManager::STATE_SHOWING_WHOLE_FIELD);
  driver.controller().prepareNewGame();
  driver.step(3000);
  EXPECT_FALSE(driver.controller().isGamePlaying);
  EXPECT_EQ(driver.state(), LevelManager::STATE_NOT_STARTED);
}

}  // namespace
}  // namespace pelloria::test
