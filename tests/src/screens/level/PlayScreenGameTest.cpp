// The play screen in the real game, headless: its live counters across a change of language,
// and the pause button's look on every way out of the pause.
#include <gtest/gtest.h>

#include "data/level/LevelProgress.h"
#include "data/tutorial/Tutorial.h"
#include "data/tutorial/TutorialManager.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/LevelManager.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "resources/StringsLibrary.h"
#include "resources/StringsManager.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "screens/options/OptionsScreen.h"
#include "screens/start/ScreenStartEnd.h"
#include "support/GameFixture.h"
#include "tarnquill/ui/components/UIButton01.h"
#include "tarnquill/utils/GraphicsHelper.h"
#include "ztBitmapFont/ZtTextField.h"

namespace pelloria::test {
namespace {

class PlayScreenGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.start();
    ASSERT_TRUE(game.runToPlay());
    for (const auto& tutorial : TutorialManager::instance->tutorials()) tutorial->setActive(true);
  }

  ScreenManager& screens() { return *game.screens(); }
  LevelScreen& play() { return *screens().gameScreen; }
  // Level 2-1 (flies to free, one key) from its start popup into play.
  void playLevel21() {
    screens().startLevel(*ProfileManager::currentUser->getLevelProgress(1, 0));
    ASSERT_TRUE(game.stepUntil([&] { return screens().screenStart && screens().screenStart->shown(); }, 240));
    game.step(30);
    game.tapOn(screens().screenStart->startButton()->skin());
    LevelManager* level = LevelManager::instance;
    ASSERT_TRUE(game.stepUntil([&] { return screens().currentScreen() == screens().gameScreen; }, 240));
    game.step(60);
    game.tap(400, 700);  // the goal popup
    ASSERT_TRUE(game.stepUntil([&] { return level->state == LevelManager::STATE_WAITING_FOR_USER_ACTION; }, 1200));
    game.step(30);  // the pause button takes presses a moment after play begins
  }
  std::string shown(const char* name) {
    auto field = tarnquill::GraphicsHelper::findDescendant(*play().viewComponent, name);
    auto text = std::dynamic_pointer_cast<ZtTextField>(field);
    return text ? text->text() : std::string("(no bitmap field ") + name + ")";
  }
  bool pausedLook() { return play().pauseButton()->selected(); }

  GameFixture game;
};

TEST_F(PlayScreenGameTest, TheCountersShowTheLevelAfterAChangeOfLanguage) {
  // The language changes on the start screen; the play screen was built in the one before.
  StringsManager::instance->setLocale("rus");
  playLevel21();
  EXPECT_EQ(shown("text_collect"), "0/5");
  EXPECT_EQ(shown("keysNumberText"), "0/1");
  EXPECT_EQ(shown("SaveText"), StringsLibrary::getString("HUDTaskSaveHeader").value_or("?"));
  EXPECT_NE(shown("SaveText"), "");
}

TEST_F(PlayScreenGameTest, ThePauseButtonShowsThePlaySignOnlyWhileThePauseLasts) {
  playLevel21();
  auto options = std::dynamic_pointer_cast<OptionsScreen>(screens().screenOptions());
  ASSERT_TRUE(options);
  auto popupUp = [&] { return options->popupView()->stage() && options->shown(); };
  auto popupGone = [&] { return !options->popupView()->stage(); };
  const struct {
    const char* way;
    std::function<void()> resume;
  } ways[] = {
      {"the back key", [&] { game.back(); }},
      {"the popup's Play", [&] { game.tapOn(options->resumeButton->skin()); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    EXPECT_FALSE(pausedLook());
    game.tapOn(play().pauseButton()->skin());
    ASSERT_TRUE(game.stepUntil(popupUp, 240));
    game.step(30);
    EXPECT_TRUE(pausedLook());
    way.resume();
    ASSERT_TRUE(game.stepUntil(popupGone, 240));
    EXPECT_FALSE(LevelManager::instance->isPause);
    EXPECT_FALSE(pausedLook());
  }
}

}  // namespace
}  // namespace pelloria::test
