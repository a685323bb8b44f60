// The player's hamsters: the unlock cascade of a purchase, what a purchase saves and reports,
// the effective upgrade of each branch, the gadget values it gives, and lent hamsters.
#include <gtest/gtest.h>

#include "../RecordFixture.h"
#include "data/hamster/HamsterDizeviruvizo.h"
#include "data/hamster/HamsterPsycho.h"
#include "data/hamster/HamsterRunner.h"
#include "data/hamster/HamsterVozuv.h"

using namespace pelloria;
using pelloria::testing::RecordFixture;

namespace {

// Each test works on a fresh record: it buys or marks upgrades by id, then reads the result from
// the hamster that owns them. A hamster is an upgrade state too, so id 100 is the Runner himself,
// while 111 and 121 start his two branches.
class HamsterTest : public RecordFixture {
 protected:
  void SetUp() override {
    RecordFixture::SetUp();
    // Granted once per test: the table tests call user().clear() before each row and go on buying
    // without another grant.
    giveCheese(100000);
  }
  // The pointer is dereferenced unchecked, so the id must be one the registry knows.
  Upgrade& state(int id) { return *user().getUpgradeById(id); }
  // The ids of every unlocked state of a hamster that is not bought.
  std::vector<int> unlockedNotBought(int hamster) {
    std::vector<int> ids;
    Hamster& h = *user().getHamsterByType(hamster);
    if (h.isUnlocked() && !h.isBought()) ids.push_back(h.upgradeType()->id());
    // Ids come out in a fixed order, the hamster first and then branch by branch, level by level.
    // The tables compare whole vectors, so their expected lists must follow it: {112, 121}, not
    // {121, 112}.
    for (const auto& states : h.branchProgress()) {
      for (const auto& s : states) {
        if (s->isUnlocked() && !s->isBought()) ids.push_back(s->upgradeType()->id());
      }
    }
    return ids;
  }
  void buy(std::initializer_list<int> ids) {
    // A failed ASSERT leaves only this helper, and the calling test carries on. List the ids in
    // the order they become available, since a refused buy returns false.
    for (int id : ids) ASSERT_TRUE(state(id).buy()) << id;
  }
  // These four accessors dereference the cast without a check; a hamster built with another class
  // shows up cleanly only in EachHamsterHasItsOwnClass.
  HamsterVozuv& vozuv() { return *dynamic_cast<HamsterVozuv*>(user().getHamsterByType(0)); }
  HamsterRunner& runner() { return *dynamic_cast<HamsterRunner*>(user().getHamsterByType(1)); }
  HamsterPsycho& psycho() { return *dynamic_cast<HamsterPsycho*>(user().getHamsterByType(2)); }
  HamsterDizeviruvizo& wise() { return *dynamic_cast<HamsterDizeviruvizo*>(user().getHamsterByType(3)); }
};

TEST_F(HamsterTest, EachHamsterHasItsOwnClass) {
  ASSERT_NE(dynamic_cast<HamsterVozuv*>(user().getHamsterByType(0)), nullptr);
  ASSERT_NE(dynamic_cast<HamsterRunner*>(user().getHamsterByType(1)), nullptr);
  ASSERT_NE(dynamic_cast<HamsterPsycho*>(user().getHamsterByType(2)), nullptr);
  ASSERT_NE(dynamic_cast<HamsterDizeviruvizo*>(user().getHamsterByType(3)), nullptr);
  Hamster& h = runner();
  // A negative index in either position means the hamster himself, while an index past the end
  // gives null. Callers therefore have to tell "no upgrade" from "the hamster's own state".
  EXPECT_EQ(h.getUpgradeProgress(-1, 2), &h);
  EXPECT_EQ(h.getUpgradeProgress(0, -1), &h);
  EXPECT_EQ(h.getUpgradeProgress(2, 0), nullptr);
  EXPECT_EQ(h.getUpgradeProgress(0, 2), nullptr);
}

TEST_F(HamsterTest, APurchaseUnlocksWhatDependsOnIt) {
  struct Row {
    int hamster;
    std::vector<int> bought;
    std::vector<int> available;
  };
  // The Runner's rows show the cascade: buying 111 opens both the next level of its branch, 112,
  // and the start of the second branch, 121. Buying 121 then opens 122 while 112 stays on offer.
  // Vozuv's first row has no purchase, because he counts as bought even after a clear.
  const Row rows[] = {
      {0, {}, {11}},
      {0, {11}, {12}},
      {0, {11, 12, 13}, {14}},
      {1, {100}, {111}},
      {1, {100, 111}, {112, 121}},
      {1, {100, 111, 121}, {112, 122}},
      {2, {200}, {211}},
      {2, {200, 211}, {212, 221}},
      {3, {300, 311, 321}, {312, 322}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.hamster);
    user().clear();
    user().getHamsterByType(r.hamster)->setIsUnlocked(true);
    for (int id : r.bought) ASSERT_TRUE(state(id).buy()) << id;
    EXPECT_EQ(unlockedNotBought(r.hamster), r.available);
  }
}

TEST_F(HamsterTest, ABuyUnlocksSilentlySavesSyncsAndChecksTrophiesBeforeScreensHear) {
  std::vector<std::string> heard;
  // This listener is here to stay quiet. The exact comparison of heard below fails if unlocking
  // 111 dispatches an event, while the later isUnlocked() check proves that the unlock did happen.
  state(111).addEventListener(Upgrade::EVENT_UNLOCK, tarnquill::ListenerId{this, "unlock"},
                              [&](const tarnquill::EventArgs&) { heard.push_back("unlock 111"); });
  Hamster& h = runner();
  h.addEventListener(Upgrade::EVENT_BUY, tarnquill::ListenerId{this, "screen"}, [&](const tarnquill::EventArgs& args) {
    // The hamster's own handler has run: saved, synchronised, trophies checked.
    heard.push_back(fmt::format("screen sees {} saved={} checks={}", args.dispatcherAs<Upgrade>() == &h,
                                storedProfile()["hamsters"][1]["bought"].get<bool>(), trophies.upgradeChecks));
  });
  // Drops whatever was recorded before the purchase, so the single "full" expected below comes
  // from buy() alone.
  sync.calls.clear();
  ASSERT_TRUE(h.buy());
  EXPECT_EQ(heard, std::vector<std::string>{"screen sees true saved=true checks=1"});
  EXPECT_EQ(sync.calls, std::vector<std::string>{"full"});
  EXPECT_EQ(logs.entries, std::vector<std::string>{"upgrades upgradeBought 100"});
  EXPECT_TRUE(state(111).isUnlocked());
  // A refused buy dispatches nothing.
  EXPECT_FALSE(h.buy());
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(trophies.upgradeChecks, 1);
}

TEST_F(HamsterTest, BuyingTheGuidedTutorialsUpgradeFinishesIt) {
  tutorials.specificUpgrade = &state(11);
  tutorials.specificActive = true;
  // Buying an upgrade other than the tutorial's target must leave the tutorial running; only 11
  // ends it, and just once.
  buy({100});
  EXPECT_EQ(tutorials.finished, 0);
  buy({11});
  EXPECT_EQ(tutorials.finished, 1);
  EXPECT_FALSE(tutorials.specificActive);
}

TEST_F(HamsterTest, TheEffectiveUpgradeIsTheEndOfTheLeadingBoughtRun) {
  struct Row {
    std::vector<int> bought;  // Psycho's states marked bought, as stored data may have them
    int branch1;              // effective id, 0 for none
    int branch2;
  };
  // With 211, 212 and 213 bought the first branch is at 213, and 221 alone puts the second at 221.
  // Without 200 the run never starts, so 211 and 212 count for nothing.
  const Row rows[] = {
      {{200}, 0, 0},
      {{200, 211}, 211, 0},
      {{200, 211, 213}, 211, 0},  // a gap: level 1 not bought
      {{200, 211, 212, 213, 221}, 213, 221},
      {{211, 212}, 0, 0},  // the hamster itself not bought
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.bought.size());
    user().clear();
    // Setting the flag directly bypasses buy(), which makes it possible to build gaps such as 213
    // without 212. The branches are then worked out from the flags by updateUpgrades().
    for (int id : r.bought) state(id).setIsBought(true);
    psycho().updateUpgrades();
    EXPECT_EQ(psycho().branch1() ? psycho().branch1()->upgradeType()->id() : 0, r.branch1);
    EXPECT_EQ(psycho().branch2() ? psycho().branch2()->upgradeType()->id() : 0, r.branch2);
  }
}

