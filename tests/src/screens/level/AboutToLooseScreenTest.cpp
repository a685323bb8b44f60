// The last-chance offer over a headless time-limited level: the price of each offer in the
// level, the booster applied after a charged purchase, too little cheese, the info popup, and
// giving up.
#include <gtest/gtest.h>

#include "game/LevelManager.h"
#include "screens/level/AboutToLooseScreen.h"
#include "screens/level/LevelScreen.h"
#include "screens/ui/BoosterButton.h"
#include "src/screens/LevelPopupsFixture.h"
#include "support/AnalyticsRecorder.h"
#include "tarnquill/utils/EnumCodes.h"

namespace pelloria::test {
namespace {

// Plays a level until its time runs out, shows the offer the level makes, and taps the popup's
// buttons as a player would. awaitOffer joins the two halves: it takes the reason and offer number
// recorded by the driver's screen and hands them to the popup under test. The outcome is read from
// the user's cheese, the level's limit and whether the level is still paused. A further offer
// comes only once play goes on, so a test has to buy or start anew before it waits for the next.
class AboutToLooseScreenTest : public LevelPopupsTest {
 protected:
  // Only the level at index 2 is changed, the one SetUp starts, so that its time runs out soon and
  // offers come quickly.
  std::vector<LevelSpec> levels() const override {
    auto list = LevelPopupsTest::levels();
    list[2].limitAmount = 2;  // two seconds
    return list;
  }
  void SetUp() override {
    LevelPopupsTest::SetUp();
    offer = AbstractViewManager::create<AboutToLooseScreen>();
    driver->startPlay(2);
    // Enough for the longest run of purchases, 9 + 15 + 19 + 19 = 62.
    user().addCheeseEarned(100);
  }
  void TearDown() override {
    // The popup is let go while the base fixture it was created under still stands.
    offer.reset();
    LevelPopupsTest::TearDown();
  }

  LevelManager& controller() { return driver->controller(); }
  // Steps until the level makes its next offer, then shows it as the play screen would.
  void awaitOffer() {
    // The driver's screen keeps the offers made so far, so the wait is for one more than before
    // and cannot be met by an old one. An ASSERT that fails in here ends this helper but not the
    // test that called it.
    const size_t before = driver->screen().offers.size();
    ASSERT_TRUE(driver->stepUntil([&] { return driver->screen().offers.size() > before; }, 20000));
    ASSERT_TRUE(controller().isPause);
    const auto made = driver->screen().offers.back();
    const auto reason = tarnquill::fromCode<RestrictionType::Kind>(made.reason);
    // The offer number sets the price: number 2 costs 15, for example. It has to be set before the
    // popup is shown.
    offer->setLooseRestriction(std::make_shared<Restriction>(reason), made.offer);
    screens->showPopupScreen(offer);
    ASSERT_TRUE(settled(*offer));
  }

