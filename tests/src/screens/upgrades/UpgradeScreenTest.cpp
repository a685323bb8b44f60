// The upgrade screen's cards: their state from the record, and buying from a card with enough
// and with too little cheese.
#include <functional>

#include "data/hamster/upgrade/types/UpgradeType.h"
#include "screens/options/CounterTextView.h"
#include "src/screens/upgrades/MetaScreensFixture.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria::test {
namespace {

// Checks the cards by putting the user's record into a known state, letting the screen refresh and
// reading back clips, buttons and counters. The two table tests clear the hamsters, apply a row's
// set-up and call updateView before they look at a card; the others tap and then compare the
// record, the calls noted by the fixture and the popups on stage. The using-declarations make
// cheese and hamster public, because the rows' captureless lambdas reach the test object from
// outside through a reference.
class UpgradeScreenTest : public MetaScreensTest {
 public:
  using MetaScreensTest::cheese;
  using MetaScreensTest::hamster;
};

// A null clip reads "none" and a clip without a label "?", so either case fails as a readable
// mismatch instead of a null dereference.
std::string label(const std::shared_ptr<platform::Clip>& clip) {
  return clip ? clip->currentLabel().value_or("?") : "none";
}

TEST_F(UpgradeScreenTest, ACardShowsItsUpgradesStateFromTheRecord) {
  // The button and the badge are separate answers: the button shows for an upgrade that is neither
  // locked nor bought, whatever the cheese, and the badge also needs enough cheese. The swap costs
  // 3, so the rows with 3 and 2 stand on either side of that edge.
  const struct {
    const char* what;
    std::function<void(UpgradeScreenTest&)> setUp;
    int id;
    const char* state;
    bool buy;
    bool badge;
  } rows[] = {
      {"the aim before the swap is bought: locked by its dependency", [](UpgradeScreenTest& t) { t.cheese(100); }, 12,
       "locked", false, false},
      {"the swap, affordable", [](UpgradeScreenTest& t) { t.cheese(3); }, 11, "not_bought", true, true},
      {"the swap, one cheese short", [](UpgradeScreenTest& t) { t.cheese(2); }, 11, "not_bought", true, false},
      {"the swap, bought",
       [](UpgradeScreenTest& t) {
         // Entry (0, 0) of hamster 0 is the swap behind card 11. Writing the flag directly spends
         // nothing, so the 100 cheese that follows shows a bought card staying without a badge
         // even when there is plenty.
         t.hamster(0).getUpgradeProgress(0, 0)->setIsBought(true);
         t.cheese(100);
       },
       11, "bought", false, false},
      {"the aim once the swap is bought",
       [](UpgradeScreenTest& t) {
         // With no cheese at all the aim still leaves "locked", so it is the bought swap that
         // opens it and not the price.
         t.hamster(0).getUpgradeProgress(0, 0)->setIsBought(true);
         t.cheese(0);
       },
       12, "not_bought", true, false},
      {"a bought hamster's upgrade while the hamster is not bought: locked",
       [](UpgradeScreenTest& t) { t.cheese(1000); }, 111, "locked", false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // All rows run on one fixture, so purchases of earlier rows must go before the set-up writes
    // its own. Each row sets its cheese itself.
    for (auto& h : user().hamsters()) h->clear();
    row.setUp(*this);
    upgrades().updateView();
    auto c = card(row.id);
    // A missing card ends the test here, since the checks below dereference it.
    ASSERT_TRUE(c);
    EXPECT_EQ(label(c->stateView()), row.state);
    EXPECT_EQ(c->buyButton()->visible(), row.buy);
    EXPECT_EQ(c->counter()->visible(), row.badge);
    if (row.buy) {
      // The expected price comes from the upgrade's type instead of a literal, and only rows with
      // a buy button have one to compare.
      EXPECT_EQ(c->priceText().text(), std::to_string(c->upgrade()->upgradeType()->cost()));
    }
  }
}

TEST_F(UpgradeScreenTest, AHamsterCardShowsOwnershipAndWhatItsBranchesOffer) {
  // Unlike an upgrade card's badge, this one ignores cheese: the rows with 0 cheese still expect
  // 1, 2 and 1. It counts branches, so buying Runner's first upgrade raises it from 1 to 2 when
  // the second branch opens.
  const struct {
    const char* what;
    std::function<void(UpgradeScreenTest&)> setUp;
    int hamster;
    const char* state;
    bool buy, info, arrow;
    int badge;  // branches with something to buy; 0: no badge
  } rows[] = {
      {"Runner not yet available", [](UpgradeScreenTest& t) { t.cheese(1000); }, 1, "locked", false, true, false, 0},
      {"Runner available, not bought",
       [](UpgradeScreenTest& t) {
         // Unlocking only makes the hamster available: the card goes from "locked" to
         // "not_bought". Owning him is a separate flag, set in the rows below.
         t.hamster(1).unlock();
         t.cheese(1000);
       },
       1, "not_bought", true, true, false, 0},
      {"Runner bought, his thoughts on offer, no cheese",
       [](UpgradeScreenTest& t) {
         t.hamster(1).setIsBought(true);
         t.cheese(0);
       },
       1, "bought", false, false, true, 1},
      {"Runner with his thoughts: both branches offer something",
       [](UpgradeScreenTest& t) {
         t.hamster(1).setIsBought(true);
         t.hamster(1).getUpgradeProgress(0, 0)->setIsBought(true);
         t.cheese(0);
       },
       1, "bought", false, false, true, 2},
      {"Vozuv with the swap to buy", [](UpgradeScreenTest& t) { t.cheese(0); }, 0, "bought", false, false, true, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    for (auto& h : user().hamsters()) h->clear();
    row.setUp(*this);
    upgrades().updateView();
    auto c = hamsterCard(row.hamster);
    EXPECT_EQ(label(c->stateView()), row.state);
    // A card without a buy button counts as one whose button is hidden.
    EXPECT_EQ(c->buyButton() && c->buyButton()->visible(), row.buy);
    EXPECT_EQ(c->infoPicture()->visible(), row.info);
    EXPECT_EQ(c->arrowTree()->visible(), row.arrow);
    EXPECT_EQ(c->counter()->visible(), row.badge > 0);
    if (row.badge > 0) {
      EXPECT_EQ(c->counter()->amount(), row.badge);
    }
  }
}

TEST_F(UpgradeScreenTest, BuyingFromACardWithTooLittleCheeseLeadsToTheShopAndChangesNothing) {
  screens->showHamsterTree(0);
  screens->showUpgradeScreen();
  auto swap = card(11);
  // One short of the price of 3. The tap must leave both these 2 and the bought flag as they are.
  cheese(2);
  tap(swap->buyButton());
  EXPECT_FALSE(swap->upgrade()->isBought());
  EXPECT_EQ(user().cheeseAmount(), 2);
  EXPECT_TRUE(called("noCheese upgrades"));
  // The next tap goes to a button of this popup, so the test stops here unless the popup is on
  // stage and has settled.
  ASSERT_TRUE(onStage(*screens->noCheeseScreen));
  ASSERT_TRUE(settled(*screens->noCheeseScreen));
  tap(screens->noCheeseScreen->shopButton()->button());
  ASSERT_TRUE(hidden(*screens->noCheeseScreen));
  EXPECT_TRUE(called("shop upgrades"));
  EXPECT_EQ(label(swap->stateView()), "not_bought");

  // With enough: bought, charged, the bought animation plays and the aim opens up.
  cheese(5);
  // 5 less the price of 3 leaves 2, the same amount as after the refused attempt, so the bought
  // flag is what tells the two outcomes apart.
  tap(swap->buyButton());
  EXPECT_TRUE(swap->upgrade()->isBought());
  EXPECT_EQ(user().cheeseAmount(), 2);
  EXPECT_TRUE(swap->animationPlaying());
  // Two frames more than the animation lasts, so its end has been handled before the label is
  // read.
  frames(swap->unlockAnimationFrames() + 2);
  EXPECT_FALSE(swap->animationPlaying());
  EXPECT_EQ(label(swap->stateView()), "bought");
  // The test does not call updateView after the purchase; the neighbouring card has to follow by
  // itself.
  EXPECT_EQ(label(card(12)->stateView()), "not_bought");
}

TEST_F(UpgradeScreenTest, TapsOnHamsterCardsSwitchTreesOrOpenTheInfoPopup) {
  screens->showHamsterTree(0);
  screens->showUpgradeScreen();
  hamster(1).setIsBought(true);
  upgrades().updateView();
  // The same part of a card does two things: it switches to the hamster's tree when another is
  // open, and opens the info popup when there is nothing to switch to.
  tapOn(hamsterCard(1)->part("upgr0"));
  // The open tree is named by 100 here, not by the index 1 that hamster() takes.
  EXPECT_EQ(upgrades().currentHamsterTree(), 100);
  EXPECT_TRUE(hamsterCard(1)->treeShown());
  EXPECT_FALSE(hamsterCard(0)->treeShown());
  EXPECT_FALSE(called("upgradeInfo"));
  // The card of the tree already open, and a hamster not bought, open the info popup.
  tapOn(hamsterCard(1)->part("upgr0"));
  EXPECT_TRUE(called("upgradeInfo"));
  // Forgets the call just checked, otherwise the check after the next tap would pass on the old
  // one.
  clearCalls();
  hamster(2).unlock();
  upgrades().updateView();
  tapOn(hamsterCard(2)->part("upgr0"));
  EXPECT_TRUE(called("upgradeInfo"));
  // Compares addresses: the popup has to point at the user's own record of the hamster, not at a
  // copy.
  EXPECT_EQ(screens->infoScreen->upgrade(), &hamster(2));
  EXPECT_EQ(screens->infoScreen->priceText().text(), std::to_string(hamster(2).upgradeType()->cost()));
}

TEST_F(UpgradeScreenTest, TheExtraLifeIsOfferedStepByStepUntilAllFourAreBought) {
  screens->showUpgradeScreen();
  // Each step is tried one cheese short and then with the exact price. In the first round 98
  // leaves the maximum at 5 and opens the popup, and 99 raises both the maximum and the current
  // lives to 6. The last round ends at 9.
  const int prices[] = {99, 499, 999, 9999};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(upgrades().lifeButton()->visible());
    cheese(prices[i] - 1);
    tap(upgrades().lifeButton());
    EXPECT_EQ(user().maxLives(), 5 + i);
    EXPECT_TRUE(called("noCheese upgrades"));
    clearCalls();
    cheese(prices[i]);
    tap(upgrades().lifeButton());
    EXPECT_EQ(user().maxLives(), 6 + i);
    EXPECT_EQ(user().lives(), 6 + i);
    frames(2);  // the button takes presses again
  }
  EXPECT_FALSE(upgrades().lifeButton()->visible());
}

}  // namespace
}  // namespace pelloria::test

