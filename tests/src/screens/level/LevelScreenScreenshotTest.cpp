// The play screen drawn headless to PNG under the build folder (build/screenshots/): a level
// at play with its aim line, the goal popup, a combo, the count-down and a won level's
// ball-outs; for looking at, and for a check that the screen draws as a whole.
#include <filesystem>
#include <iostream>

#include "data/level/LevelProgress.h"
#include "data/restrictions/RestrictionType.h"
#include "data/tasks/TaskType.h"
#include "platform/render/Renderer.h"
#include "screens/level/LevelTaskScreen.h"
#include "src/screens/level/LevelScreenFixture.h"

namespace pelloria::testing {
namespace {

namespace fs = std::filesystem;

// Draws chosen moments of a level into PNG files. Each test calls playLevel to load a level with a
// task and a restriction, brings the screen to the wanted state, runs a set number of frames, and
// has shoot render the stage. The frame counts pick the moment in an animation that is pictured,
// so changing one changes the picture. Only the first test checks how much of the screen is lit;
// the others fail only if their file cannot be written.
class LevelScreenScreenshotTest : public LevelScreenTest {
 protected:
  void SetUp() override {
    LevelScreenTest::SetUp();
    fs::create_directories(dir());
  }
  static fs::path dir() { return fs::path(PELLORIA_BUILD_DIR) / "screenshots"; }
  // Renders the stage, writes it, and gives the share of pixels that are not the backdrop's
  // darkest blue.
  double shoot(const std::string& name) {
    // A new renderer for each picture has no earlier frame to build on.
    platform::Renderer renderer(800, 1280);
    renderer.render(*stage);
    const fs::path path = dir() / name;
    EXPECT_TRUE(renderer.writePng(path.string())) << path;
    std::cout << "[ screenshot ] " << path.string() << "\n";
    int lit = 0, all = 0;
    // Every eighth pixel each way is sampled, 100 by 160, so 16000 in all; a share above 0.2 means
    // more than 3200 lit samples.
    for (int y = 0; y < 1280; y += 8) {
      for (int x = 0; x < 800; x += 8) {
        const uint32_t p = renderer.frame().getPixel32(x, y);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        ++all;
        // The three channels are summed: 40 + 40 + 40 makes 120 and still counts as dark, 41 + 40
        // + 40 counts as lit.
        if (r + g + b > 120) ++lit;
      }
    }
    return static_cast<double>(lit) / all;
  }
  void playLevel(const char* file, RestrictionType::Kind restrictionType, int limit) {
    showLevelFile(file);
    levelTask = std::make_unique<TaskCollectable>(TaskType::TYPE_COLLECT_SCORES, 4000);
    limitRestriction = std::make_unique<Restriction>(restrictionType, limit);
    // The level gets raw pointers. The objects belong to the test class, whose members are
    // destroyed after TearDown, so they outlive the level and the screen. Both must be set before
    // updateLevelData below.
    level->task = levelTask.get();
    level->restriction = limitRestriction.get();
    screen->setExperiment(0);
    screen->reset();
    screen->scoresBar()->setTargetScores({1000, 2500, 4000});
    screen->updateLevelData();
    screen->showLazer();
    screen->cannon().shiftBallsQueue();
    ticks(20);
  }
  std::unique_ptr<TaskCollectable> levelTask;
  std::unique_ptr<Restriction> limitRestriction;
};

TEST_F(LevelScreenScreenshotTest, ALevelAtPlayWithItsAimLine) {
  playLevel("level1-1_config", RestrictionType::TYPE_BALLS, 30);
  screen->scoresBar()->setScores(1320);
  limitRestriction->setCurrentAmount(4);
  pointerAt(560, 500);
  screen->showAim(0xE0404A);
  screen->update(16);
  ticks(30);
  EXPECT_GT(shoot("level_screen_play.png"), 0.2) << "the screen looks empty";

  screen->longAim = true;
  // The aim is hidden and shown again because a long aim switched on under a shown line would use
  // only the dots already on display.
  screen->hideAim();
  pointerAt(180, 640);
  screen->showAim(0x39C060);
  screen->update(16);
  shoot("level_screen_long_aim.png");
}

TEST_F(LevelScreenScreenshotTest, TheGoalPopupOverTheLevel) {
  playLevel("level1-8_config", RestrictionType::TYPE_TIME, 90000);
  // Both indexes count from 0, so 0 and 7 name the level 1-8 loaded above.
  auto progress = std::make_unique<LevelProgress>(0, 7);
  screen->showStartScreen(*progress);
  ticks(14);
  shoot("level_screen_goal_popup.png");
}

TEST_F(LevelScreenScreenshotTest, ComboCountDownAndTheWin) {
  playLevel("level1-1_config", RestrictionType::TYPE_BALLS, 30);
  screen->showStartingAnimation([] {});
  ticks(42);
  shoot("level_screen_countdown.png");
  ticks(60);
  screen->showCombo(3);
  screen->scoresBar()->setScores(2700);
  ticks(12);
  shoot("level_screen_combo.png");
  ticks(40);
  screen->taskView()->showWinEffect();
  screen->restrictionView()->playWinAnimation();
  for (int i = 0; i < 2; ++i) {
    auto ball = screen->cannon().ballsQueue().removeFirstBall();
    // The queue may have no ball to give, hence the test for null. Each ball that has left is
    // passed on to showWinBallDestroy.
    if (ball) screen->showBallOutAnimation(ball, [this](const BallViewPtr& v) { screen->showWinBallDestroy(v); });
    screen->cannon().shiftBallsQueue(false);
    ticks(14);
  }
  ticks(6);
  shoot("level_screen_win.png");
  // The lost animation is started on the same screen after the win, only to have its picture too.
  screen->showLostAnimation([] {});
  ticks(30);
  shoot("level_screen_lost.png");
}

}  // namespace
}  // namespace pelloria::testing
