// The guided first upgrade after the first win of the first level, headless from the win popup
// to the next level's start popup, drawn to build/screenshots/guided_*.png at each step.
#include "data/hamster/upgrade/types/UpgradeType.h"
#include "data/level/LevelProgress.h"
#include "platform/display/Shape.h"
#include "screens/ui/CheeseViewComponent.h"
#include "screens/ui/LivesViewComponent.h"
#include "src/screens/upgrades/MetaScreensFixture.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria::test {
namespace {

class GuidedUpgradeTest : public MetaScreensTest {
 protected:
  void SetUp() override {
    MetaScreensTest::SetUp();
    meta->realMap = true;
  }
  // Draws the stage and checks that something covers the middle of the screen.
  void shoot(const std::string& name) {
    screenshot(name);
    platform::Renderer renderer(800, 1280);
    renderer.render(*stage);
    EXPECT_NE(renderer.frame().getPixel32(400, 700) & 0xFFFFFF, 0u) << name << " is empty in the middle";
  }
  // Steps until the screen manager shows that screen.
  bool showing(const std::shared_ptr<AbstractViewManager>& screen, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && screens->currentScreen() != screen; ++i) frames(1);
    return screens->currentScreen() == screen;
  }
};

TEST_F(GuidedUpgradeTest, TheFirstWinLeadsToBuyingVozuvsSwapAndTheWalkGoesOnToTheNextLevel) {
  Upgrade* swap = hamster(0).getUpgradeProgress(0, 0);
  ASSERT_FALSE(swap->isBought());
  // The first win of level 1-1: its score, the cheese it pays.
  level(0).setScores(250);
  cheese(3);
  screens->showWinScreen(level(0));
  ASSERT_TRUE(popupSettled());
  shoot("guided_1_win.png");

  // Next: the guided upgrade starts and the map holds the walk for it.
  tap(popup()->nextButton());
  ASSERT_TRUE(hidden(*popup()));
  EXPECT_TRUE(called("walk 0-0 next"));
  EXPECT_TRUE(tutorials->isSpecificUpgradeActive());
  // The map as the walk shows it, with the guided upgrade's page over it.
  if (screens->currentScreen() != std::static_pointer_cast<AbstractViewManager>(screens->mainScreen))
    screens->ScreenManager::showMainScreen(false);
  ASSERT_TRUE(onStage(*screens->tutorialScreen));
  EXPECT_EQ(screens->tutorialScreen->tutorial(), tutorials->specificTutorial());
  ASSERT_TRUE(settled(*screens->tutorialScreen));
  EXPECT_FALSE(screens->tutorialScreen->okButton()->visible());
  shoot("guided_2_map_page.png");

  // The map's upgrades button opens Vozuv's tree with the pointer at the swap.
  tap(screens->mainScreen->upgradesButton());
  ASSERT_TRUE(showing(screens->upgradeScreen));
  EXPECT_EQ(upgrades().currentHamsterTree(), 0);
  EXPECT_TRUE(upgrades().pointerShown("tutorial1"));
  EXPECT_TRUE(upgrades().pointerShown("tutorial1Shade"));
  frames(10);
  shoot("guided_3_upgrades_pointer.png");

  // Everything else stays shut: other cards, the extra life, the counters and done.
  clearCalls();
  tapOn(card(12)->stateView());
  tap(upgrades().lifeButton());
  tap(upgrades().doneButton());
  tapOn(upgrades().cheeseView()->viewComponent);
  tapOn(upgrades().livesView()->viewComponent);
  EXPECT_EQ(screens->calls, std::vector<std::string>{});
  EXPECT_EQ(screens->currentScreen(), std::static_pointer_cast<AbstractViewManager>(screens->upgradeScreen));

  // The swap's card opens its info popup with the arrow at the buy button.
  tapOn(card(11)->stateView());
  EXPECT_TRUE(called("upgradeInfo"));
  auto& info = *screens->infoScreen;
  ASSERT_TRUE(settled(info));
  EXPECT_TRUE(info.part("tutorial1")->visible());
  EXPECT_EQ(info.priceText().text(), std::to_string(swap->upgradeType()->cost()));
  shoot("guided_4_info.png");

  tap(info.buyButton()->button());
  ASSERT_TRUE(hidden(info));
  EXPECT_TRUE(swap->isBought());
  EXPECT_EQ(user().cheeseAmount(), 0);
  EXPECT_TRUE(tutorials->isSpecificUpgradeFinished());
  EXPECT_TRUE(upgrades().pointerShown("tutorialDone"));
  EXPECT_FALSE(upgrades().pointerShown("tutorial1"));
  // Any refresh while the guided upgrade waits for Done, such as a cheese change, keeps it.
  user().setCheesePurchased(user().cheesePurchased() + 5);
  EXPECT_TRUE(upgrades().pointerShown("tutorialDone"));
  EXPECT_TRUE(upgrades().pointerShown("tutorialDoneShade"));
  frames(30);
  shoot("guided_5_bought.png");

  // Done: the map takes the walk up again and opens level 1-2.
  clearCalls();
  tap(upgrades().doneButton());
  EXPECT_FALSE(tutorials->specificTutorialUiEnabled());
  EXPECT_TRUE(called("map"));
  EXPECT_EQ(screens->currentScreen(), std::static_pointer_cast<AbstractViewManager>(screens->mainScreen));
  frames(20);
  shoot("guided_6_walk.png");
  for (int i = 0; i < 600 && !called("startLevel 0-1"); ++i) frames(1);
  EXPECT_TRUE(called("startLevel 0-1"));
  EXPECT_TRUE(user().isCurrentLevel(0, 1));
  ASSERT_TRUE(popupSettled());
  shoot("guided_7_next_level.png");
  // The guided upgrade is over for good: the next map showing has no page.
  screens->hideAll();
  screens->ScreenManager::showMainScreen(false);
  EXPECT_FALSE(onStage(*screens->tutorialScreen));
}

}  // namespace
}  // namespace pelloria::test
