// The gadgets' looks by upgrade level: Psycho's housing and tower, Runner's store, wheel and
// cookie dispenser, Dizeviruvizo's stand and its decorations.
#include "game/hamsters/dizeviruvizo/HamsterBase.h"
#include "game/hamsters/runner/CookieDispenser.h"
#include "src/game/hamsters/gadgets/GadgetsFixture.h"

namespace pelloria::testing {
namespace {

class GadgetLooksTest : public GadgetsFixture {};

TEST_F(GadgetLooksTest, EachPieceShowsTheLookOfItsLevel) {
  struct Row {
    int level;
    bool dispenserShown;
    bool cookieArt;
    bool decor1;
    bool decor2;
  };
  const Row rows[] = {{-2, false, false, false, false},
                      {-1, false, false, false, false},
                      {0, true, true, true, false},
                      {2, true, true, true, true},
                      {3, true, false, true, true}};
  auto& dispenser = *runner().dispenser;
  auto& stand = *wise().base;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level);
    dispenser.setUpgrade(row.level);
    EXPECT_EQ(dispenser.visible(), row.dispenserShown);
    EXPECT_EQ(dispenser.cookie->numChildren() > 0, row.cookieArt);
    stand.setHelmetUpgrade(row.level);
    EXPECT_EQ(stand.helmetUpgradeClips[0]->parent() != nullptr, row.decor1);
    EXPECT_EQ(stand.helmetUpgradeClips[1]->parent() != nullptr, row.decor2);
  }
  // The drop plays with no cookie brought in, and calls back at its end.
  int dropped = 0;
  dispenser.setUpgrade(0);
  dispenser.dropCookie([&dropped] { ++dropped; });
  ticks(40);
  EXPECT_EQ(dropped, 1);

  // Eight bombs or more show the seven-bomb picture; none shows none and no hand cursor.
  auto& store = *runner().container;
  store.setBombsProduced(9);
  EXPECT_EQ(store.bombViews->currentView()->name(), "bomb7");
  EXPECT_TRUE(store.viewComponent->buttonMode());
  store.setBombsProduced(0);
  EXPECT_EQ(store.showProduction(), 0);
  EXPECT_FALSE(store.viewComponent->buttonMode());
  // A charge that moves by less than one per cent keeps the bar's frame.
  store.setProgress(0.421);
  const int frame = store.chargeProgress->viewComponent->currentFrame();
  store.setProgress(0.428);
  EXPECT_EQ(store.chargeProgress->viewComponent->currentFrame(), frame);
  EXPECT_EQ(frame, 42);

  // Psycho not owned: the bare housing and no tower, unless the booster's button gives the
  // tower its basic look.
  setUpLevel(PSYCHO, false);
  EXPECT_TRUE(psycho().housing->visible());
  EXPECT_EQ(psycho().housing->getCurrentUpgradeClip()->name(), "upgrade0");
  EXPECT_FALSE(psycho().tower->visible());
  screen->showBoosterTeslaButton();
  EXPECT_TRUE(psycho().tower->visible());
  EXPECT_EQ(psycho().tower->getCurrentUpgradeClip()->name(), "upgrade0");
  setUpLevel(PSYCHO, true);
  EXPECT_EQ(psycho().tower->getCurrentUpgradeClip()->name(), "upgrade2");
  EXPECT_EQ(psycho().housing->getCurrentUpgradeClip()->name(), "upgrade3");
  EXPECT_EQ(psycho().housing->button->viewComponent->parent(), psycho().housing->viewComponent.get());
  EXPECT_EQ(psycho().housing->viewComponent->getChildIndex(psycho().housing->button->viewComponent.get()),
            psycho().housing->viewComponent->numChildren() - 1)
      << "the button on top of the look";
}

TEST_F(GadgetLooksTest, RunnersStoreShowsWithHimOrWithABombInIt) {
  setUpLevel(RUNNER, false);
  EXPECT_FALSE(runner().container->visible());
  // The first-bomb booster without Runner: the store shows its bomb, to be tapped.
  runner().setBoosterBombs(1);
  EXPECT_TRUE(runner().container->visible());
  EXPECT_TRUE(screen->runnerArea->mouseEnabled());
  runner().removeBomb();
  EXPECT_FALSE(runner().container->visible()) << "empty again, and no Runner";
  setUpLevel(RUNNER, true);
  EXPECT_TRUE(runner().container->visible());
  EXPECT_TRUE(screen->runnerArea->mouseEnabled());
}

}  // namespace
}  // namespace pelloria::testing
