// Purchases with cheese: the booster price grid, what a purchase changes, logs and saves, that
// short cheese changes nothing, and that nothing is bought twice.
#include <gtest/gtest.h>

#include <functional>

#include "../RecordFixture.h"
#include "data/shop/ShopPackage.h"

using namespace pelloria;
using pelloria::testing::RecordFixture;

namespace {

// A fixture whose tests make a purchase and then compare whole recorder contents: logs, server
// calls, trophies, analytics, saves and events. Exact comparison works only if nothing recorded
// earlier is left, so the purchase tests call startWith right before the step they measure.
class UserPurchasesTest : public RecordFixture {
 protected:
  // Balance given, logs, calls, saves and events forgotten.
  void startWith(int cheese) {
    // The balance is earned plus purchased minus spent. Earned is left alone here, so the balance
    // equals the argument as long as the test has earned nothing.
    user().setCheesePurchased(cheese);
    user().setCheeseSpent(0);
    // Emptying comes after the two setters, so that whatever they raise is forgotten too.
    logs.entries.clear();
    sync.calls.clear();
    trophies.livesBought.clear();
    analytics.upgrades.clear();
    forgetSave();
    events.clear();
  }
  const LifeUpgradeType* lifeUpgrade(int level) { return registry->getLifeUpgradeType(level); }
  // Indices count from 0, while the ids in the logs count branch and level from 1: upgrade(0, 0,
  // 0) is logged as 11. The result is dereferenced unchecked, so the indices must name an existing
  // upgrade.
  Upgrade& upgrade(int hamster, int branch, int level) { return *user().getUpgrade(hamster, branch, level); }
};

TEST_F(UserPurchasesTest, BoosterPriceGrid) {
  struct Row {
    int kind;
    int rate;
    int platform;
    int price;
  };
  // The price doubles as the starting balance. Traced: kind 100, offer 3 on platform 3 costs 9 × 3
  // = 27, but on platform 2 it takes the third table price, 19. Offer 4 on platform 1 has no price
  // of its own and stays at 19.
  const Row rows[] = {
      {1, 1, 1, 29},   {1, 1, 3, 29},                     // before a level: the kind's cost
      {100, 1, 2, 9},  {100, 2, 2, 15}, {100, 3, 2, 19},  // later offers in a level: 9, 15, 19
      {100, 4, 1, 19}, {103, 2, 0, 15},                   // cut at the table's last price
      {100, 2, 3, 18}, {100, 3, 3, 27}, {101, 4, 3, 36},  // platform 3: cost × offer
      {100, 0, 1, 9},                                     // an offer below the first is the first
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << "kind " << r.kind << " offer " << r.rate << " platform " << r.platform);
    // The platform has to be set before the price is asked, since the same kind and offer cost
    // differently on platform 3.
    social.platform = r.platform;
    startWith(r.price);
    EXPECT_EQ(user().getBoosterPrice(*booster(r.kind), r.rate), r.price);
    // With exactly the quoted price in hand, a higher charge would be refused and a lower one
    // would leave cheese over. A balance of 0 afterwards proves that the quote and the charge
    // agree.
    EXPECT_TRUE(user().buyBooster(booster(r.kind), false, r.rate));
    EXPECT_EQ(user().cheeseAmount(), 0);
  }
}

TEST_F(UserPurchasesTest, ABoosterIsKeptOnlyWhenStoredAndBelowHundred) {
  countEvents();
  struct Row {
    int kind;
    bool store;
    int owned;  // owned afterwards
    const char* log;
  };
  // The log line depends on the outcome: a booster that is kept writes a boosters line, one that
  // is not kept writes the cheese spent. A row pays the same way in both cases.
  const Row rows[] = {
      {1, true, 3, "boosters boosterBought 1 1"},  // one pack of 3
      {2, false, 0, "cheese cheeseSpent 33"},      // applied at once by the caller
      {100, true, 0, "cheese cheeseSpent 9"},      // an in-level booster is never kept
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.kind);
    startWith(100);
    ASSERT_TRUE(user().buyBooster(booster(r.kind), r.store));
    EXPECT_EQ(user().getBoosterAmount(booster(r.kind)), r.owned);
    EXPECT_EQ(logs.entries, std::vector<std::string>{r.log});
    EXPECT_EQ(user().cheeseSpent(), booster(r.kind)->cost());
    EXPECT_EQ(events[User::EVENT_CHEESE_CHANGED], 1);
    EXPECT_EQ(sync.calls, std::vector<std::string>{"full"});
    // Read back from the stored profile, which shows that the save took place after the charge and
    // not before it.
    EXPECT_EQ(storedProfile()["cheeseSpent"], booster(r.kind)->cost());
    // Buying does not select the booster, not even when it is stored.
    EXPECT_FALSE(user().isBoosterSelected(booster(r.kind)));
  }
}

