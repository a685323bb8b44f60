// The record's online side: the synchronisation flags, the daily-gift cycle, the server forms
// of upgrades, boosters and experiments, the clear before a server record and the order in
// which a server record is applied.
#include <gtest/gtest.h>

#include "../RecordFixture.h"
#include "data/messages/MessageItemTypes.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::testing::RecordFixture;

namespace {

// A fixture for state that is agreed with the server. The sync double records calls as text and
// holds callbacks back until a test ends them, so a test can look at the record both before and
// after the answer. The server time belongs to User as a class, not to one record.
class UserServerTest : public RecordFixture {
 protected:
  static constexpr int64_t kDay = 24 * kHour;

  // After a successful full synchronisation, the server's clock 3 minutes ahead of the phone.
  void synced() {
    user().setFullSyncDone(true);
    // The lead of 3 minutes keeps server time and phone time apart, so an assertion on one cannot
    // pass by accident with the other.
    User::setServerTime(platform::Clock::wallMillis() + 3 * kMinute);
    sync.calls.clear();
  }
  int64_t serverNow() { return User::calcCurrentServerTime(); }

  // A server record applied the way the full synchronisation does: clear, cheese, upgrades,
  // lives, the timer, boosters, experiments, then the position and the stars.
  void applyServerRecord(bool upgradesBeforeLives) {
    // Clearing comes first because the decoders add to what is there: boosters missing from the
    // server's list would otherwise survive. Cheese, lives and life upgrades outlast the clear and
    // are overwritten by the steps below.
    user().clear();
    user().setCheeseEarned(10);
    user().setCheeseSpent(4);
    user().setCheesePurchased(50);
    // Id 100 is hamster 1; 1000 to 1002 are three life upgrades, which raise the maximum from 5 to
    // 8.
    const json upgrades = json::parse("[100, 1000, 1001, 1002]");
    if (upgradesBeforeLives) user().decodeUpgradesServer(upgrades);
    // setLives cuts at the maximum valid at this moment. With the upgrades decoded 8 stays 8;
    // without them it becomes 5, and decoding them later does not bring the rest back.
    user().setLives(8);
    if (!upgradesBeforeLives) user().decodeUpgradesServer(upgrades);
    // One minute is well short of the 30 a life takes, so the timer adds none to the number just
    // written.
    user().setLifeChangedTime(kStart - kMinute);
    user().decodeBoostersServer(json::parse(R"([{"id": 1, "amount": 2}])"));
    user().decodeExperimentServer(
        json::parse(R"([{"id": 0, "levels": [{"id": 0, "highscore": 900, "stars": 3}, {"id": 1}]}])"));
    // The position is derived from the level progress, so it can be worked out only after the
    // experiments are decoded.
    user().updateCurrentLevel();
    user().updateUserParams();
  }
};

TEST_F(UserServerTest, SyncUserReportsTheEndEvenOnFailure) {
  countEvents();
  // The failure runs first and the success last, which leaves fullSyncDone true for the final part
  // of the test.
  for (bool isError : {true, false}) {
    SCOPED_TRACE(isError);
    events.clear();
    user().syncUser();
    // The flag drops as soon as the synchronisation starts and returns when the held callback is
    // run by endFullSync, with or without an error.
    EXPECT_FALSE(user().synced());
    EXPECT_EQ(sync.calls.back(), "full+callback");
    sync.endFullSync(isError);
    EXPECT_TRUE(user().synced());
    EXPECT_EQ(user().fullSyncDone(), !isError);
    EXPECT_EQ(events[User::EVENT_SYNCED], 1);
  }
  // Saves with synchronisation send a partial one now, and leave the flags alone.
  sync.calls.clear();
  user().saveProfile(true);
  EXPECT_EQ(sync.calls, std::vector<std::string>{"partial"});
  // Without an id the same save asks for a full synchronisation instead of a partial one. It
  // carries no callback, so synced stays true and no further event is raised.
  user().clearId();
  user().saveProfile(true);
  EXPECT_EQ(sync.calls.back(), "full");
  EXPECT_TRUE(user().synced());
  EXPECT_EQ(events[User::EVENT_SYNCED], 1);
  // Without a server link the synchronisation ends at once in an error.
  RecordLinks::setSync(nullptr);
  // fullSyncDone was true after the successful round, so its fall to false proves that the missing
  // link counts as an error.
  user().syncUser();
  EXPECT_TRUE(user().synced());
  EXPECT_FALSE(user().fullSyncDone());
}

TEST_F(UserServerTest, NoDailyGiftBeforeTheServerHasSpoken) {
  // 30 hours would make a gift due after a synchronisation. Here no server time has arrived, so
  // the answer is no and nothing is sent.
  user().setLastServerLogin(kStart - 30 * kHour);
  EXPECT_FALSE(user().checkDailyBoosterWon());
  EXPECT_TRUE(sync.calls.empty());
}

TEST_F(UserServerTest, WithoutACycleInstantACycleStartsAtTheLastServerTime) {
  synced();
  // Taken before the clock is shifted. An hour later the last received time and the calculated
  // current time differ, and the assertions can tell which of them became the cycle instant.
  const int64_t serverTime = *User::serverTime();
  platform::Clock::shiftWall(kHour);  // the last server time lies an hour back now
  EXPECT_TRUE(user().checkDailyBoosterWon());
  EXPECT_EQ(user().dailyGiftCycle(), 0);
  EXPECT_EQ(user().lastServerLogin(), serverTime);
  EXPECT_EQ(sync.calls, std::vector<std::string>{fmt::format("daily 0 {}", serverTime)});
  // With no server time ever received, the phone's clock.
  User::resetServerTime();
  // The first check has stored an instant, so it must be removed again to reach the same branch
  // without a server time.
  user().setLastServerLogin(std::nullopt);
  EXPECT_TRUE(user().checkDailyBoosterWon());
  EXPECT_EQ(user().lastServerLogin(), platform::Clock::wallMillis());
}

TEST_F(UserServerTest, WhetherAGiftIsDueByTheTimeSinceTheCycleInstant) {
  struct Row {
    int64_t elapsed;
    bool due;
    bool newCycle;
  };
  // The ranges are half open: below one day nothing is due, from one day up to but not including
  // two the running cycle goes on, and from two days a new cycle starts. At 47 hours 59 minutes
  // the cycle would continue; at 48 it restarts.
  const Row rows[] = {
      {0, false, false},         {23 * kHour, false, false},  {kDay - 1, false, false}, {kDay, true, false},
      {30 * kHour, true, false}, {2 * kDay - 1, true, false}, {2 * kDay, true, true},   {50 * kHour, true, true},
      {30 * kDay, true, true},   {-5 * kHour, false, false},  // the clock moved back
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.elapsed / kMinute);
    synced();
    // A day other than 0 makes a restart visible, as the cycle then falls from 3 to 0.
    user().setDailyGiftCycle(3);
    // The rows one millisecond short of a boundary hold only while the clock stands still between
    // this line and the check.
    const int64_t instant = serverNow() - r.elapsed;
    user().setLastServerLogin(instant);
    EXPECT_EQ(user().checkDailyBoosterWon(), r.due);
    if (r.newCycle) {
      EXPECT_EQ(user().dailyGiftCycle(), 0);
      EXPECT_EQ(user().lastServerLogin(), *User::serverTime());
      EXPECT_EQ(sync.calls.size(), 1u);
    } else {
      // A gift that is due within the cycle changes nothing yet: the check just answers, and
      // saveNextDailyGiftState moves the cycle on.
      EXPECT_EQ(user().dailyGiftCycle(), 3);
      EXPECT_EQ(user().lastServerLogin(), instant);
      EXPECT_TRUE(sync.calls.empty());
    }
  }
}

