// The change logs: the event each operation appends (reached through the player record's own
// operations), the store written right after the record and read back after a restart, a kill
// between the two writes, and dropping exactly the events a synchronisation carried.
#include <gtest/gtest.h>

#include "../../data/RecordFixture.h"
#include "network/logs/ServerLogsManager.h"
#include "platform/store/LocalStore.h"
#include "tarnquill/utils/DateUtils.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::testing::RecordFixture;

namespace {

// Links the logs to the player's record, so that the record's own operations append the events.
// The tests compare the events in memory, read through events(), with those in the store, read
// through logsOnDisk().
class ServerLogsManagerTest : public RecordFixture {
 protected:
  void SetUp() override {
    RecordFixture::SetUp();
    ServerLogsManager::linkToRecord();
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the logs go while the record they are linked to is
    // still there.
    ServerLogsManager::reset();
    RecordFixture::TearDown();
  }
  // Every event as "Log item item_delta peanuts_delta reason description", in log order.
  std::vector<std::string> events() {
    std::vector<std::string> out;
    for (const auto& log : ServerLogsManager::instance().encodedLogs()) {
      // The typed get calls throw when a field is missing or has another type, so an incomplete
      // event fails the test instead of being printed.
      for (const auto& e : log["events"]) {
        out.push_back(fmt::format("{} {} {} {} {} {}", log["name"].get<std::string>(), e["item"].get<int>(),
                                  e["item_delta"].get<int>(), e["peanuts_delta"].get<int>(),
                                  e["reason"].get<std::string>(), e["description"].get<std::string>()));
      }
    }
    return out;
  }
  // Text that does not parse, or an object without "logs", reads as null, so a comparison fails
  // with a message instead of an exception.
  json logsOnDisk() {
    const std::string text = pelloria::test::TempDir::read(dir / "serverLogs.json");
    auto parsed = json::parse(text, nullptr, false);
    return parsed.is_discarded() ? json() : parsed.value("logs", json());
  }
  const BoosterType* kind(int id) { return registry->getBoosterType(id); }
};

TEST_F(ServerLogsManagerTest, EachChangeOfTheRecordAppendsItsEvent) {
  struct Row {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> appended;
  };
  // The rows run in order on one record that is not reset between them; the booster used, for
  // example, follows the row that bought some. An event's item_delta counts what changed and its
  // peanuts_delta what that cost or paid, negative for a payment.
  const std::vector<Row> rows = {
      {"a won level pays 4", [&] { user().addCheeseEarned(4); }, {"Attempts 1 4 4 Misc Level won"}},
      {"a won level pays nothing", [&] { user().addCheeseEarned(0); }, {}},
      {"a life taken", [&] { user().removeLife(); }, {"Lives 1 -1 0 Misc Level Lost"}},
      {"a life given back", [&] { user().addLife(); }, {"Lives 1 1 0 Misc Level Won (returned)"}},
      {"three missing lives refilled at 3 each",
       [&] {
         // setLives logs nothing itself, so the one event is the refill: from 2 to 5 is 3 lives,
         // at 3 each a cheese change of -9.
         user().setLives(2);
         user().refillLives();
       },
       {"Lives 1 3 -9 Purchased Lives Bought"}},
      {"a life upgrade",
       [&] { user().buyLifeUpgrade(registry->getLifeUpgradeType(0)); },
       {"Lives 1 1 0 Purchased Lives Bought", "Upgrades 1000 1 -99 Purchased Max life (upgrade) Bought"}},
      {"a booster into the stock",
       [&] { user().buyBooster(kind(1), true); },
       {"Boosters 1 1 -29 Purchased Booster Bought"}},
      {"a booster used", [&] { user().removeBooster(kind(1)); }, {"Boosters 1 -1 0 Misc Booster used"}},
      {"a last-chance booster paid and used at once",
       [&] { user().buyBooster(kind(100), false, 1); },
       {fmt::format("Attempts 1 -{0} -{0} Misc Booster bought and used", kind(100)->cost())}},
      {"a hamster",
       [&] { user().buyUpgrade(*user().getUpgradeById(100)); },
       {fmt::format("Upgrades 100 1 -{} Purchased Upgrade Bought", user().getUpgradeById(100)->upgradeType()->cost())}},
      {"a friend's life",
       [&] { ServerLogsManager::instance().livesLog().lifeGifted(); },
       {"Lives 1 1 0 Message Life gifted"}},
      {"a friend's booster for a level",
       [&] { ServerLogsManager::instance().boostersLog().boosterGifted(2021); },
       {"Boosters 2021 1 0 Message Booster gifted"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    giveCheese(100000);
    // Emptied after the cheese is given and before the act, so the events compared are the act's
    // alone.
    ServerLogsManager::instance().clear();
    row.act();
    EXPECT_EQ(events(), row.appended);
    // Written with the record's save that follows the change.
    user().saveProfile();
    EXPECT_EQ(logsOnDisk(), json(ServerLogsManager::instance().encodedLogs()));
  }
}

TEST_F(ServerLogsManagerTest, AKillBetweenTheTwoWritesNeverLeavesLogsAheadOfTheRecord) {
  struct Row {
    const char* name;
    std::function<void()> act;
  };
  const std::vector<Row> rows = {
      {"a life taken", [&] { user().removeLife(); }},
      {"a life given back", [&] { user().addLife(); }},
      {"missing lives bought", [&] { user().refillLives(); }},
      {"a booster bought", [&] { user().buyBooster(kind(1), true); }},
      {"a life upgrade bought", [&] { user().buyLifeUpgrade(user().nextLifeUpgrade()); }},
      {"a won level's cheese",
       [&] {
         // Adding cheese needs the explicit save after it, since the simulated kill strikes only
         // when something is flushed.
         user().addCheeseEarned(3);
         user().saveProfile(true);
       }},
      {"lives refilled by the timer",
       [&] {
         // 31 minutes is just past the 30 a life takes, so reading the lives refills one, logs it
         // and saves, with no other call.
         platform::Clock::shiftWall(31 * kMinute);
         user().lives();
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The first write, the record, dies: nothing changed on disk. The second, the logs, dies:
    // the record holds the change and the logs lag behind it.
    for (int writesFirst : {0, 1}) {
      SCOPED_TRACE(writesFirst);
      giveCheese(1000);
      // Three lives leave room to lose, return or buy some. The change time is read from the clock
      // instead of taken as kStart because the timer row moves the clock on, and a life falling
      // due would add events to other rows.
      user().setLives(3);
      user().setLifeChangedTime(platform::Clock::wallMillis());
      user().saveProfile();
      // Must reach the store as well as memory: the check after the reload finds no events only if
      // the stored logs were empty before the kill.
      ServerLogsManager::instance().clear();
      const json recordBefore = profileOnDisk();
      const json logsBefore = logsOnDisk();

      // The second argument is the number of writes that still succeed: with 0 the record is lost
      // too, with 1 the record is written and the logs are not.
      platform::LocalStore::simulateCrashDuringNextFlush(0, writesFirst);
      row.act();
      platform::LocalStore::simulateCrashDuringNextFlush(std::nullopt);
      // Taken from memory, which holds the change whatever reached the disk; it is what a
      // completed write of the record must equal.
      const json recordAfter = json(user().encodeProfile());
      // Without an event and a changed record, the comparisons below would pass without testing
      // anything.
      ASSERT_FALSE(events().empty());
      ASSERT_NE(recordAfter, recordBefore);

      EXPECT_EQ(profileOnDisk(), writesFirst == 0 ? recordBefore : recordAfter);
      EXPECT_EQ(logsOnDisk(), logsBefore);
      // The next run reads the same.
      ServerLogsManager::reset();
      // Closing the stores makes the next access read the files, as a new run would; linking again
      // prepares the logs for the next pass.
      platform::LocalStore::closeAll();
      ServerLogsManager::linkToRecord();
      EXPECT_TRUE(events().empty());
    }
  }
}

TEST_F(ServerLogsManagerTest, EventsAreDatedNowButATimedRefillByWhenItsLastLifeFellDue) {
  ServerLogsManager::instance().cheeseLog().cheeseEarned(1);
  user().setLives(3);
  // At 30 minutes a life, the two missing lives fell due 35 and 5 minutes before kStart. Reading
  // lives() appends one event for both, dated by the later one.
  user().setLifeChangedTime(kStart - 65 * kMinute);
  EXPECT_EQ(user().lives(), 5);
  const auto logs = ServerLogsManager::instance().encodedLogs();
  EXPECT_EQ(logs[0]["events"][0]["datetime"], tarnquill::to8601(kStart));
  const auto& refill = logs[1]["events"].at(0);
  EXPECT_EQ(refill["item_delta"], 2);
  EXPECT_EQ(refill["reason"], "Timer");
  EXPECT_EQ(refill["datetime"], tarnquill::to8601(kStart - 5 * kMinute));
  EXPECT_EQ(logs[0]["name"], "Attempts");
  EXPECT_EQ(logs[0]["filename"], "attempts.log");
}

TEST_F(ServerLogsManagerTest, TheLogsSurviveARestartAndADamagedStoreGivesWhatCanBeRead) {
  user().addCheeseEarned(5);
  user().removeLife();
  const auto before = ServerLogsManager::instance().encodedLogs();
  ServerLogsManager::reset();
  // With both the logs object and the open stores gone, the events can only come from the file.
  platform::LocalStore::closeAll();
  EXPECT_EQ(json(ServerLogsManager::instance().encodedLogs()), json(before));

  ServerLogsManager::reset();
  // Damage is contained: of the Lives events only the object is kept, Boosters with text for
  // events reads as empty, and an unknown name or an entry that is no object adds no log. The
  // reset above comes first so that the next instance() reads this value.
  platform::LocalStore::getLocal("serverLogs")->set("logs", json::parse(R"([
      {"name": "Lives", "filename": "lives.log", "events": [{"item": 1, "item_delta": -1}, 7, "x"]},
      {"name": "Gold", "events": [{"item": 1}]},
      {"name": "Boosters", "events": "none"},
      "not a log"])"));
  EXPECT_EQ(ServerLogsManager::instance().livesLog().encodedEvents().size(), 1u);
  EXPECT_TRUE(ServerLogsManager::instance().boostersLog().encodedEvents().empty());
  EXPECT_EQ(ServerLogsManager::instance().getLog("Gold"), nullptr);

  ServerLogsManager::reset();
  platform::LocalStore::getLocal("serverLogs")->set("logs", "garbage");
  EXPECT_TRUE(ServerLogsManager::instance().cheeseLog().encodedEvents().empty());
}

TEST_F(ServerLogsManagerTest, DroppingWhatASynchronisationCarriedKeepsLaterEvents) {
  ServerLogsManager& logs = ServerLogsManager::instance();
  logs.cheeseLog().cheeseEarned(1);
  logs.livesLog().lifeLost();
  // The mark covers the first cheese event and the lost life. The cheese event of 2 comes after
  // it, so it alone survives clearUpTo.
  const auto sent = logs.mark();
  logs.cheeseLog().cheeseEarned(2);
  logs.clearUpTo(sent);
  EXPECT_EQ(events(), std::vector<std::string>{"Attempts 1 2 2 Misc Level won"});
  // Emptied meanwhile (another account's profile) and refilled: the new events are not the sent ones.
  const auto again = logs.mark();
  logs.clear();
  logs.livesLog().lifeReturned();
  logs.clearUpTo(again);
  EXPECT_EQ(events(), std::vector<std::string>{"Lives 1 1 0 Misc Level Won (returned)"});
  // No saveProfile runs in this test, so the store must be brought up to date by the log
  // operations themselves.
  EXPECT_EQ(logsOnDisk(), json(logs.encodedLogs()));
}

}  // namespace
