// The cannon on the play screen's art: the roll of each next ball, the swap and when it is
// refused, freezing with its taps and its ten seconds, the frozen lid, the lock and the reset.
#include "game/hamsters/vozuv/cannon/Cannon.h"

#include "platform/input/Keyboard.h"
#include "screens/level/LevelTaskScreen.h"
#include "src/screens/level/LevelScreenFixture.h"

namespace pelloria::testing {
namespace {

// The fixture plays the cannon on the real play screen, with a field that holds three colours so
// that the queue can be dealt. Readiness is watched twice: readyEvents counts the cannon's own
// event, and readyCalls counts what reaches the level side. Rolls, fades and time-outs pass only
// as frames run, so tests call a cannon method, run ticks, then look at the state and at the
// container each ball sits in.
class CannonTest : public LevelScreenTest {
 protected:
  void SetUp() override {
    LevelScreenTest::SetUp();
    showRows({"RGBRGBRGBRG", "GBRGBRGBRGB"});
    cannon().addEventListener(Cannon::EVENT_READY, tarnquill::ListenerId{this, "ready"},
                              [this](const tarnquill::EventArgs&) { ++readyEvents; });
  }
  Cannon& cannon() { return screen->cannon(); }
  BallsQueue& queue() { return cannon().ballsQueue(); }
  // Frames until the cannon is ready (at most two seconds); -1 when it never is.
  int framesUntilReady() {
    // A frame runs before each look, so a cannon that is ready already gives 1, not 0.
    for (int i = 1; i <= 120; ++i) {
      ticks(1);
      if (cannon().isReady()) return i;
    }
    return -1;
  }
  void shiftAndWait() {
    cannon().shiftBallsQueue();
    ASSERT_GT(framesUntilReady(), 0);
  }
  // Gives the container a ball is drawn in, or null when it has no view or is not on show. It
  // tells a ball still in its pipe from one delivered to its hole.
  platform::Container* cellOf(const BallViewPtr& ball) const {
    return ball && ball->viewComponent ? ball->viewComponent->parent() : nullptr;
  }
  // Calls the click handler directly; framesAfter sets the gap before the next tap.
  void tapLid(int framesAfter = 2) {
    cannon().onFrozenClick();
    ticks(framesAfter);
  }
  int readyEvents = 0;
};

TEST_F(CannonTest, AShiftRollsTheFirstBallInAndThenTheCannonIsReady) {
  EXPECT_EQ(cannon().state, Cannon::STATE_NONE);
  cannon().shiftBallsQueue();
  EXPECT_TRUE(cannon().isBallsShifting());
  EXPECT_FALSE(cannon().isReady());
  const auto first = queue().getFirstBall();
  ASSERT_TRUE(first);
  EXPECT_EQ(cellOf(first), cannon().pipe1->ballContainer.get()) << "the first ball rolls in its pipe";
  const int frames = framesUntilReady();
  // The roll starts on the pipe's first frame, so a pipe of N frames needs N - 1 more to reach its
  // last.
  EXPECT_GE(frames, cannon().pipe1->viewComponent->totalFrames() - 1);
  EXPECT_EQ(readyCalls, 1);
  EXPECT_EQ(readyEvents, 1);
  EXPECT_EQ(cellOf(first), queue().queueContainers()[0].get());
  EXPECT_EQ(cellOf(queue().getBallInQueue(1)), queue().queueContainers()[1].get())
      << "the second ball shows in its hole without a roll";
}

TEST_F(CannonTest, AShiftAgainWhileTheBallRollsInStartsTheRollOverAndStillEndsReady) {
  // A spike locks the cannon and shifts its queue, and the next shot shifts it again: the
  // second roll starts from the pipe's first frame, whose stop must not end the roll.
  for (int framesBetween : {1, 5, cannon().pipe1->viewComponent->totalFrames() - 2}) {
    SCOPED_TRACE(framesBetween);
    cannon().reset();
    // Each pass counts from zero, so a ready from the first, interrupted roll would show as a
    // second call.
    readyCalls = 0;
    cannon().shiftBallsQueue();
    ticks(framesBetween);
    // The first roll must still be under way, or the second shift would not interrupt anything.
    ASSERT_FALSE(cannon().isReady());
    cannon().shiftBallsQueue();
    EXPECT_GE(framesUntilReady(), cannon().pipe1->viewComponent->totalFrames() - 1) << "a whole roll";
    EXPECT_EQ(readyCalls, 1);
    EXPECT_EQ(cellOf(queue().getFirstBall()), queue().queueContainers()[0].get());
  }
}

TEST_F(CannonTest, AnEmptyQueueIsReadyAtOnceWithoutABall) {
  showRows({"SSS"});
  // A rainbow needs no colour from the field, so a chance above 0 could still put a ball in the
  // queue.
  queue().setRainbowChance(0);
  cannon().shiftBallsQueue();
  // No frame has run since the shift: with nothing to roll, ready comes within the call itself.
  EXPECT_TRUE(cannon().isReady());
  EXPECT_FALSE(queue().hasFirstBall());
  EXPECT_EQ(readyCalls, 1);
}

TEST_F(CannonTest, TheSwapExchangesTheBallsAndIsReadyWhenTheSecondCellIsFilled) {
  cannon().setSwapBallsState(true);
  shiftAndWait();
  const auto a = queue().getBallInQueue(0), b = queue().getBallInQueue(1);
  stage->keyDown(platform::Keyboard::SPACE, ' ');
  EXPECT_EQ(cannon().state, Cannon::STATE_SWAP_BALLS);
  // The queue changes places at once on the key press; only the rolls take frames.
  EXPECT_EQ(queue().getBallInQueue(0), b);
  EXPECT_EQ(queue().getBallInQueue(1), a);
  const int frames = framesUntilReady();
  EXPECT_LT(frames, cannon().pipe1->viewComponent->totalFrames()) << "ready when pipe 2 is done";
  EXPECT_TRUE(cannon().pipe1->isRolling()) << "pipe 1 may still roll";
  // One ready came from the shift and one from the swap.
  EXPECT_EQ(readyCalls, 2);
  ticks(20);
  EXPECT_EQ(cellOf(b), queue().queueContainers()[0].get());
  EXPECT_EQ(cellOf(a), queue().queueContainers()[1].get());
  EXPECT_EQ(readyCalls, 2) << "the end of pipe 1 makes no second ready";
}

TEST_F(CannonTest, TheSwapIsRefused) {
  struct Row {
    const char* why;
    std::function<void()> arrange;
  };
  // Each row spoils one condition of a cannon that could otherwise swap, so a refusal can come
  // only from that condition.
  const std::vector<Row> rows = {
      {"while the next ball rolls in", [this] { cannon().shiftBallsQueue(); }},
      {"while frozen", [this] { cannon().freeze(1000); }},
      {"while not allowed", [this] { cannon().setSwapBallsState(false); }},
      {"while the level is paused", [this] { level->paused = true; }},
      {"while no game plays", [this] { level->playing = false; }},
      {"while a popup is current", [this] { manager->showPopupScreen(screen->levelTaskScreen); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    // Undoes what the row before arranged: the reset ends a roll or a freeze, and the lines below
    // restore the level, the popup and the permission.
    cannon().reset();
    level->paused = false;
    level->playing = true;
    manager->hideCurrentPopupScreen();
    cannon().setSwapBallsState(true);
    shiftAndWait();
    const auto first = queue().getFirstBall();
    row.arrange();
    // Taken after arrange, which may itself change the state, so that only the swap's effect is
    // compared.
    const int state = cannon().state;
    cannon().swapBalls();
    EXPECT_EQ(queue().getFirstBall(), first);
    EXPECT_EQ(cannon().state, state);
  }
}

TEST_F(CannonTest, SevenQuickTapsThawTheCannonAndASlowTapStartsTheCountAgain) {
  shiftAndWait();
  cannon().lock();
  cannon().freeze(1000);
  EXPECT_TRUE(cannon().isFreeze());
  EXPECT_FALSE(cannon().isLocked()) << "freezing releases the lock";
  cannon().unlock();
  cannon().lock();
  // Had this unlock worked, the lock just set would be gone.
  cannon().unlock();
  EXPECT_TRUE(cannon().isLocked()) << "no unlock while frozen";
  ASSERT_TRUE(cannon().lidFrozen->parent());
  EXPECT_DOUBLE_EQ(cannon().lidFrozen->alpha(), 1);

  // Six taps 10 frames apart, about 0.17 s, stay one short of the seven needed.
  for (int i = 0; i < 6; ++i) tapLid(10);
  EXPECT_TRUE(cannon().isFreeze());
  // With the 10 frames after the sixth tap this makes 76, about 1.27 s, so the next tap counts as
  // the first of a new run.
  ticks(66);  // more than a second
  tapLid();
  EXPECT_EQ(cannon().unfreezeClicks, 1);
  // These bring the count from 1 to 6. They spread over 2.5 s, so the one-second limit holds
  // between neighbouring taps, not over the whole run. The frames since the freeze stay well below
  // the ten seconds after which the cannon would thaw by itself.
  for (int i = 0; i < 5; ++i) tapLid(30);
  EXPECT_TRUE(cannon().isFreeze());
  tapLid();
  EXPECT_FALSE(cannon().isFreeze());
  EXPECT_FALSE(cannon().isLocked());
  EXPECT_EQ(level->unfrozenCalls, 1);
  EXPECT_TRUE(cannon().lidFrozen->parent()) << "the lid fades out first";
  ticks(70);
  EXPECT_FALSE(cannon().lidFrozen->parent());
  tapLid();
  EXPECT_EQ(level->unfrozenCalls, 1) << "taps on a thawed cannon do nothing";
}

TEST_F(CannonTest, TheCannonThawsByItselfTenSecondsAfterTheFirstFreezeEvenWhilePaused) {
  level->paused = true;
  cannon().freeze(1000);
  ticks(300);  // 5 s
  cannon().freeze(1000);
  ticks(290);  // 9.83 s after the first freeze
  EXPECT_TRUE(cannon().isFreeze());
  // 300 + 290 + 12 = 602 frames, just over 10 s at 60 frames a second.
  ticks(12);
  EXPECT_FALSE(cannon().isFreeze());
  EXPECT_EQ(level->unfrozenCalls, 1);
  // A time-out counted from the second freeze would fall at frame 900; these frames run to 1,302,
  // well past it.
  ticks(700);
  EXPECT_EQ(level->unfrozenCalls, 1) << "the second freeze set no second time-out";
}

TEST_F(CannonTest, FreezingDuringTheLidsFadeShowsItAgain) {
  cannon().freeze(1000);
  cannon().unfreeze();
  // Half a second leaves the fade under way, so the next freeze has to interrupt it.
  ticks(30);
  EXPECT_LT(cannon().lidFrozen->alpha(), 1);
  cannon().freeze(1000);
  EXPECT_DOUBLE_EQ(cannon().lidFrozen->alpha(), 1);
  // Longer than the old fade needed, so its end would have taken the lid off by now if it were
  // still running.
  ticks(90);
  EXPECT_TRUE(cannon().lidFrozen->parent()) << "the old fade does not take the new lid off";
  EXPECT_DOUBLE_EQ(cannon().lidFrozen->alpha(), 1);
}

TEST_F(CannonTest, AResetEmptiesThawsUnlocksAndDropsARollUnderWay) {
  cannon().shiftBallsQueue();
  // The freeze comes during the roll, so one reset has to clear both.
  cannon().freeze(1000);
  cannon().reset();
  EXPECT_EQ(cannon().state, Cannon::STATE_NONE);
  EXPECT_FALSE(cannon().isFreeze());
  EXPECT_FALSE(cannon().isLocked());
  EXPECT_EQ(queue().queuedBalls(), 0);
  EXPECT_FALSE(cannon().lidFrozen->parent());
  // Gives a roll that survived the reset frames in which to report ready.
  ticks(40);
  EXPECT_EQ(readyCalls, 0) << "the roll of before the reset delivers nothing";
}

}  // namespace
}  // namespace pelloria::testing
