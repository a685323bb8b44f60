// The limit panel: the view of each kind of limit, the balls' danger from the first change,
// the time text, the +5 s notice, the wait for the time-out warning and the win countdown.
#include "data/restrictions/RestrictionType.h"
#include "screens/level/hud/restrictions/RestrictionBallsView.h"
#include "screens/level/hud/restrictions/RestrictionTimeView.h"
#include "utils/viewmanagers/ProgressClip.h"
#include "src/screens/level/LevelScreenFixture.h"

namespace pelloria::testing {
namespace {

// Drives the limit panel by handing the level a Restriction and then changing its amounts by hand.
// useLimit installs the limit and has the screen pick it up, frame() lets the screen read it and
// plays one animation frame, and the tests then check the current view's text, state and clip
// frame. The fixture owns the limit while the level holds a plain pointer to it, so a test that
// needs another limit goes through useLimit again.
class RestrictionViewsTest : public LevelScreenTest {
 protected:
  // The limit handed to the panel as at a level build.
  void useLimit(RestrictionType::Kind type, int amount, int used = 0) {
    // The assignment frees the previous limit, so level->restriction has to be pointed at the new
    // one before the screen reads it.
    limit = std::make_unique<Restriction>(type, amount);
    limit->setCurrentAmount(used);
    level->restriction = limit.get();
    screen->updateLevelData();
  }
  template <class T>
  std::shared_ptr<T> view() {
    return std::dynamic_pointer_cast<T>(screen->currentRestrictionView());
  }
  std::string shownText() { return screen->currentRestrictionView() ? textOf(screen->currentRestrictionView()) : ""; }
  static std::string textOf(const std::shared_ptr<RestrictionView>& v) {
    auto amount = std::dynamic_pointer_cast<RestrictionAmountView>(v);
    return amount ? amount->textField.text() : "";
  }
  void frame() {
    // The update lets the view read the limit, and the tick moves the clips on. Tests that call
    // ticks alone advance only the animations.
    screen->update(16);
    ticks(1);
  }
  std::unique_ptr<Restriction> limit;
};

TEST_F(RestrictionViewsTest, EachKindOfLimitShowsItsOwnView) {
  struct Row {
    RestrictionType::Kind type;
    const char* child;
  };
  // The laser and the loose goal expect the same child name, so the loop below compares view
  // pointers to prove that the current view is the one visible.
  for (const Row& row :
       {Row{RestrictionType::TYPE_LASER, "restriction_no"}, Row{RestrictionType::TYPE_TIME, "restriction_time"},
        Row{RestrictionType::TYPE_BALLS, "restriction_balls"}, Row{RestrictionType::LOOSE_GOAL, "restriction_no"}}) {
    SCOPED_TRACE(row.child);
    useLimit(row.type, 30);
    ASSERT_TRUE(screen->currentRestrictionView());
    EXPECT_EQ(screen->currentRestrictionView()->viewComponent->name(), row.child);
    for (const auto& other : screen->restrictionView()->views()) {
      EXPECT_EQ(other->visible(), other == screen->currentRestrictionView()) << other->viewComponent->name();
    }
  }
  level->restriction = nullptr;
  screen->updateLevelData();
  for (const auto& other : screen->restrictionView()->views()) EXPECT_FALSE(other->visible());
}

TEST_F(RestrictionViewsTest, TheBallsDangerShowsFromFiveLeftAndOnlyFromTheFirstChange) {
  useLimit(RestrictionType::TYPE_BALLS, 10);
  auto balls = view<RestrictionBallsView>();
  ASSERT_TRUE(balls);
  EXPECT_EQ(shownText(), "10");
  struct Step {
    int used;
    int bonus;
    const char* text;
    int state;
  };
  // The text is the limit less the used balls, and a bonus stays for the later rows: 10 - 7 leaves
  // 3, +5 makes it 15 - 7 = 8 and ends the danger, and 15 - 10 = 5 brings it back.
  const Step steps[] = {
      {4, 0, "6", RestrictionBallsView::STATE_NORMAL},  {5, 0, "5", RestrictionBallsView::STATE_DANGER},
      {7, 0, "3", RestrictionBallsView::STATE_DANGER},  {7, 5, "8", RestrictionBallsView::STATE_NORMAL},  // +5 balls
      {10, 0, "5", RestrictionBallsView::STATE_DANGER},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.text);
    limit->setCurrentAmount(step.used);
    if (step.bonus) limit->addLimit(step.bonus);
    frame();
    EXPECT_EQ(shownText(), step.text);
    EXPECT_EQ(balls->state, step.state);
  }
  EXPECT_LE(balls->viewComponent->frameOfLabel(RestrictionBallsView::FRAME_DANGER),
            balls->viewComponent->currentFrame());

  // A level of four balls: the count shows, and the danger waits for the first shot.
  useLimit(RestrictionType::TYPE_BALLS, 4);
  EXPECT_EQ(balls->state, RestrictionBallsView::STATE_NORMAL);
  EXPECT_EQ(balls->viewComponent->currentLabel(), std::optional<std::string>("normal"));
  // A frame in which the amount has not changed must not start the danger, even with four balls
  // left.
  frame();
  EXPECT_EQ(balls->state, RestrictionBallsView::STATE_NORMAL);
  limit->setCurrentAmount(1);
  frame();
  EXPECT_EQ(balls->state, RestrictionBallsView::STATE_DANGER);

