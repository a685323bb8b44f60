// Lives under an injected clock: the refill by time, the time to the next life, taking and
// giving back a life, the server-time correction and a clock moved back.
#include <gtest/gtest.h>

#include "../RecordFixture.h"

using namespace pelloria;
using pelloria::testing::RecordFixture;

namespace {

class UserLivesTest : public RecordFixture {
 protected:
  static constexpr int64_t kLife = 30 * kMinute;

  // Lives stored as `lives`, the timer's reference `ago` before now, logs and saves forgotten.
  void start(int lives, int64_t ago) {
    user().setLives(lives);
    user().setLifeChangedTime(platform::Clock::wallMillis() - ago);
    logs.entries.clear();
    sync.calls.clear();
    forgetSave();
  }
};

TEST_F(UserLivesTest, RefillByTimeAddsWholePeriodsAndCarriesThePartRun) {
  struct Row {
    int lives;
    int64_t ago;
    int livesAfter;
    int64_t referenceMoved;  // how far the reference instant moved forward
    int64_t nextLife;        // then nextLifeTime
    bool logged;
  };
  const Row rows[] = {
      {2, 95 * kMinute, 5, 90 * kMinute, 0, true},             // 3 lives due, cut at the maximum
      {4, 65 * kMinute, 5, 30 * kMinute, 0, true},             // 1 life short of full
      {3, 10 * kMinute, 3, 0, 20 * kMinute, false},            // partial progress only
      {1, 65 * kMinute, 3, 60 * kMinute, 25 * kMinute, true},  // two lives, 5 minutes into the third
      {0, 30 * kMinute, 1, 30 * kMinute, 30 * kMinute, true},  // exactly one period
      {3, 30 * kMinute - 1, 3, 0, 1, false},                   // one millisecond short
      {5, 10 * kHour, 5, 0, 0, false},                         // full lives never refill
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.lives << " lives, " << r.ago / kMinute << " min");
    start(r.lives, r.ago);
    const int64_t reference = user().lifeChangedTime();
    EXPECT_EQ(user().lives(), r.livesAfter);
    EXPECT_EQ(user().lifeChangedTime() - reference, r.referenceMoved);
    EXPECT_EQ(user().nextLifeTime(), r.nextLife);
    if (r.logged) {
      ASSERT_EQ(logs.entries.size(), 1u);
      EXPECT_EQ(logs.entries[0],
                fmt::format("lives livesRefilledByTimer {} {}", r.livesAfter - r.lives, user().lifeChangedTime()));
      // Saved locally, without a synchronisation.
      EXPECT_TRUE(saved());
      EXPECT_EQ(storedProfile()["lives"], r.livesAfter);
      EXPECT_TRUE(sync.calls.empty());
    } else {
      EXPECT_TRUE(logs.entries.empty());
      EXPECT_FALSE(saved());
    }
  }
}

TEST_F(UserLivesTest, NextLifeTimeRefillsWhenAPeriodHasRun) {
  start(3, 40 * kMinute);
  // Reading the time to the next life applies the refill first, without reading lives.
  EXPECT_EQ(user().nextLifeTime(), 20 * kMinute);
  EXPECT_EQ(user().storedLives(), 4);
  // The next period ends: the lives are full and there is nothing to wait for.
  platform::Clock::shiftWall(20 * kMinute);
  EXPECT_EQ(user().nextLifeTime(), 0);
  EXPECT_EQ(user().storedLives(), 5);
}

