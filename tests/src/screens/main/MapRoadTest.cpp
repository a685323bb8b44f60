// The main road through the real game, headless, in a later run: Play, the map on level 1-1, its
// start popup, the level, the win, back on the map, the walk and the next level open.
// Screenshots of each step land in build/roads/map_game/.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "game/LevelManager.h"
#include "data/experiment/ExperimentProgress.h"
#include "platform/display/Clip.h"
#include "data/level/LevelProgress.h"
#include "data/tutorial/TutorialManager.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "screens/ScreenManager.h"
#include "screens/daily/DailyGiftPopup.h"
#include "screens/level/LevelScreen.h"
#include "screens/main/ExperimentMapView.h"
#include "screens/main/LevelCard.h"
#include "screens/main/MainScreen.h"
#include "screens/main/MapScreen.h"
#include "screens/start/ScreenStartEnd.h"
#include "screens/trophy/TrophyPopup.h"
#include "support/ForcedWin.h"
#include "support/GameFixture.h"
#include "tarnquill/utils/GraphicsHelper.h"

namespace pelloria::test {
namespace {

namespace fs = std::filesystem;

class MapRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shots = fs::path(PELLORIA_BUILD_DIR) / "roads" / "map_game";
    fs::create_directories(shots);
  }
  void TearDown() override { game.stop(); }
  static GameFixture::Options options() {
    GameFixture::Options o;
    o.renderer = true;
    o.embeddedFiles["level1-1_config"] = oneShotLevel();
    return o;
  }
  void shot(const std::string& name) { EXPECT_TRUE(game.screenshot((shots / (name + ".png")).string())) << name; }
  ScreenManager& screens() { return *game.screens(); }
  MapScreen& map() { return *screens().mainScreen->mapScreen(); }
  LevelCard& card(int e, int n) { return *map().page(e)->levelCard(n); }
  LevelProgress& level(int e, int n) { return *ProfileManager::currentUser->getLevelProgress(e, n); }
  std::shared_ptr<platform::DisplayObject> popupPart(const char* name) {
    const auto& popup = screens().screenStart;
    return popup ? tarnquill::GraphicsHelper::findDescendant(*popup->viewComponent, name) : nullptr;
  }
  // The level is won once it plays: its score, then the controller's own win step. (A press on
  // the bare play screen does not reach the controller, whose press listener is for the capture
  // phase only, so the road does not shoot.)
  bool winLevel() {
    LevelManager* level = LevelManager::instance;
    if (!level || !game.stepUntil([&] { return level->state == LevelManager::STATE_WAITING_FOR_USER_ACTION; }, 1800))
      return false;
    level->scoresManager.setScores(1000);
    (level->*WinStep::step)();
    const auto won = [&] {
      return popupShown() && screens().screenStart->screenType() == ScreenStartEnd::SCREEN_END_WIN;
    };
    // Each trophy the win earns shows its popup, which the back key closes.
    return game.stepUntil(
        [&] {
          if (screens().trophyWonPopup->shown()) game.back();
          return won() && !screens().screenStart->isWinSequenceRunning();
        },
        1800);
  }
  bool popupShown() {
    const auto& popup = screens().screenStart;
    return popup && screens().currentPopupScreen() == popup && popup->shown();
  }

  GameFixture game{options()};
  fs::path shots;
};

TEST_F(MapRoadTest, PlayTheFirstLevelFromTheMapWinAndWalkOnToTheNext) {
  // A later run on a stored profile whose first comics were seen: Play opens the map.
  game.start();
  ASSERT_TRUE(game.runToPlay());
  game.markFirstComicsSeen(true);
  game.restart();
  ASSERT_TRUE(game.runToPlay());
  game.tap(400, 952);
  ASSERT_TRUE(game.stepUntil([&] { return screens().currentScreen() == screens().mainScreen; }, 120));
  // A later run's first map brings the daily gift (a guest always gets it): the back key closes it.
  ASSERT_TRUE(game.stepUntil([&] { return screens().dailyGiftPopup->shown(); }, 120));
  game.back();
  ASSERT_TRUE(game.stepUntil([&] { return !screens().currentPopupScreen(); }, 120));
  game.step(30);
  shot("1-map");
  // Centred on 1-1 (its card stands left of the middle: the strip rests at its left edge).
  EXPECT_EQ(map().mapClip()->x(), 0);
  EXPECT_TRUE(card(0, 0).isPlayerIconShown());
  EXPECT_TRUE(level(0, 1).locked());

  game.tapOn(card(0, 0).skin());
  ASSERT_TRUE(game.stepUntil([&] { return popupShown(); }, 240));
  game.step(40);
  shot("2-start-popup");

  game.tapOn(popupPart("startButton"));
  ASSERT_TRUE(game.stepUntil([&] { return screens().currentScreen() == screens().gameScreen; }, 240));
  game.step(60);
  game.tap(400, 700);  // the goal popup: tap to begin
  game.step(60);
  shot("3-level");
  ASSERT_TRUE(winLevel());
  game.step(60);
  shot("4-win");
  EXPECT_TRUE(level(0, 0).isPassed());

  // Leaving the win popup: the map, where the walk waits for the guided first upgrade.
  game.tapOn(popupPart("btnClose"));
  ASSERT_TRUE(game.stepUntil([&] { return screens().currentScreen() == screens().mainScreen; }, 240));
  game.step(30);
  shot("5-back-on-the-map");
  ASSERT_TRUE(map().isTransitionMode());
  // The upgrade screen's part: the tutorial's upgrade bought, and back on the map.
  if (TutorialManager::instance && TutorialManager::instance->isSpecificUpgradeActive()) {
    EXPECT_TRUE(map().isWaitingForTutorial());
    screens().hideCurrentPopupScreen();
    TutorialManager::instance->finishSpecificTutorial();
    map().onSpecificTutorialFinished();
  }
  game.step(45);  // the three new stars pop, and half the walk
  shot("6-the-walk");
  EXPECT_TRUE(map().movingPhoto()->parent());
  ASSERT_TRUE(game.stepUntil([&] { return !map().isTransitionMode(); }, 120));
  game.step(20);
  shot("7-next-level-open");
  EXPECT_FALSE(level(0, 1).locked());
  EXPECT_TRUE(card(0, 1).skin()->visible());
  EXPECT_TRUE(card(0, 1).isPlayerIconShown());
  EXPECT_FALSE(screens().mainScreen->buttonsLocked());

  // A replay of the passed level and a second win: back on the map with no walk.
  game.tapOn(card(0, 0).skin());
  ASSERT_TRUE(game.stepUntil([&] { return popupShown(); }, 240));
  game.step(40);
  game.tapOn(popupPart("startButton"));
  ASSERT_TRUE(game.stepUntil([&] { return screens().currentScreen() == screens().gameScreen; }, 240));
  game.step(60);
  game.tap(400, 700);
  game.step(60);
  ASSERT_TRUE(winLevel());
  game.step(60);
  game.tapOn(popupPart("btnClose"));
  ASSERT_TRUE(game.stepUntil([&] { return screens().currentScreen() == screens().mainScreen; }, 240));
  game.step(5);
  EXPECT_FALSE(map().isTransitionMode());
  EXPECT_TRUE(card(0, 1).isPlayerIconShown());
  shot("8-after-a-replay");
}

}  // namespace
}  // namespace pelloria::test