TEST_F(HamsterTest, GadgetValuesFollowTheEffectiveUpgrades) {
  struct Vozuv {
    std::vector<int> bought;
    bool second, swap, longAim;
    int shots;
  };
  const Vozuv vozuvRows[] = {
      {{}, false, false, false, 0},
      {{11}, true, true, false, 0},
      {{11, 12}, true, true, true, 3},
      {{11, 12, 13}, true, true, true, 5},
      {{11, 12, 13, 14}, true, true, true, 7},
  };
  for (const auto& r : vozuvRows) {
    SCOPED_TRACE(r.bought.size());
    user().clear();
    for (int id : r.bought) ASSERT_TRUE(state(id).buy());
    // The empty row makes no purchase after clear(), so the flags are recomputed explicitly. The
    // Psycho and Wise rows below always buy something and read their values straight afterwards.
    vozuv().updateUpgrades();
    EXPECT_EQ(vozuv().secondBallSeen(), r.second);
    EXPECT_EQ(vozuv().swapBallsEnabled(), r.swap);
    EXPECT_EQ(vozuv().longAimEnabled(), r.longAim);
    EXPECT_EQ(vozuv().branch1UpgradeType() ? vozuv().branch1UpgradeType()->aimShots() : 0, r.shots);
    // Also guards the dereference: in the empty row there is no effective upgrade, so
    // branch1UpgradeType() is null.
    if (r.shots) {
      EXPECT_EQ(vozuv().branch1UpgradeType()->aimCooldown(), 60000);
    }
  }

  struct Psycho {
    std::vector<int> bought;
    int rows, charge;
  };
  // The two branches act on separate values. The first shortens the charge, 40000 to 34000 to
  // 22000 at its top, and the second adds rows, so {200, 211, 221} gives 2 rows with the charge
  // still at 34000.
  const Psycho psychoRows[] = {
      {{200}, 1, 40000},           {{200, 211}, 1, 34000},           {{200, 211, 212, 213}, 1, 22000},
      {{200, 211, 221}, 2, 34000}, {{200, 211, 221, 222}, 3, 34000},
  };
  for (const auto& r : psychoRows) {
    SCOPED_TRACE(r.bought.size());
    user().clear();
    for (int id : r.bought) ASSERT_TRUE(state(id).buy());
    EXPECT_EQ(psycho().shootRows(), r.rows);
    EXPECT_EQ(psycho().buttonChargeDuration(), r.charge);
  }

  struct Wise {
    std::vector<int> bought;
    int stops, slow;
    double speed, rows;
    int helmet;
  };
  // 311 cuts the helmet charge from 45000 to 38000 and 321 brings the stop of 4000. The last row
  // adds three upgrades together, so it fixes only their combined effect; the slow duration is
  // 8000 throughout.
  const Wise wiseRows[] = {
      {{300}, 0, 8000, 0, 0, 45000},
      {{300, 311}, 0, 8000, 0, 0, 38000},
      {{300, 311, 321}, 4000, 8000, 0, 0, 38000},
      {{300, 311, 321, 322, 312, 313}, 4000, 8000, 0.1, 2, 25000},
  };
  for (const auto& r : wiseRows) {
    SCOPED_TRACE(r.bought.size());
    user().clear();
    for (int id : r.bought) ASSERT_TRUE(state(id).buy());
    EXPECT_EQ(wise().stopsDuration(), r.stops);
    EXPECT_EQ(wise().slowDuration(), r.slow);
    EXPECT_DOUBLE_EQ(wise().rewindSpeed(), r.speed);
    EXPECT_DOUBLE_EQ(wise().rewindRows(), r.rows);
    EXPECT_EQ(wise().helmetChargeDuration(), r.helmet);
  }
  EXPECT_DOUBLE_EQ(wise().hamsterTypeDizeviruvizo()->slowDownSpeed(), 0.001);

  user().clear();
  buy({100, 111});
  // The first branch alone does not enable the dispenser; it takes 121, the first upgrade of the
  // second branch.
  EXPECT_FALSE(runner().isDispenserEnabled());
  EXPECT_DOUBLE_EQ(runner().branch1UpgradeType()->speedMultiplier(), 1.5);
  buy({121});
  EXPECT_TRUE(runner().isDispenserEnabled());
  EXPECT_EQ(runner().branch2UpgradeType()->combos(), 5);
  EXPECT_DOUBLE_EQ(runner().hamsterTypeRunner()->chargingSpeed(), 0.0012);
}