TEST_F(UserServerTest, TheNextDayMovesTheInstantByADayAndWrapsAfterFive) {
  synced();
  struct Row {
    int day;
    int next;
    int64_t moved;
  };
  // Day 0 starts the cycle, so its instant stays. From day 3 the state becomes day 4 at kStart
  // plus 24 hours. Day 5 goes back to 1, not to 0, and still moves by a day.
  const Row rows[] = {{0, 1, 0}, {1, 2, kDay}, {3, 4, kDay}, {4, 5, kDay}, {5, 1, kDay}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.day);
    sync.calls.clear();
    sync.dailyCallbacks.clear();
    user().setDailyGiftCycle(r.day);
    user().setLastServerLogin(kStart);
    int called = 0;
    user().saveNextDailyGiftState([&] { ++called; });
    EXPECT_EQ(user().dailyGiftCycle(), r.next);
    EXPECT_EQ(user().lastServerLogin(), kStart + r.moved);
    EXPECT_EQ(sync.calls, std::vector<std::string>{fmt::format("daily {} {}", r.next, kStart + r.moved)});
    ASSERT_EQ(sync.dailyCallbacks.size(), 1u);
    // The caller's callback is run when the server call ends. A count of 1 after this line also
    // rules out that it was run once before.
    sync.dailyCallbacks[0]();
    EXPECT_EQ(called, 1);
  }
  EXPECT_EQ(User::getCheeseBonus(4), 4);
  // Nothing of the cycle is saved locally.
  EXPECT_FALSE(saved());
}

