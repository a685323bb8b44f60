// A new hamster's comics in the real game: the win of the level that makes Runner available
// plays his comics, whose end saves with a synchronisation and opens the next level's start
// popup; after an experiment's last level it returns to the map.
#include <gtest/gtest.h>

#include "data/EmbeddedFiles.h"
#include "data/level/LevelResources.h"
#include "screens/cutscenes/hamsters/HamsterComics.h"
#include "screens/start/ScreenStartEnd.h"
#include "src/screens/cutscenes/CutscenesFixture.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria::test {
namespace {

using HamsterComicsTest = CutscenesTest;

TEST_F(HamsterComicsTest, WinningTheLevelThatBringsRunnerPlaysHisComicsThenTheNextStartPopup) {
  start();
  passUpTo(1, 6);
  level(1, 6).setScores(5000);
  user().updateCurrentLevel();
  Hamster& runner = *user().getHamsterByType(1);
  ASSERT_FALSE(runner.isBought());
  auto comics = std::dynamic_pointer_cast<HamsterComics>(winThenNext(level(1, 6)));
  ASSERT_TRUE(comics);
  EXPECT_EQ(comics->viewComponent->className(), "cutsceneComicsRunner");
  EXPECT_EQ(&comics->hamster(), &runner);
  EXPECT_EQ(&comics->level(), &level(1, 6));

  const int syncs = tracesWith("full_synchronization");
  tapThrough(*comics);
  ASSERT_TRUE(comics->finished());
  auto& popup = *screens().screenStart;
  ASSERT_TRUE(game.stepUntil([&] { return popup.shown(); }, 600));
  EXPECT_EQ(screens().calls, (std::vector<std::string>{"startLevel 1-7", "start popup 1-7"}));
  EXPECT_EQ(screens().currentPopupScreen(), screens().screenStart);
  EXPECT_EQ(popup.screenType(), ScreenStartEnd::SCREEN_START);
  EXPECT_EQ(popup.levelProgress(), &level(1, 7));
  EXPECT_GT(tracesWith("full_synchronization"), syncs) << "saved with a synchronisation";
  EXPECT_TRUE(runner.isUnlocked());
}

// A campaign whose second experiment ends with the level that brings Runner.
class ShortCampaignTest : public CutscenesTest {
 protected:
  void SetUp() override {
    changeCampaign([](nlohmann::json& campaign) {
      auto& levels = campaign["experiments"][1]["levels"];
      levels.erase(levels.begin() + 7, levels.end());
    });
  }
};

TEST_F(ShortCampaignTest, AfterTheLastLevelOfItsExperimentTheHamsterComicsReturnToTheMap) {
  start();
  passUpTo(1, 7);
  ASSERT_EQ(experiment(1).levelProgresses().size(), 7u);
  ASSERT_TRUE(screens().showHamsterComics(*user().getHamsterByType(1), level(1, 6)));
  auto comics = cutscene();
  ASSERT_TRUE(comics);
  screens().calls.clear();
  tapThrough(*comics);
  ASSERT_TRUE(comics->finished());
  game.step();
  EXPECT_EQ(screens().calls, (std::vector<std::string>{"map"}));
  EXPECT_EQ(screens().currentScreen(), screens().mainScreen);
}

}  // namespace
}  // namespace pelloria::test
