// The road of a level through the screen manager over the real play screen: a level card's
// start builds the level and shows the play screen, the goal popup's wait leads into play, and
// the level's calls for popups not built yet take their traced stand-ins.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/DataTypeFBClasses.h"
#include "data/DataTypes.h"
#include "data/level/LevelProgress.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/LevelManager.h"
#include "game/gamefield/GameField.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"
#include "platform/display/Ticker.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Clock.h"
#include "platform/timeline/ClassRegistry.h"
#include "screens/LevelManagerScreens.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "support/ArtCheck.h"
#include "support/TempDir.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria::test {
namespace {

class LevelRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Trace::startCapture(true);
    platform::LocalStore::setDataDirectory(dir.path());
    platform::Clock::useManualTime(1'700'000'000'000);
    platform::Ticker::reset();
    std::ifstream in(std::string(PELLORIA_BUILD_DIR) + "/assets/level_screen.zip", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ArtCheck::registerArchive(art, "level_screen", bytes.str());
    rules = std::make_unique<DataTypes>(std::make_unique<DataTypeFBClasses>());
    profiles = std::make_unique<ProfileManager>();
    stage = std::make_shared<platform::Stage>();
    screens = std::make_unique<ScreenManager>(stage);
    ScreenManager::stage = stage;
    screens->createLevelScreen();
    level = std::make_unique<LevelManager>(*screens->gameScreen, &screens->levelScreens());
    screens->initScreens();
  }
  void TearDown() override {
    level.reset();
    screens.reset();
    ScreenManager::stage.reset();
    stage.reset();
    profiles.reset();
    rules.reset();
    platform::Ticker::reset();
    platform::LocalStore::closeAll();
    platform::LocalStore::setDataDirectory({});
    platform::Trace::stopCapture();
  }
  static void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) platform::Ticker::tick();
  }

  TempDir dir;
  platform::ClassRegistry art;
  std::unique_ptr<DataTypes> rules;
  std::unique_ptr<ProfileManager> profiles;
  std::shared_ptr<platform::Stage> stage;
  std::unique_ptr<ScreenManager> screens;
  std::unique_ptr<LevelManager> level;
};

TEST_F(LevelRoadTest, ALevelCardsStartLeadsThroughTheGoalPopupIntoPlay) {
  LevelProgress& first = *ProfileManager::currentUser->getLevelProgress(0, 0);
  screens->startLevel(first);
  EXPECT_EQ(level->currentLevelProgress, &first);
  ASSERT_TRUE(level->gameField);
  EXPECT_GT(level->gameField->rows(), 0) << "the level's own file";
  EXPECT_EQ(screens->currentScreen(), std::static_pointer_cast<AbstractViewManager>(screens->gameScreen));
  EXPECT_EQ(level->state, LevelManager::STATE_NOT_STARTED);
  // The goal popup hides by itself after its wait; the pan and the count-down follow.
  seconds(14);
  EXPECT_TRUE(level->isGamePlaying);
  EXPECT_EQ(level->state, LevelManager::STATE_WAITING_FOR_USER_ACTION);
  EXPECT_TRUE(level->cannon().isReady());

  // No pause popup yet: the pause ends at once rather than holding the level for good.
  level->showPauseScreen();
  EXPECT_FALSE(level->isPause);
  EXPECT_TRUE(platform::Trace::capturedContains("no pause popup"));
}

}  // namespace
}  // namespace pelloria::test
