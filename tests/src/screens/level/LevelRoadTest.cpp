// The road of a level through the screen manager over the real play screen: a level card's
// start builds the level and shows the play screen, the goal popup's wait leads into play, and
// the level's calls for popups not built yet take their traced stand-ins.
#include <gtest/gtest.h>

#include "data/level/LevelProgress.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/LevelManager.h"
#include "game/gamefield/GameField.h"
#include "platform/core/Trace.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "src/screens/level/RealLevelFixture.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria::test {
namespace {

class LevelRoadTest : public RealLevelFixture {
 protected:
  void SetUp() override {
    RealLevelFixture::SetUp();
    build();
  }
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