namespace pelloria::test {
namespace {

TEST_F(UpgradeScreenTest, ALentHamsterIsHandedOverWithItsAnimationAndTheNoticeUntilTheNextTap) {
  hamster(1).unlock();
  // Asked for before the screen is opened, so that it is the showing of the screen that plays it.
  screens->showHamsterUnlockAnimation(hamster(1));
  screens->showUpgradeScreen();
  auto runner = hamsterCard(1);
  EXPECT_TRUE(runner->animationPlaying());
  EXPECT_FALSE(runner->buyButton()->visible());
  EXPECT_FALSE(upgrades().noticeShown());
  // The buy button and the notice wait for the end of the animation, so both are checked again
  // only after its frames have run.
  frames(runner->unlockAnimationFrames() + 2);
  EXPECT_TRUE(runner->buyButton()->visible());
  ASSERT_TRUE(upgrades().noticeShown());
  EXPECT_TRUE(upgrades().part("tutArrowRunner")->visible());
  EXPECT_FALSE(upgrades().part("tutArrowPsycho")->visible());
  // A bare press and release at a point of the stage, not aimed at a button, is enough to close
  // the notice and its arrow.
  stage->pointerDown(400, 100);
  stage->pointerUp(400, 100);
  EXPECT_FALSE(upgrades().noticeShown());
  EXPECT_FALSE(upgrades().part("tutArrowRunner")->visible());

  // Vozuv's card plays the animation but no notice follows; the next showing plays nothing.
  screens->showHamsterUnlockAnimation(hamster(0));
  // The qualified name calls ScreenManager's own version even if the fixture's screens override
  // it. Leaving the upgrade screen this way makes the next showUpgradeScreen a new showing.
  screens->ScreenManager::showMainScreen(false);
  screens->showUpgradeScreen();
  EXPECT_TRUE(hamsterCard(0)->animationPlaying());
  frames(hamsterCard(0)->unlockAnimationFrames() + 2);
  EXPECT_FALSE(upgrades().noticeShown());
  screens->ScreenManager::showMainScreen(false);
  screens->showUpgradeScreen();
  EXPECT_FALSE(hamsterCard(0)->animationPlaying());
}

}  // namespace
}  // namespace pelloria::test