TEST_F(UserPurchasesTest, ExactlyTheCostBuysAndOneLessChangesNothing) {
  countEvents();
  // The second experiment starts closed. The reference is shared by the lambdas below and stays in
  // use for the whole table.
  ExperimentProgress& second = *user().experimentProgress()[1];
  struct Row {
    const char* what;
    int cost;
    std::function<bool()> buy;
    std::function<bool()> done;
  };
  // buy runs twice in a row of this table, first one cheese short and then with the exact cost;
  // done just reads the state. All rows work on one user, so earlier purchases remain, and
  // startWith resets the balance between them.
  const Row rows[] = {
      {"booster", 29, [&] { return user().buyBooster(booster(1), true); },
       [&] { return user().getBoosterAmount(booster(1)) == 3; }},
      {"life upgrade", 99, [&] { return user().buyLifeUpgrade(lifeUpgrade(0)); },
       [&] { return user().maxLives() == 6; }},
      {"upgrade", 3, [&] { return upgrade(0, 0, 0).buy(); }, [&] { return upgrade(0, 0, 0).isBought(); }},
      {"experiment", 15,
       [&] {
         // Success is read from the experiment's state after the call, so both attempts are judged
         // by what they changed.
         user().buyExperimentUnlock(second);
         return second.unlocked();
       },
       [&] { return second.unlocked() && second.cheeseUsedToUnlock() == 15; }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // One short, for instance 28 for the booster at 29. The checks that follow cover every
    // recorder, because a refused purchase must leave no trace in any of them.
    startWith(r.cost - 1);
    EXPECT_FALSE(r.buy());
    EXPECT_FALSE(r.done());
    EXPECT_EQ(user().cheeseAmount(), r.cost - 1);
    EXPECT_EQ(user().cheeseSpent(), 0);
    EXPECT_TRUE(logs.entries.empty());
    EXPECT_TRUE(sync.calls.empty());
    EXPECT_FALSE(saved());
    // Testing for an empty container also catches kinds of event that this test does not name.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(analytics.upgrades.empty());

    // Just the purchased counter is raised, without another startWith: the refused attempt spent
    // nothing, so the balance is now exactly the cost and the second attempt continues from the
    // state the refusal left.
    user().setCheesePurchased(r.cost);
    EXPECT_TRUE(r.buy());
    EXPECT_TRUE(r.done());
    EXPECT_EQ(user().cheeseAmount(), 0);
    EXPECT_TRUE(saved());
  }
}

TEST_F(UserPurchasesTest, RefillingLivesPaysOnlyForLivesNotYetDue) {
  countEvents();
  // 3 of 5, 35 minutes into the period: one life is due already, one is paid.
  user().setLives(3);
  user().setLifeChangedTime(kStart - 35 * kMinute);
  startWith(10);
  // A life takes 30 minutes. After 35 minutes the 3 stored lives count as 4, so one of the 5 is
  // missing, and it costs 3.
  EXPECT_EQ(user().getLivesFullRefillCost(), 3);
  logs.entries.clear();
  // Lives and timer are put back to the same start, so that refillLives is measured from 3 lives
  // and 35 minutes whatever the price query did to them.
  user().setLifeChangedTime(kStart - 35 * kMinute);
  user().setLives(3);
  EXPECT_TRUE(user().refillLives());
  EXPECT_EQ(user().storedLives(), 5);
  EXPECT_EQ(user().cheeseAmount(), 7);
  // The due life is credited before the paid one. Its instant is kStart minus 5 minutes: the
  // reference moved on by one whole period of 30 minutes and the remaining 5 were kept.
  EXPECT_EQ(logs.entries,
            (std::vector<std::string>{fmt::format("lives livesRefilledByTimer 1 {}", kStart - 5 * kMinute),
                                      "lives livesBought 1 3"}));
  EXPECT_EQ(trophies.livesBought, std::vector<int>{1});
  EXPECT_EQ(sync.calls, std::vector<std::string>{"full"});

  // At full lives it succeeds for nothing and still logs, saves and syncs.
  startWith(0);
  // The lives are still 5 from the refill above, so the price is 0 and an empty balance is enough.
  EXPECT_TRUE(user().refillLives());
  EXPECT_EQ(logs.entries, std::vector<std::string>{"lives livesBought 0 0"});
  EXPECT_EQ(sync.calls, std::vector<std::string>{"full"});
  EXPECT_EQ(trophies.livesBought, std::vector<int>{0});
}

TEST_F(UserPurchasesTest, ALifeUpgradeFillsTheLivesRestartsTheTimerAndIsBoughtOnce) {
  countEvents();
  user().setLives(2);
  user().setLifeChangedTime(kStart - 10 * kMinute);
  startWith(1000);
  EXPECT_EQ(user().nextLifeUpgrade(), lifeUpgrade(0));
  // Out of order: the step before is missing.
  EXPECT_FALSE(user().buyLifeUpgrade(lifeUpgrade(1)));
  // A null upgrade is refused like one out of order, and neither attempt leaves a log line.
  EXPECT_FALSE(user().buyLifeUpgrade(nullptr));
  EXPECT_TRUE(logs.entries.empty());

  ASSERT_TRUE(user().buyLifeUpgrade(lifeUpgrade(0)));
  EXPECT_EQ(user().maxLives(), 6);
  EXPECT_EQ(user().storedLives(), 6);
  // The 10 minutes already waited are dropped: the reference moves to the moment of purchase.
  EXPECT_EQ(user().lifeChangedTime(), kStart);
  EXPECT_EQ(user().cheeseAmount(), 1000 - 99);
  // The 1000 in the second line is the id of life upgrade 0, not the balance, which happens to be
  // the same number. The first line reports one life for 0 cheese although the stored lives rose
  // from 2 to 6.
  EXPECT_EQ(logs.entries, (std::vector<std::string>{"lives livesBought 1 0", "upgrades lifeUpgradeBought 1000"}));
  EXPECT_EQ(sync.calls, std::vector<std::string>{"full"});
  EXPECT_EQ(events[User::EVENT_LIVES_CHANGED], 1);
  EXPECT_EQ(user().nextLifeUpgrade(), lifeUpgrade(1));

  // A second tap on the same upgrade charges nothing.
  logs.entries.clear();
  // 901 cheese remain, far more than the 99 asked, so the refusal comes from owning the upgrade
  // and not from a shortage.
  EXPECT_FALSE(user().buyLifeUpgrade(lifeUpgrade(0)));
  EXPECT_EQ(user().maxLives(), 6);
  EXPECT_EQ(user().cheeseAmount(), 1000 - 99);
  EXPECT_TRUE(logs.entries.empty());

  // After the last step there is nothing more to offer.
  giveCheese(99999);
  // The steps must be bought in ascending order. Four steps of one life each take the maximum from
  // 5 to 9.
  for (int level = 1; level <= 3; ++level) ASSERT_TRUE(user().buyLifeUpgrade(lifeUpgrade(level)));
  EXPECT_EQ(user().maxLives(), 9);
  EXPECT_EQ(user().nextLifeUpgrade(), nullptr);
}

TEST_F(UserPurchasesTest, AnUpgradeIsPaidOnceAndNeedsItsDependency) {
  startWith(1000);
  // Vozuv's aim needs the swap.
  EXPECT_FALSE(upgrade(0, 0, 1).buy());
  EXPECT_EQ(user().cheeseSpent(), 0);
  ASSERT_TRUE(upgrade(0, 0, 0).buy());
  EXPECT_FALSE(upgrade(0, 0, 0).buy());
  // The same purchase asked of the user directly is refused as well, so both ways in are guarded.
  // The spent total of 3 shows a single charge.
  EXPECT_FALSE(user().buyUpgrade(upgrade(0, 0, 0)));
  EXPECT_EQ(user().cheeseSpent(), 3);
  EXPECT_EQ(logs.entries, std::vector<std::string>{"upgrades upgradeBought 11"});
  EXPECT_EQ(analytics.upgrades, std::vector<int>{11});
  // A hamster's upgrade needs the hamster.
  EXPECT_FALSE(upgrade(1, 0, 0).buy());
  ASSERT_TRUE(user().getHamsterByType(1)->buy());
  EXPECT_TRUE(upgrade(1, 0, 0).buy());
  // Three purchases went through, and the refused attempts between them added nothing to the sum.
  EXPECT_EQ(user().cheeseSpent(), 3 + 109 + 199);
}

TEST_F(UserPurchasesTest, AnExperimentOpensForCheeseOnce) {
  ExperimentProgress& second = *user().experimentProgress()[1];
  startWith(100);
  EXPECT_EQ(second.unlockCost(), 15);
  user().buyExperimentUnlock(second);
  EXPECT_TRUE(second.unlocked());
  EXPECT_EQ(user().cheeseSpent(), 15);
  // Unlike boosters and upgrades, opening an experiment writes no log line; the spent counter and
  // one synchronisation are its trace.
  EXPECT_TRUE(logs.entries.empty());
  EXPECT_EQ(sync.calls, std::vector<std::string>{"full"});
  user().buyExperimentUnlock(second);
  EXPECT_EQ(user().cheeseSpent(), 15);
  EXPECT_EQ(sync.calls.size(), 1u);
}

TEST_F(UserPurchasesTest, FreeCheeseIsGrantedOncePerOffer) {
  countEvents();
  const ShopPackage* twitter = registry->getShopPackage("cheeseTwitter");
  const ShopPackage* paid = registry->getShopPackage("cheese5");
  // Both packages are dereferenced below, so a missing one has to stop the test here.
  ASSERT_TRUE(twitter && paid);
  startWith(0);
  EXPECT_FALSE(user().hasBonusCheeseGot("cheeseTwitter"));
  user().getFreeCheese(*twitter);
  // The second call comes straight after the first: 30 cheese, one event and one synchronisation
  // must result from the two together.
  user().getFreeCheese(*twitter);
  EXPECT_EQ(user().cheesePurchased(), 30);
  EXPECT_TRUE(user().hasBonusCheeseGot("cheeseTwitter"));
  EXPECT_EQ(trophies.won, std::set<int>{21 * 5});
  EXPECT_EQ(events[User::EVENT_CHEESE_CHANGED], 1);
  EXPECT_EQ(sync.calls, std::vector<std::string>{"full"});
  EXPECT_TRUE(logs.entries.empty());
  // A paid package is no free offer.
  user().getFreeCheese(*paid);
  EXPECT_EQ(user().cheesePurchased(), 30);
}

TEST_F(UserPurchasesTest, CheeseCountersAnnounceAndLogAsEachWriterSays) {
  countEvents();
  forgetSave();
  user().addCheeseEarned(7);
  user().addCheeseEarned(0);
  user().removeCheese(2);
  user().removeCheese(0);
  user().setCheesePurchased(5);
  user().setCheesePurchased(5);
  user().setCheeseEarned(100);
  user().setCheeseSpent(1);
  // Eight calls raise three events between them and leave a single log line, from the 7 earned.
  // Zero amounts and a repeated value are among the calls to show that not every call announces
  // itself.
  EXPECT_EQ(events[User::EVENT_CHEESE_CHANGED], 3);
  EXPECT_EQ(logs.entries, std::vector<std::string>{"cheese cheeseEarned 7"});
  // The setters overwrite: the 7 earned and 2 removed earlier are replaced by 100 and 1, and the 5
  // purchased stay.
  EXPECT_EQ(user().cheeseAmount(), 100 + 5 - 1);
  // None of these saves.
  EXPECT_FALSE(saved());
}

}  // namespace
