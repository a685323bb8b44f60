// The closing comics of an experiment in the real game: the win of its last level plays it,
// and its end starts the map's walk from that level to the next experiment's safe.
#include <gtest/gtest.h>

#include "screens/cutscenes/experiments/ExperimentComicsEnd.h"
#include "screens/experiment/UnlockExperimentScreen.h"
#include "screens/main/MainScreen.h"
#include "screens/main/MapScreen.h"
#include "screens/start/ScreenStartEnd.h"
#include "src/screens/cutscenes/CutscenesFixture.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria::test {
namespace {

using ExperimentComicsEndTest = CutscenesTest;

TEST_F(ExperimentComicsEndTest, WinningTheLastLevelPlaysItThenTheWalkToTheNextSafe) {
  start();
  passUpTo(0, 9);
  // Won as the level's end would leave it: the current level moves on with the map's walk.
  level(0, 9).setScores(5000);
  auto comics = std::dynamic_pointer_cast<ExperimentComicsEnd>(winThenNext(level(0, 9)));
  ASSERT_TRUE(comics);
  EXPECT_EQ(comics->viewComponent->className(), "cutsceneComicsExp1End");
  EXPECT_EQ(comics->showTransitionFromLevel(), &level(0, 9));
  EXPECT_TRUE(screens().calls.empty()) << "nothing before the comics";

  tapThrough(*comics);
  ASSERT_TRUE(comics->finished());
  game.step();
  EXPECT_EQ(screens().calls, (std::vector<std::string>{"walk 0-9", "map"}));
  EXPECT_EQ(screens().currentScreen(), screens().mainScreen);
  EXPECT_TRUE(screens().mainScreen->mapScreen()->isTransitionMode());
  // The walk ends at the second experiment's safe, whose unlock popup opens.
  EXPECT_TRUE(game.stepUntil([&] { return screens().currentPopupScreen() == screens().unlockExperimentScreen; }, 900));
}

}  // namespace
}  // namespace pelloria::test