TEST_F(UserServerTest, OneCycleOverConsecutiveDays) {
  synced();
  std::vector<int> days;
  for (int visit = 0; visit < 7; ++visit) {
    // The first visit has no cycle instant, so the check starts a cycle and the state moves to day
    // 1 with its instant unchanged.
    if (user().checkDailyBoosterWon() || user().dailyGiftCycle() == 0) {
      user().saveNextDailyGiftState();
      days.push_back(user().dailyGiftCycle());
    }
    // Nothing more the same day.
    EXPECT_FALSE(user().checkDailyBoosterWon());
    // Visits lie 25 hours apart while the instant moves by 24, so the surplus grows by an hour a
    // visit. The last visit finds 30 hours elapsed, still under the 48 that would restart the
    // cycle.
    platform::Clock::shiftWall(kDay + kHour);
  }
  EXPECT_EQ(days, (std::vector<int>{1, 2, 3, 4, 5, 1, 2}));
}

TEST_F(UserServerTest, UpgradesTravelAsIds) {
  giveCheese(5000);
  ASSERT_TRUE(user().getHamsterByType(1)->buy());
  ASSERT_TRUE(user().getUpgrade(1, 0, 0)->buy());
  ASSERT_TRUE(user().getUpgrade(1, 1, 0)->buy());
  ASSERT_TRUE(user().getUpgrade(0, 0, 0)->buy());
  ASSERT_TRUE(user().buyLifeUpgrade(registry->getLifeUpgradeType(0)));
  ASSERT_TRUE(user().buyLifeUpgrade(registry->getLifeUpgradeType(1)));
  // Hamster n is n × 100, and an upgrade adds ten times its branch plus its level, both counted
  // from 1: hamster 1, branch 1, level 0 gives 100 + 20 + 1 = 121. Life upgrades start at 1000.
  // The ids come out ascending, not in the order of purchase.
  EXPECT_EQ(user().encodeUpgradesServer(), (std::vector<int>{0, 11, 100, 111, 121, 1000, 1001}));

  user().clear();
  EXPECT_EQ(user().encodeUpgradesServer(), (std::vector<int>{0, 1000, 1001}));
  // 1003 is accepted although 1002 is missing, an order that buyLifeUpgrade would refuse, and its
  // repetition counts once. 105, 9999, 5 and the text match no upgrade and are skipped without
  // stopping the rest.
  user().decodeUpgradesServer(json::parse(R"([100, 111, 1003, 105, "x", 1003, 9999, 5])"));
  user().decodeUpgradesServer(json());
  EXPECT_TRUE(user().getHamsterByType(1)->isBought());
  EXPECT_TRUE(user().getUpgrade(1, 0, 0)->isBought());
  // Decoding an upgrade also unlocks the one that depends on it, without buying it.
  EXPECT_TRUE(user().getUpgrade(1, 0, 1)->isUnlocked());
  EXPECT_FALSE(user().getUpgrade(1, 0, 1)->isBought());
  EXPECT_EQ(user().encodeUpgradesServer(), (std::vector<int>{0, 100, 111, 1000, 1001, 1003}));
  // 5 lives plus one each for 1000, 1001 and 1003.
  EXPECT_EQ(user().maxLives(), 8);
}