  // At a win the count goes on down and the danger no longer changes.
  balls->playWinAnimation();
  limit->setCurrentAmount(4);
  // The limit is now 14 with 4 used, so 10 are left. Outside a win that count would be normal,
  // which shows that updateView leaves the win state alone.
  limit->addLimit(10);
  balls->updateView();
  EXPECT_EQ(balls->state, RestrictionBallsView::STATE_WIN);
  balls->playFinishWinAnimation();
  EXPECT_EQ(balls->state, RestrictionBallsView::STATE_WON);
}

TEST_F(RestrictionViewsTest, TheTimeShowsWholeSecondsLeft) {
  // The time left is rounded down to whole seconds and stops at zero: 1000 ms used leaves 59000
  // and shows 00:59, 1001 leaves 58999 and shows 00:58, and 70000, past the limit, still shows
  // 00:00.
  const std::pair<int, const char*> rows[] = {{0, "01:00"},     {1, "00:59"},     {1000, "00:59"}, {1001, "00:58"},
                                              {59001, "00:00"}, {60000, "00:00"}, {70000, "00:00"}};
  useLimit(RestrictionType::TYPE_TIME, 60000);
  for (const auto& [used, text] : rows) {
    limit->setCurrentAmount(used);
    frame();
    EXPECT_EQ(shownText(), text) << used << " ms used";
  }
}

TEST_F(RestrictionViewsTest, ThePlusFiveNoticeHoldsTheDisplayUntilItsAddFrame) {
  useLimit(RestrictionType::TYPE_TIME, 60000, 10000);
  auto time = view<RestrictionTimeView>();
  ASSERT_TRUE(time && time->add5Seconds);
  EXPECT_EQ(shownText(), "00:50");
  const int barFrame = time->progressBar->viewComponent->currentFrame();
  time->showAddTimeAnimation();
  limit->addLimit(5000);
  EXPECT_TRUE(time->isAddTimeMode());
  EXPECT_EQ(time->add5Seconds->parent(), time->viewComponent.get());
  const int addFrame = time->add5Seconds->frameOfLabel(RestrictionTimeView::ADD_TIME_LABEL);
  // Counting from frame 1, addFrame - 2 steps end one frame short of the label, the last moment at
  // which the old time must still show. The three frames that follow carry the clip past it, and
  // the text becomes 65000 - 10000 ms, 00:55.
  for (int i = 0; i < addFrame - 2; ++i) frame();
  EXPECT_EQ(shownText(), "00:50") << "held until \"add\"";
  EXPECT_EQ(time->progressBar->viewComponent->currentFrame(), barFrame);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_FALSE(time->isAddTimeMode());
  EXPECT_EQ(shownText(), "00:55");
  for (int i = 0; i < time->add5Seconds->totalFrames(); ++i) frame();
  EXPECT_FALSE(time->add5Seconds->parent()) << "the notice leaves after its frames";
}

TEST_F(RestrictionViewsTest, TheTimeOutWaitsForTheEndOfTheDangerAnimation) {
  useLimit(RestrictionType::TYPE_TIME, 60000);
  auto time = view<RestrictionTimeView>();
  limit->setCurrentAmount(50000);
  frame();
  EXPECT_TRUE(time->isDangerState());
  EXPECT_TRUE(time->isDangerPlaying());
  limit->setCurrentAmount(60000);
  frame();
  int calls = 0;
  time->waitForDangerAnimationFinish([&calls] { ++calls; });
  EXPECT_EQ(calls, 0);
  // Only ticks run here, so the callback has to come from the clip reaching its end label and not
  // from a screen update.
  for (int i = 0; i < 40 && calls == 0; ++i) ticks(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(time->viewComponent->currentLabel(), std::optional<std::string>(RestrictionTimeView::FRAME_DANGER_END));
  time->waitForDangerAnimationFinish([&calls] { ++calls; });
  EXPECT_EQ(calls, 2) << "standing on the frame: at once";
  ticks(60);
  EXPECT_EQ(calls, 2);
}

TEST_F(RestrictionViewsTest, TheWinCountsEachSecondLeftIntoTenPointsOneAFrame) {
  struct Row {
    int limit;
    int used;
    int steps;
  };
  // The steps equal the limit rounded up to a whole second less the used time rounded down. For
  // 60005 and 37420 that is 61 - 37 = 24, for 60000 and 37420 it is 23, and a single millisecond
  // left still earns one step.
  const Row rows[] = {{60005, 37420, 24}, {60000, 37420, 23}, {60000, 60000, 0}, {60000, 59999, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.used);
    useLimit(RestrictionType::TYPE_TIME, row.limit, row.used);
    auto time = view<RestrictionTimeView>();
    level->score = 0;
    int calls = 0;
    time->playWinAnimation([&calls] { ++calls; });
    int frames = 0;
    // The cap on frames keeps the test from hanging when the counting never starts, as may happen
    // in the row with no time left.
    while (!time->isWinCounting() && frames < 100) {
      ticks(1);
      ++frames;
    }
    // From "win_reward" one step a frame (the first on that frame).
    int steps = level->score / 10;
    while (time->isWinCounting() && frames < 400) {
      ticks(1);
      ++frames;
      const int now = level->score / 10;
      EXPECT_LE(now - steps, 1) << "more than one second in a frame";
      steps = now;
    }
    EXPECT_EQ(level->score, row.steps * 10);
    // The used time must end exactly on the limit, 60005 in the first row, and not on the next
    // whole second.
    EXPECT_EQ(limit->currentAmount(), row.limit);
    for (int i = 0; i < 60 && calls == 0; ++i) ticks(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(time->viewComponent->currentLabel(), std::optional<std::string>(RestrictionTimeView::FRAME_WIN_END));
    ticks(30);
    EXPECT_EQ(calls, 1);
  }
}

}  // namespace
}  // namespace pelloria::testing
