// The task panel: the view of each task, its texts, and the level's win and loss tests.
#include "data/level/LevelProgress.h"
#include "data/tasks/TaskType.h"
#include "screens/level/hud/tasks/TaskCollectFliesView.h"
#include "src/screens/level/LevelScreenFixture.h"
#include "tarnquill/utils/EnumCodes.h"

namespace pelloria::testing {
namespace {

// Puts a task, a field, counters and hamsters on the level of a LevelScreenTest screen and checks
// what its task view answers. useTask() makes the task, hands it to the level and lets the screen
// refresh from the level's data, so the tests write the flies, the score and the hamsters before
// that call. The first test runs a table of such states through isComplete() and isIncomplete().
// The second switches the task's kind on one screen and follows the view, its texts and the win
// effect.
constexpr TaskType::Kind FLIES = TaskType::TYPE_COLLECT_FLIES, SCORE = TaskType::TYPE_COLLECT_SCORES,
                         CLEAR = TaskType::TYPE_CLEAR;
constexpr int RUNNER = 1, PSYCHO = 2;

class TaskViewsTest : public LevelScreenTest {
 protected:
  // An amount of 0 makes a plain Task, any other a TaskCollectable. The level holds a bare pointer
  // and the assignment frees the previous task, so level->task has to be set again before the
  // screen reads it.
  void useTask(TaskType::Kind type, int amount) {
    task = amount ? std::make_unique<TaskCollectable>(type, amount) : std::make_unique<Task>(type);
    level->task = task.get();
    screen->updateLevelData();
  }
  std::unique_ptr<Task> task;
};

// The two answers are independent and not opposites: 4 of 5 flies gives false for both, while a
// clear task on an empty field gives true for both.
TEST_F(TaskViewsTest, CompleteAndIncompleteByTaskFieldAndHamsters) {
  struct Row {
    const char* what;
    TaskType::Kind type;
    int amount;
    std::vector<std::string> field;
    int flies;
    int score;
    std::vector<int> hamsters;
    bool complete;
    bool incomplete;
  };
  const std::vector<std::string> colours = {"RGB"}, stones = {"SMS"}, empty = {};
  const Row rows[] = {
      {"clear: balls left", CLEAR, 0, colours, 0, 0, {}, false, false},
      {"clear: the last row gone", CLEAR, 0, empty, 0, 0, {}, true, true},
      {"flies: 5 of 5", FLIES, 5, colours, 5, 0, {}, true, false},
      {"flies: 4 of 5", FLIES, 5, colours, 4, 0, {}, false, false},
      {"flies: more than asked", FLIES, 5, colours, 7, 0, {}, true, false},
      {"score: reached", SCORE, 1000, colours, 0, 1000, {}, true, false},
      {"score: one short", SCORE, 1000, colours, 0, 999, {}, false, false},
      {"no colour ball, no gadget", SCORE, 1000, stones, 0, 0, {}, false, true},
      {"no colour ball, flies", FLIES, 5, stones, 0, 0, {}, false, true},
      {"no colour ball, clear", CLEAR, 0, stones, 0, 0, {}, false, true},
      {"no colour ball, Runner owned", SCORE, 1000, stones, 0, 0, {RUNNER}, false, false},
      {"no colour ball, Psycho lent", CLEAR, 0, stones, 0, 0, {PSYCHO}, false, false},
      {"no colour ball, only Vozuv", CLEAR, 0, stones, 0, 0, {0, 3}, false, true},
      {"empty field, Runner owned", FLIES, 5, empty, 0, 0, {RUNNER}, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The field, the counters and the hamsters are in place before useTask(), whose refresh then
    // sees the row's whole state.
    showRows(row.field);
    level->flies = row.flies;
    level->score = row.score;
    level->hamstersOwned = row.hamsters;
    useTask(row.type, row.amount);
    ASSERT_TRUE(screen->currentTaskView());
    EXPECT_EQ(screen->taskView()->isComplete(), row.complete);
    EXPECT_EQ(screen->taskView()->isIncomplete(), row.incomplete);
  }
}

TEST_F(TaskViewsTest, EachTaskShowsItsViewAndItsTexts) {
  auto progress = std::make_unique<LevelProgress>(1, 0);  // the spiders' experiment
  level->level = progress.get();
  level->flies = 2;
  useTask(FLIES, 5);
  // The cast fails for any other view class, so it checks the choice of view. The pointer is kept
  // to read the same view again after the counter has changed.
  auto flies = std::dynamic_pointer_cast<TaskCollectFliesView>(screen->currentTaskView());
  ASSERT_TRUE(flies);
  EXPECT_EQ(flies->viewComponent->name(), "task_collect");
  EXPECT_EQ(
      HudText::find(flies->viewComponent->getChildByNameAs<platform::Container>("text_collect_clip"), "text_collect")
          .text(),
      "2/5");
  ASSERT_TRUE(flies->flyType());
  auto image = flies->viewComponent->getChildByNameAs<platform::Container>("hudImage");
  ASSERT_EQ(image->numChildren(), 1) << "the experiment's fly picture";
  ASSERT_TRUE(flies->flyType()->hudTitleString());
  EXPECT_EQ(HudText::find(flies->viewComponent, "SaveText").text(), *flies->flyType()->hudTitleString());
  // The counter alone is changed here; updateView() is what carries it into the text, from "2/5"
  // to "5/5".
  level->flies = 5;
  screen->taskView()->updateView();
  EXPECT_EQ(
      HudText::find(flies->viewComponent->getChildByNameAs<platform::Container>("text_collect_clip"), "text_collect")
          .text(),
      "5/5");

  useTask(SCORE, 4000);
  EXPECT_EQ(screen->currentTaskView()->viewComponent->name(), "task_score");
  EXPECT_EQ(HudText::find(screen->currentTaskView()->viewComponent, "text_targetScore").text(), "4000");
  EXPECT_FALSE(screen->restrictionView()->views().empty());

  useTask(CLEAR, 0);
  EXPECT_EQ(screen->currentTaskView()->viewComponent->name(), "task_clear");
  // The amount 0 gives a plain Task, so the collect view must also bear a task that is no
  // TaskCollectable.
  useTask(tarnquill::fromCode<TaskType::Kind>(42), 0);
  EXPECT_EQ(screen->currentTaskView()->viewComponent->name(), "task_collect") << "an unknown kind takes the first view";

  // The effect rests on frame 1, and showWinEffect() moves it to frame 2 within the call, with no
  // tick needed.
  auto effect = screen->taskView()->taskCompletedEffect;
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->currentFrame(), 1);
  screen->taskView()->showWinEffect();
  EXPECT_EQ(effect->currentFrame(), 2);
}

}  // namespace
}  // namespace pelloria::testing