TEST_F(UserServerTest, BoostersTravelAsIdAndAmount) {
  // The gift is tied to experiment 1, level 2, and travels under one combined id, 40022.
  const int gift = MessageItemTypes::encodeBoosterLevelId(100, 1, 2);
  user().addBooster(booster(3), 2);
  user().addBooster(booster(1), 1);
  user().addBoosterLevel(gift, 2);
  const auto encoded = user().encodeBoostersServer();
  // Kind 3 was added before kind 1, yet the output is sorted by id, with the level gift after the
  // plain kinds. Comparing the text also fixes the order of the keys.
  EXPECT_EQ(encoded.dump(), R"([{"id":1,"amount":1},{"id":3,"amount":2},{"id":40022,"amount":2}])");

  // Kind 99, the entry without an id and the text are skipped. 40403 is a gift for experiment 0,
  // level 3, and joins the earlier one.
  user().decodeBoostersServer(json::parse(
      R"([{"id": 2, "amount": 5}, {"id": 3, "amount": 0}, {"id": 99, "amount": 1}, {"id": 40403, "amount": 1},
          {"amount": 4}, "x"])"));
  user().decodeBoostersServer(json());
  // The lists are not emptied first; a count of 0 from the server stays.
  EXPECT_EQ(user().boosters(), (std::map<int, int>{{1, 1}, {2, 5}, {3, 0}}));
  EXPECT_EQ(user().boostersForLevels().size(), 2u);
  EXPECT_EQ(user().getLevelProgress(0, 3)->levelBoosters().size(), 1u);
}

TEST_F(UserServerTest, ExperimentCardsStopAtTheFirstClosedExperiment) {
  user().experimentProgress()[2]->setUnlocked(true);
  // Experiment 2 is open, but the list ends before the closed experiment 1 and never reaches it.
  // Once 1 is open, all three are sent.
  EXPECT_EQ(user().encodeExperimentServer().size(), 1u);  // experiment 1 is closed
  user().experimentProgress()[1]->unlock();
  json cards = user().encodeExperimentServer();
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[0]["id"], 0);
  EXPECT_EQ(cards[1]["id"], 1);

  user().clear();
  const json fromServer = json::parse(R"([
    {"id": 1, "peanuts_used_to_unlock": 15, "levels": [{"id": 0, "stars": 2, "peanuts_earned": 4, "highscore": 150}]},
    {"id": 9, "levels": []}, {"levels": []}, 4])");
  // The result tells whether anything changed. Cards are matched by their id, so one for
  // experiment 1 alone is enough; the unknown id 9, the card without an id and the bare number are
  // skipped.
  EXPECT_TRUE(user().decodeExperimentServer(fromServer));
  EXPECT_TRUE(user().experimentProgress()[1]->unlocked());
  EXPECT_EQ(user().experimentProgress()[1]->cheeseUsedToUnlock(), 15);
  EXPECT_EQ(user().getLevelProgress(1, 0)->scores(), 150);
  // The same cards again change nothing.
  EXPECT_FALSE(user().decodeExperimentServer(fromServer));
  EXPECT_FALSE(user().decodeExperimentServer(json()));
}