TEST_F(HamsterTest, ALentHamsterUsesTheTopOfEachBranchForTheLevel) {
  HamsterPsycho& p = psycho();
  p.bonusUnlock = true;
  // The argument makes the update take the last upgrade of each branch regardless of purchases:
  // 213 and 222 here, although not even 200 is bought. Hence the values of a fully upgraded
  // Psycho, 3 rows and 22000.
  p.updateUpgrades(true);
  EXPECT_TRUE(p.isBoughtOrBonus());
  EXPECT_EQ(p.branch1()->upgradeType()->id(), 213);
  EXPECT_EQ(p.branch2()->upgradeType()->id(), 222);
  EXPECT_EQ(p.shootRows(), 3);
  EXPECT_EQ(p.buttonChargeDuration(), 22000);
  // The loan ends: no effective upgrades; the values stay, and no one reads them.
  p.bonusUnlock = false;
  p.updateUpgrades();
  EXPECT_EQ(p.branch1(), nullptr);
  EXPECT_EQ(p.branch2(), nullptr);
  EXPECT_FALSE(p.isBoughtOrBonus());
  EXPECT_EQ(p.shootRows(), 3);

  // Vozuv lent with nothing bought: the top of his one branch, his flags follow the loan.
  HamsterVozuv& v = vozuv();
  v.bonusUnlock = true;
  v.updateUpgrades(true);
  EXPECT_EQ(v.branch1()->upgradeType()->id(), 14);
  EXPECT_EQ(v.branch2(), nullptr);
  EXPECT_TRUE(v.longAimEnabled());
  EXPECT_EQ(v.branch1UpgradeType()->aimShots(), 7);
  v.bonusUnlock = false;
  v.updateUpgrades();
  // Unlike Psycho's row count, which keeps its lent value, these flags are reset by the update
  // once the loan is over and no upgrade is bought.
  EXPECT_FALSE(v.secondBallSeen());
  EXPECT_FALSE(v.swapBallsEnabled());
  EXPECT_FALSE(v.longAimEnabled());
}