  std::shared_ptr<AboutToLooseScreen> offer;
};

TEST_F(AboutToLooseScreenTest, EachOfferInALevelCostsMoreUpToTheThirdAndTheBoosterIsAppliedAfterPaying) {
  // The fourth round repeats 19 to show that the price stops rising after the third offer.
  for (int price : {9, 15, 19, 19}) {
    SCOPED_TRACE(price);
    awaitOffer();
    EXPECT_EQ(offer->offeredBoosterType()->id(), BoosterType::TYPE_ADD_TIME);
    EXPECT_EQ(offer->priceText().text(), std::to_string(price));
    // Cheese and limit are read anew in each round, so every purchase is checked by its own
    // difference and not by a running total.
    const int cheese = user().cheeseAmount();
    const int limit = controller().currentRestriction()->limit();
    tap(offer->buyButton());
    ASSERT_TRUE(hidden(*offer));
    EXPECT_EQ(user().cheeseAmount(), cheese - price) << "the price shown is the price charged";
    EXPECT_EQ(controller().currentRestriction()->limit(), limit + 15000);
    EXPECT_FALSE(controller().isPause) << "play goes on";
    EXPECT_FALSE(offer->hasOffer());
  }

  // A replay starts again at the first price.
  controller().prepareNewGame();
  driver->brief();
  driver->answerGoal();
  ASSERT_TRUE(driver->waitForPlay());
  awaitOffer();
  // The popup and the controller are the same as before, so the price can return to 9 only because
  // the new game restarted the offer count.
  EXPECT_EQ(offer->priceText().text(), "9");
}

// The first offer is bought so that the second, at 15, is the one that falls short. A popup that
// lost its offer number on the way to the shop would then show a different price.
TEST_F(AboutToLooseScreenTest, ShortOfCheeseTheNoCheesePopupOpensAndTheOfferStaysWithItsPrice) {
  awaitOffer();
  tap(offer->buyButton());
  ASSERT_TRUE(hidden(*offer));
  awaitOffer();
  ASSERT_EQ(offer->priceText().text(), "15");
  // Leaves exactly 10, too little for 15 but enough for the first price of 9, so a charge at the
  // wrong price would be noticed.
  user().removeCheese(user().cheeseAmount() - 10);
  tap(offer->buyButton());
  // There is no event to wait for when nothing should happen, so time is allowed for a wrong
  // charge or close to show itself.
  frames(60);
  EXPECT_TRUE(called("noCheese"));
  EXPECT_EQ(user().cheeseAmount(), 10) << "nothing is charged";
  EXPECT_TRUE(offer->popupView()->stage()) << "the offer stays";
  EXPECT_TRUE(controller().isPause);

  // Back from the shop the offer shows again, unchanged.
  screens->showPopupScreen(offer);
  ASSERT_TRUE(settled(*offer));
  EXPECT_EQ(offer->priceText().text(), "15");
  user().addCheeseEarned(20);
  tap(offer->buyButton());
  ASSERT_TRUE(hidden(*offer));
  // 10 left, 20 added and 15 paid leaves 15.
  EXPECT_EQ(user().cheeseAmount(), 15);
  EXPECT_FALSE(controller().isPause);

  // A closed offer shown again by mistake never charges.
  screens->showPopupScreen(offer);
  ASSERT_TRUE(settled(*offer));
  // The 15 left would still cover the old price of 15, so an unchanged amount shows that the
  // closed offer stopped the charge and not a lack of cheese.
  tap(offer->buyButton());
  frames(60);
  EXPECT_EQ(user().cheeseAmount(), 15);
}

TEST_F(AboutToLooseScreenTest, OnlyAChargedPurchaseIsReportedToAnalytics) {
  AnalyticsRecorder analytics;
  awaitOffer();
  user().removeCheese(user().cheeseAmount());
  tap(offer->buyButton());
  frames(60);
  EXPECT_TRUE(analytics.events().empty()) << "nothing bought";
  screens->showPopupScreen(offer);
  ASSERT_TRUE(settled(*offer));
  // Exactly the first price, which also shows that having just enough is accepted.
  user().addCheeseEarned(9);
  tap(offer->buyButton());
  ASSERT_TRUE(hidden(*offer));
  const std::string title = booster(BoosterType::TYPE_ADD_TIME)->title();
  const std::string level = AnalyticsManager::levelTitle(driver->level(2));
  // One purchase gives two events in this order, a general one naming the level and booster, and
  // one named after the booster with the number bought. Comparing the whole list also rules out
  // anything left from the failed attempt.
  EXPECT_EQ(analytics.events(),
            (std::vector<std::string>{R"(Booster Any Bought|{"Level":")" + level + R"(","Booster":")" + title + R"("})",
                                      "Booster Bought " + title + R"(|{"Level":")" + level + R"(","Number":1})"}));
}

TEST_F(AboutToLooseScreenTest, TheInfoPopupSellsAtTheSamePriceAndClosingItUnboughtKeepsTheOffer) {
  auto info = AbstractViewManager::create<StandInPopup>();
  screens->infoPopup = info;
  awaitOffer();
  tap(offer->currentBoosterButton());
  EXPECT_TRUE(called("boosterInfo 101 1"));
  ASSERT_TRUE(settled(*info));
  info->close();
  ASSERT_TRUE(hidden(*info));
  frames(30);
  EXPECT_TRUE(offer->popupView()->stage()) << "not bought: the offer stays";
  EXPECT_TRUE(controller().isPause);

  const int limit = controller().currentRestriction()->limit();
  tap(offer->currentBoosterButton());
  ASSERT_TRUE(settled(*info));
  // The flag plays the part of a purchase made inside the info popup. It is set before closing,
  // because that is when the offer decides between staying open and applying the booster.
  screens->infoBoosterBought = true;
  info->close();
  // The buy button was not tapped: the offer closes by itself once the info popup reports the
  // purchase.
  ASSERT_TRUE(hidden(*offer));
  EXPECT_EQ(controller().currentRestriction()->limit(), limit + 15000);
  EXPECT_FALSE(controller().isPause) << "bought there: the level goes on";
}

TEST_F(AboutToLooseScreenTest, GivingUpLosesTheLevelWithTheReason) {
  awaitOffer();
  const int cheese = user().cheeseAmount();
  tap(offer->giveUpButton());
  ASSERT_TRUE(hidden(*offer));
  ASSERT_TRUE(driver->stepUntil([&] { return called("lost 0-2 2"); }, 5000));
  // Giving up costs nothing.
  EXPECT_EQ(user().cheeseAmount(), cheese);
}

// Uses the popup owned by the real play screen, not the fixture's. Called without arguments,
// showAboutToLooseScreen can only bring back an offer that is still open, so it does nothing
// before the first offer and nothing after a purchase.
TEST_F(AboutToLooseScreenTest, ThePlayScreenShowsAnOfferAgainOnlyWhileItIsOpen) {
  screens->createLevelScreen();
  LevelScreen& play = *screens->gameScreen;
  auto own = std::dynamic_pointer_cast<AboutToLooseScreen>(play.aboutToLooseScreen);
  ASSERT_TRUE(own);
  play.showAboutToLooseScreen();
  EXPECT_FALSE(own->popupView()->stage()) << "nothing offered yet";

  play.showAboutToLooseScreen(std::make_shared<Restriction>(RestrictionType::TYPE_TIME), 2);
  ASSERT_TRUE(settled(*own));
  // Hiding the popup this way is neither buying nor giving up, so the offer stays open and keeps
  // its number and price.
  screens->hideCurrentPopupScreen();  // the shop took the screen
  play.showAboutToLooseScreen();
  ASSERT_TRUE(settled(*own));
  EXPECT_EQ(own->buyRate(), 2);
  EXPECT_EQ(own->priceText().text(), "15");
  tap(own->buyButton());
  ASSERT_TRUE(hidden(*own));
  play.showAboutToLooseScreen();
  frames(30);
  EXPECT_FALSE(own->popupView()->stage()) << "a bought offer is not shown again";
}

}  // namespace
}  // namespace pelloria::test