TEST_F(UserServerTest, ClearKeepsTheEconomyAndForgetsProgressBoostersAndPurchases) {
  const int gift = MessageItemTypes::encodeBoosterLevelId(100, 1, 2);
  // What follows gives the fields values unlike those of a fresh record, so that a kept value
  // cannot be mistaken for a reset one.
  giveCheese(1000);
  ASSERT_TRUE(user().getHamsterByType(1)->buy());
  ASSERT_TRUE(user().getUpgrade(0, 0, 0)->buy());
  ASSERT_TRUE(user().buyLifeUpgrade(registry->getLifeUpgradeType(0)));
  user().getLevelProgress(0, 0)->setScores(800);
  user().experimentProgress()[1]->unlock();
  user().addTicketToExperiment(1, json("f"));
  // The last argument selects the booster. The selection survives the clear even though the stock
  // of 3 does not.
  user().addBooster(booster(2), 3, true);
  user().addBoosterLevel(gift, 2);
  // The life upgrade had filled the lives to 6, so this leaves 5 and a running timer whose
  // reference must survive.
  user().removeLife();
  user().addFriend(std::make_shared<Friend>("f"));
  user().setRated(true);
  user().setDailyGiftCycle(4);
  user().setLastServerLogin(kStart - kHour);
  user().setFullSyncDone(true);
  const int cheese = user().cheeseAmount();
  const int64_t reference = user().lifeChangedTime();

  user().clear();
  // Gone.
  EXPECT_FALSE(user().experimentProgress()[1]->unlocked());
  EXPECT_TRUE(user().experimentProgress()[1]->tickets().empty());
  EXPECT_EQ(user().getLevelProgress(0, 0)->scores(), 0);
  EXPECT_TRUE(user().boosters().empty());
  EXPECT_TRUE(user().boostersForLevels().empty());
  // A gift is held in two places, the user's own list and the progress of its level, and both have
  // to be emptied.
  EXPECT_TRUE(user().getLevelProgress(1, 2)->levelBoosters().empty());
  EXPECT_FALSE(user().getHamsterByType(1)->isBought());
  EXPECT_FALSE(user().getHamsterByType(1)->isUnlocked());
  EXPECT_TRUE(user().getHamsterByType(0)->isBought());
  EXPECT_FALSE(user().getUpgrade(0, 0, 0)->isBought());
  // Progress goes back to a fresh start and not to nothing: hamster 0 stays bought, its first
  // upgrade is open for purchase and the one after it is locked.
  EXPECT_TRUE(user().getUpgrade(0, 0, 0)->isUnlocked());
  EXPECT_FALSE(user().getUpgrade(0, 0, 1)->isUnlocked());
  // Kept.
  EXPECT_TRUE(user().experimentProgress()[0]->unlocked());
  EXPECT_EQ(user().cheeseAmount(), cheese);
  EXPECT_EQ(user().storedLives(), 5);
  EXPECT_EQ(user().lifeChangedTime(), reference);
  EXPECT_EQ(user().maxLives(), 6);
  EXPECT_TRUE(user().isBoosterSelected(booster(2)));
  EXPECT_EQ(user().friends().size(), 1u);
  EXPECT_TRUE(user().rated());
  EXPECT_TRUE(user().fullSyncDone());
  EXPECT_EQ(user().dailyGiftCycle(), 4);
  EXPECT_EQ(user().lastServerLogin(), kStart - kHour);

  // The server's entry for the gift is then there once.
  user().decodeBoostersServer(json::parse(R"([{"id": 40022, "amount": 1}])"));
  // Had the level kept its old gift of 2, the decoded one would stand beside it and the level
  // would offer both.
  ASSERT_EQ(user().getLevelProgress(1, 2)->levelBoosters().size(), 1u);
  EXPECT_EQ(user().getLevelProgress(1, 2)->levelBoosters()[0]->amount, 1);
}

TEST_F(UserServerTest, AServerRecordAppliedInOrderKeepsLivesAboveTheOldMaximum) {
  // Starting from 2 lives shows that the 8 afterwards come from the server record and not from an
  // earlier filling.
  user().setLives(2);
  applyServerRecord(true);
  EXPECT_EQ(user().maxLives(), 8);
  EXPECT_EQ(user().lives(), 8);
  // 10 earned plus 50 purchased minus 4 spent.
  EXPECT_EQ(user().cheeseAmount(), 56);
  EXPECT_EQ(user().getBoosterAmount(booster(1)), 2);
  EXPECT_TRUE(user().getHamsterByType(1)->isBought());
  EXPECT_TRUE(user().getHamsterByType(1)->isUnlocked());
  EXPECT_EQ(user().currentLevelNumber(), 1);
}

TEST_F(UserServerTest, LivesWrittenBeforeTheUpgradesAreCutAtTheOldMaximum) {
  applyServerRecord(false);
  EXPECT_EQ(user().maxLives(), 8);
  // The maximum still rises to 8, but the lives were cut to 5 before it did.
  EXPECT_EQ(user().lives(), 5);
}

}  // namespace