TEST_F(HamsterTest, AvailableUpgradesCountBranchesAndFullUpgradeNeedsEverything) {
  EXPECT_EQ(runner().getAvailableUpgradesAmount(), 0);  // not bought
  EXPECT_EQ(vozuv().getAvailableUpgradesAmount(), 1);
  buy({100});
  EXPECT_EQ(runner().getAvailableUpgradesAmount(), 1);
  // Two unlocked, unbought upgrades in one branch count once.
  state(112).setIsUnlocked(true);
  EXPECT_EQ(runner().getAvailableUpgradesAmount(), 1);
  buy({111});
  // One for 112 in the first branch and one for 121, which buying 111 has just opened in the
  // second.
  EXPECT_EQ(runner().getAvailableUpgradesAmount(), 2);
  // The total over all hamsters: the Runner's two plus one for Vozuv, whose upgrade 11 is
  // available from the start.
  EXPECT_EQ(user().getAvailableUpgrades(), 3);
  EXPECT_FALSE(runner().isFullUpgraded());
  // These are the Runner's remaining upgrades, so he is now complete and has nothing left to
  // offer.
  buy({112, 121, 122, 123});
  EXPECT_TRUE(runner().isFullUpgraded());
  EXPECT_EQ(runner().getAvailableUpgradesAmount(), 0);
  EXPECT_FALSE(psycho().isFullUpgraded());
}

TEST_F(HamsterTest, ClearingKeepsVozuvAndHisFirstUpgrade) {
  buy({11, 12, 100});
  // Turns the flags on first, so that finding them false at the end shows a real change and not
  // just their starting state.
  vozuv().updateUpgrades();
  ASSERT_TRUE(vozuv().longAimEnabled());
  user().clear();
  EXPECT_TRUE(vozuv().isBought());
  EXPECT_TRUE(vozuv().isUnlocked());
  EXPECT_TRUE(state(11).isUnlocked());
  // Upgrade 11 returns to being on offer, not owned: it stays unlocked but loses its purchase,
  // while 12 loses both.
  EXPECT_FALSE(state(11).isBought());
  EXPECT_FALSE(state(12).isUnlocked());
  EXPECT_FALSE(state(12).isBought());
  EXPECT_FALSE(runner().isBought());
  EXPECT_FALSE(state(111).isUnlocked());
  vozuv().updateUpgrades();
  EXPECT_FALSE(vozuv().secondBallSeen());
  EXPECT_FALSE(vozuv().swapBallsEnabled());
  EXPECT_FALSE(vozuv().longAimEnabled());
}

}  // namespace
