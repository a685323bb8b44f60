// The spending popups: a booster bought from its info popup, a full refill of the lives, and the
// lives counter's countdown across a refill by time.
#include "data/boosters/Booster.h"
#include "platform/time/Clock.h"
#include "screens/ui/LivesViewComponent.h"
#include "src/screens/upgrades/MetaScreensFixture.h"
#include "support/AnalyticsRecorder.h"

namespace pelloria::test {
namespace {

// Follows purchases from the tap on the buy button to the user's record. The usual pattern is to
// set a balance one short of the price, see the no-cheese popup open with nothing spent, then set
// the exact price and see the balance fall to zero. The lives tests also shift the wall clock or
// add a life while the popup is up, and check that it changes to its full state. Popups must have
// settled before they are tapped.
class SpendingPopupsTest : public MetaScreensTest {};

TEST_F(SpendingPopupsTest, ABoosterFromItsInfoPopupIsBoughtOnlyWhenTheBalanceCoversTheOffer) {
  const struct {
    int offer;
    int price;
    int gained;  // boosters added by a purchase
    int booster;
  } rows[] = {{1, 29, 3, 1}, {2, 15, 0, 100}, {3, 19, 0, 100}};
  // For offer 1 a balance of 28 is refused, then 29 buys: the balance ends at 0 and the stock
  // grows by 3. Offers 2 and 3 are paid for in the same way but add nothing to the stock.
  for (const auto& row : rows) {
    SCOPED_TRACE("offer " + std::to_string(row.offer));
    const BoosterType* type = booster(row.booster);
    const int before = user().getBoosterAmount(type);
    auto info = screens->showBoosterInfoScreen(std::make_shared<Booster>(type), row.offer);
    ASSERT_TRUE(settled(*info));
    EXPECT_EQ(screens->infoScreen->priceText().text(), std::to_string(row.price));
    cheese(row.price - 1);
    clearCalls();
    tap(screens->infoScreen->buyButton()->button());
    EXPECT_TRUE(called("noCheese startPopup"));
    EXPECT_TRUE(onStage(*info));
    EXPECT_EQ(user().cheeseAmount(), row.price - 1);
    EXPECT_FALSE(screens->isInfoBoosterBought());
    // The no-cheese popup is removed directly, without using its buttons. The info popup stayed on
    // the stage, so the second try uses the same one.
    screens->noCheeseScreen->removeFromParent();
    frames(8);
    cheese(row.price);
    tap(screens->infoScreen->buyButton()->button());
    ASSERT_TRUE(hidden(*info));
    EXPECT_TRUE(screens->isInfoBoosterBought());
    EXPECT_EQ(user().cheeseAmount(), 0);
    EXPECT_EQ(user().getBoosterAmount(type), before + row.gained);
  }
}

TEST_F(SpendingPopupsTest, ABoosterBoughtInItsInfoPopupIsReportedForTheLevelBeingPlayed) {
  AnalyticsRecorder analytics;
  const BoosterType* type = booster(1);
  // The case without a level comes first because a level once built stays for the rest of the
  // test.
  for (const bool inLevel : {false, true}) {
    SCOPED_TRACE(inLevel ? "a level built" : "no level");
    if (inLevel) driver->build(1);
    // Cleared after the build, so only events from the popup and the purchase are compared.
    analytics.clear();
    auto info = screens->showBoosterInfoScreen(std::make_shared<Booster>(type), 1);
    ASSERT_TRUE(settled(*info));
    cheese(29);
    tap(screens->infoScreen->buyButton()->button());
    ASSERT_TRUE(hidden(*info));
    ASSERT_TRUE(screens->isInfoBoosterBought());
    // Stays empty when no level is built: the purchase succeeds but must report nothing.
    std::vector<std::string> expected;
    if (inLevel) {
      const std::string title = AnalyticsManager::levelTitle(level(1));
      // The second event carries the booster in its own name, and its Number is 1 although this
      // offer adds three boosters.
      expected = {R"(Booster Any Bought|{"Level":")" + title + R"(","Booster":")" + type->title() + R"("})",
                  "Booster Bought " + type->title() + R"(|{"Level":")" + title + R"(","Number":1})"};
    }
    EXPECT_EQ(analytics.events(), expected);
  }
}

TEST_F(SpendingPopupsTest, AFullRefillNeedsThreeCheeseALifeAndLeavesThePopupOpenAndFull) {
  // Two of five lives go, and at three cheese a life the refill costs 6, the price expected below.
  for (int i = 0; i < 2; ++i) user().removeLife();
  screens->showBuyLivesScreen();
  auto& popup = *screens->buyLivesScreen;
  ASSERT_TRUE(settled(popup));
  EXPECT_TRUE(popup.text("refillLivesText").visible());
  EXPECT_FALSE(popup.text("fullText").visible());
  EXPECT_EQ(popup.priceText().text(), "6");
  EXPECT_FALSE(popup.upgradeButton()->visible());

  // One short of the price. The refusal must leave both sides alone: still 3 lives and 5 cheese.
  cheese(5);
  tap(popup.buyButton()->button());
  EXPECT_TRUE(called("noCheese map"));
  EXPECT_EQ(user().lives(), 3);
  EXPECT_EQ(user().cheeseAmount(), 5);
  screens->noCheeseScreen->removeFromParent();

  cheese(6);
  frames(8);
  tap(popup.buyButton()->button());
  EXPECT_EQ(user().lives(), 5);
  EXPECT_EQ(user().cheeseAmount(), 0);
  EXPECT_TRUE(onStage(popup));
  EXPECT_TRUE(popup.text("fullText").visible());
  EXPECT_FALSE(popup.buyButton()->visible());
  EXPECT_FALSE(popup.askFriendsButton()->visible());
  EXPECT_TRUE(popup.upgradeButton()->visible());
  EXPECT_FALSE(popup.viewVideoButton()->visible());
}

TEST_F(SpendingPopupsTest, TheLivesCountdownRunsToTheRefillAndThenHides) {
  user().removeLife();
  screens->showBuyLivesScreen();
  auto& popup = *screens->buyLivesScreen;
  ASSERT_TRUE(settled(popup));
  // Both are lambdas so that each check reads the counter as it is then, not as it was before a
  // clock shift.
  auto timer = [&] { return HudText(popup.livesView()->timerText()); };
  auto amount = [&] { return HudText(popup.livesView()->amountText()).text(); };
  EXPECT_EQ(amount(), "4");
  EXPECT_TRUE(timer().visible());
  const std::string first = timer().text();
  // Settling the popup takes time, so one second may already have gone from the countdown.
  EXPECT_TRUE(first == "29:59" || first == "29:58") << first;
  // The last second before the life: 00:00; then the life is in and the countdown goes.
  platform::Clock::shiftWall(1'800'000 - 1'000 - (1'800'000 - user().nextLifeTime()));
  // The shift above reduces to nextLifeTime() minus 1,000 ms: from 1,798,500 it moves 1,797,500.
  // Under a whole second is then left, which reads 00:00 while the life is still missing.
  frames(1);
  EXPECT_EQ(timer().text(), "00:00");
  EXPECT_EQ(amount(), "4");
  platform::Clock::shiftWall(1'000);
  frames(1);
  EXPECT_FALSE(timer().visible());
  EXPECT_EQ(amount(), "5");
  // The popup turns to its full state with the upgrade button.
  EXPECT_TRUE(popup.text("fullText").visible());
  EXPECT_TRUE(popup.upgradeButton()->visible());
}

TEST_F(SpendingPopupsTest, ALifeThatComesWhileThePopupAppearsIsShown) {
  user().removeLife();
  screens->showBuyLivesScreen();
  auto& popup = *screens->buyLivesScreen;
  frames(1);
  // Guards the case under test: the life has to arrive before the popup has finished appearing, or
  // the test would prove nothing about that stretch.
  ASSERT_FALSE(popup.shown());
  EXPECT_TRUE(popup.text("refillLivesText").visible());
  user().addLife();
  ASSERT_TRUE(settled(popup));
  EXPECT_TRUE(popup.text("fullText").visible());
  EXPECT_FALSE(popup.text("refillLivesText").visible());
  EXPECT_FALSE(popup.buyButton()->visible());
  EXPECT_TRUE(popup.upgradeButton()->visible());
  EXPECT_EQ(HudText(popup.livesView()->amountText()).text(), "5");
}

TEST_F(SpendingPopupsTest, AskingFriendsForALifeWithoutASocialAccountOffersTheConnectPopup) {
  user().removeLife();
  screens->showBuyLivesScreen();
  auto& popup = *screens->buyLivesScreen;
  ASSERT_TRUE(settled(popup));
  tap(popup.askFriendsButton()->button());
  // The connect popup is only logged by this manager, so no screen covers or replaces the lives
  // popup.
  EXPECT_TRUE(called("connect 2"));
  EXPECT_TRUE(onStage(popup));
}

}  // namespace
}  // namespace pelloria::test