TEST_F(UserLivesTest, TakingALifeFromFullRestartsTheTimerElseKeepsIt) {
  countEvents();
  // From full: the reference is now, so the next life is a whole period away.
  user().setLifeChangedTime(kStart - 5 * kHour);
  sync.calls.clear();
  user().removeLife();
  EXPECT_EQ(user().storedLives(), 4);
  EXPECT_EQ(user().lifeChangedTime(), platform::Clock::wallMillis());
  EXPECT_EQ(user().nextLifeTime(), kLife);
  EXPECT_EQ(logs.entries, std::vector<std::string>{"lives lifeLost"});
  EXPECT_EQ(sync.calls, std::vector<std::string>{"full"});  // save and sync (no full one has succeeded)
  EXPECT_EQ(storedProfile()["lives"], 4);

  // From 3 of 5, ten minutes into a period: the period keeps running.
  start(3, 10 * kMinute);
  const int64_t reference = user().lifeChangedTime();
  user().removeLife();
  EXPECT_EQ(user().storedLives(), 2);
  EXPECT_EQ(user().lifeChangedTime(), reference);
  EXPECT_EQ(user().nextLifeTime(), 20 * kMinute);

  // At 0 lives: no event, no log, no save.
  start(0, 0);
  events.clear();
  user().removeLife();
  EXPECT_EQ(user().storedLives(), 0);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(logs.entries.empty());
  EXPECT_FALSE(saved());
  EXPECT_TRUE(sync.calls.empty());
}

TEST_F(UserLivesTest, GivingALifeBackKeepsTheTimerAndDoesNothingAtFull) {
  start(3, 10 * kMinute);
  const int64_t reference = user().lifeChangedTime();
  user().setFullSyncDone(true);
  user().addLife();
  EXPECT_EQ(user().storedLives(), 4);
  EXPECT_EQ(user().lifeChangedTime(), reference);
  EXPECT_EQ(logs.entries, std::vector<std::string>{"lives lifeReturned"});
  EXPECT_EQ(sync.calls, std::vector<std::string>{"partial"});

  start(5, 0);
  user().addLife();
  EXPECT_EQ(user().storedLives(), 5);
  EXPECT_TRUE(logs.entries.empty());
  EXPECT_FALSE(saved());
}

TEST_F(UserLivesTest, TheTimerRunsOnTheServerCorrectedClock) {
  // The phone runs 20 minutes behind the server.
  User::setServerTime(platform::Clock::wallMillis() + 20 * kMinute);
  EXPECT_EQ(User::serverTimeDifferenceMillis(), -20 * kMinute);
  EXPECT_EQ(User::calcCurrentServerTime(), platform::Clock::wallMillis() + 20 * kMinute);
  // 15 minutes ago on the phone's clock is 35 on the server's: one life is due.
  start(3, 15 * kMinute);
  EXPECT_EQ(user().lives(), 4);
  EXPECT_EQ(user().nextLifeTime(), 25 * kMinute);
  // Taking a life from full sets the reference to the corrected now.
  start(5, 0);
  user().removeLife();
  EXPECT_EQ(user().lifeChangedTime(), platform::Clock::wallMillis() + 20 * kMinute);
  // The correction holds as the phone's clock runs on.
  platform::Clock::shiftWall(kHour);
  EXPECT_EQ(User::calcCurrentServerTime(), platform::Clock::wallMillis() + 20 * kMinute);
}

TEST_F(UserLivesTest, AClockMovedBackRefillsNothingAndTheWaitExceedsAPeriod) {
  start(2, 10 * kMinute);
  User::setServerTime(platform::Clock::wallMillis());
  // The phone's clock is set back an hour after the server's reply.
  platform::Clock::shiftWall(-kHour);
  EXPECT_EQ(user().lives(), 2);
  EXPECT_TRUE(logs.entries.empty());
  EXPECT_EQ(user().nextLifeTime(), kLife + 50 * kMinute);
  EXPECT_GT(user().nextLifeTime(), kLife);
}

TEST_F(UserLivesTest, TheSetterCutsAtTheMaximumAndAnnouncesOnlyChanges) {
  countEvents();
  user().setLives(7);
  EXPECT_EQ(user().storedLives(), 5);
  EXPECT_EQ(events[User::EVENT_LIVES_CHANGED], 0);
  user().setLives(-2);  // no lower bound: only stores and the server go there
  EXPECT_EQ(user().storedLives(), -2);
  EXPECT_EQ(events[User::EVENT_LIVES_CHANGED], 1);
  EXPECT_FALSE(saved());
}

}  // namespace
