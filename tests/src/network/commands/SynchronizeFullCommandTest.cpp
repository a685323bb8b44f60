// The full and partial synchronisations against the loopback game server: adopting the
// server's record, emptying only the log events that were sent, the partial one through the
// record's own saves, every kind of fault reply (and every reply that is no record) leaving the
// saved record and the logs alone, a balance that cannot go below 0, and a record changed
// while a full synchronisation was in flight.
#include <gtest/gtest.h>

#include "../NetworkFixture.h"
#include "data/tutorial/Tutorial.h"
#include "data/tutorial/TutorialManager.h"
#include "network/commands/SynchronizePartialCommand.h"
#include "network/entities/GameEntity.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::testing::NetworkFixture;

namespace {

constexpr int kGame = 3001;

class SynchronizeTest : public NetworkFixture {
 protected:
  // The record is made ready offline first: its own saves must not reach the server yet.
  void SetUp() override {
    startNetworkInSetUp = false;
    NetworkFixture::SetUp();
    ServerLogsManager::linkToRecord();
  }
  // Online, with the server knowing this game.
  void connect() {
    startNetwork(server.servicesUrl());
    knownGame();
  }
  // A record the server holds for the game: odd types and out-of-range values included.
  json serverRecord() {
    return json{
        {"earned_peanuts", "120"},
        {"purchased_peanuts", 30.7},
        {"spent_peanuts", -5},
        {"lives", 8},
        {"lives_last_datetime", wire(kStart - 10 * kMinute)},
        {"updates_purchased", json::parse(R"([100, 111, "1001", 1002, 4711, "junk"])")},
        {"available_boosters",
         json::parse(R"([{"id": 1, "amount": 2}, {"id": 2, "amount": -4}, {"id": 99, "amount": 1}, {"id": "x"}])")},
        {"achievements_obtained", json::parse(R"([5, "10"])")},
        {"experiment_cards", json::parse(R"([
           {"id": 0, "levels": [
              {"id": 0, "stars": 7, "highscore": "900", "peanuts_earned": 3, "key_ids_collected": [21, "22"]},
              {"id": 1, "stars": 1, "highscore": 700}, {"id": 99, "stars": 3}]},
           {"id": "1", "peanuts_used_to_unlock": 12, "levels": [{"id": 0, "stars": 2, "highscore": 950}]},
           {"id": 42, "levels": []}, "not a card"])")},
        {"highest_level", "not read"},
        {"anything_else", {{"kept", true}}},
    };
  }
  // The least a reply must carry to be the server's record.
  static json minimalRecord() {
    return json{{"earned_peanuts", 0},
                {"spent_peanuts", 0},
                {"purchased_peanuts", 0},
                {"lives", 2},
                {"experiment_cards", json::array()}};
  }
  void knownGame() {
    network->setGameId(kGame);
    network->saveSharedData();
  }
  // Ends the record's own full synchronisation and tells how often it reported the end.
  int syncAndCountEnds(const std::function<void()>& whileInFlight = nullptr) {
    int ends = 0;
    user().addEventListener(User::EVENT_SYNCED, tarnquill::ListenerId{this, "ends"},
                            [&](const tarnquill::EventArgs&) { ++ends; });
    user().syncUser();
    if (whileInFlight) whileInFlight();
    EXPECT_TRUE(pumpIdle());
    user().removeEventListener(User::EVENT_SYNCED, tarnquill::ListenerId{this, "ends"});
    return ends;
  }
  const BoosterType* kind(int id) { return registry->getBoosterType(id); }
};

TEST_F(SynchronizeTest, AFullSynchronisationAdoptsTheServersRecordAndDropsOnlyTheEventsItSent) {
  server.setRecord(kGame, serverRecord());
  giveCheese(300);
  ASSERT_TRUE(user().buyLifeUpgrade(registry->getLifeUpgradeType(0)));  // two log events
  ASSERT_TRUE(user().buyBooster(kind(3), true));                        // gone after the sync
  user().setBoosterSelected(kind(1), true, false);                      // not in the server form
  user().setRated(true);
  connect();
  sync.calls.clear();

  const int ends = syncAndCountEnds([&] { ServerLogsManager::instance().livesLog().lifeGifted(1); });
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(user().synced());
  EXPECT_TRUE(user().fullSyncDone());

  // What was sent: the record and the logs as they stood when the body was built.
  const json sent = bodiesOf("full_synchronization").at(0);
  EXPECT_EQ(sent["game"]["id"], kGame);
  EXPECT_EQ(sent["game"]["updates_purchased"], json::parse("[0, 1000]"));  // Vozuv, the life upgrade
  std::map<std::string, size_t> sentEvents;
  for (const auto& log : sent["logs"]) sentEvents[log["name"]] = log["events"].size();
  EXPECT_EQ(sentEvents,
            (std::map<std::string, size_t>{{"Attempts", 0}, {"Boosters", 1}, {"Lives", 1}, {"Upgrades", 1}}));

  // Adopted, coerced and clamped; what the server form does not carry is kept.
  EXPECT_EQ(user().cheeseEarned(), 120);
  EXPECT_EQ(user().cheesePurchased(), 30);
  EXPECT_EQ(user().cheeseSpent(), 0);
  EXPECT_EQ(user().lifeUpgrades().size(), 3u);  // 1000 kept although the server lacks it
  EXPECT_EQ(user().maxLives(), 8);
  EXPECT_EQ(user().storedLives(), 8);  // upgrades came before the lives
  EXPECT_EQ(user().lifeChangedTime(), kStart - 10 * kMinute);
  EXPECT_TRUE(user().getHamsterByType(1)->isBought());
  EXPECT_TRUE(user().getUpgradeById(111)->isBought());
  EXPECT_EQ(user().getBoosterAmount(kind(1)), 2);
  EXPECT_EQ(user().getBoosterAmount(kind(2)), 0);
  EXPECT_EQ(user().getBoosterAmount(kind(3)), 0);
  EXPECT_TRUE(user().isBoosterSelected(kind(1)));
  EXPECT_TRUE(user().rated());
  EXPECT_EQ(trophies.won, (std::set<int>{5, 10}));
  const LevelProgress* first = user().getLevelProgress(0, 0);
  EXPECT_EQ(first->maxStars(), 3);
  EXPECT_EQ(first->scores(), 900);
  EXPECT_EQ(first->cheese(), 3);
  EXPECT_EQ(first->keysAmount(), 2);
  EXPECT_TRUE(user().getExperimentProgress(1)->unlocked());
  EXPECT_EQ(user().getLevelProgress(1, 0)->maxStars(), 2);
  EXPECT_EQ(tutorials.updates, 1);
  EXPECT_EQ(storedProfile()["cheese"], 120);
  EXPECT_TRUE(sync.calls.empty());  // the test double is out of the way

  // Only the event appended while the request was out is left, also on disk.
  const auto logs = ServerLogsManager::instance().encodedLogs();
  EXPECT_EQ(logEventCount(), 1u);
  EXPECT_EQ(logs[1]["events"].at(0)["description"], "Life gifted");
  const auto onDisk = json::parse(pelloria::test::TempDir::read(dir / "serverLogs.json"));
  EXPECT_EQ(onDisk["logs"], json(logs));
}

// Through the tutorials' own link: the tutorials of levels before the adopted position and of
// bought upgrades are marked shown and seen, at once when the tutorials exist, else when they
// are made; either way they are saved.
TEST_F(SynchronizeTest, AnAdoptedRecordMarksTheTutorialsOfItsPassedLevelsShownAndSeen) {
  TutorialManager::linkToRecord();
  for (bool managerFirst : {true, false}) {
    SCOPED_TRACE(managerFirst ? "tutorials made before the synchronisation" : "tutorials made after it");
    TutorialManager::needUpdateTutorials = false;
    std::unique_ptr<TutorialManager> manager;
    if (managerFirst) manager = std::make_unique<TutorialManager>();
    json levels = json::array();
    for (int level = 0; level < 5; ++level) levels.push_back({{"id", level}, {"stars", 1}, {"highscore", 600}});
    json record = minimalRecord();
    record["experiment_cards"] = {{{"id", 0}, {"levels", levels}}};
    record["updates_purchased"] = {0, 11, 12};
    server.setRecord(kGame, record);
    connect();
    ASSERT_EQ(syncAndCountEnds(), 1);
    ASSERT_TRUE(user().getLevelProgress(0, 4)->isPassed());
    EXPECT_EQ(TutorialManager::needUpdateTutorials, !managerFirst);
    if (!managerFirst) manager = std::make_unique<TutorialManager>();
    EXPECT_FALSE(TutorialManager::needUpdateTutorials);
    // Levels 0-0 to 0-4 (0-4 has two) and the bought aim upgrade's page; 0-5 is where the
    // player stands, not yet met.
    for (int id : {0, 1, 2, 3, 4, 400, 50}) {
      const Tutorial* t = manager->getTutorial(id);
      ASSERT_TRUE(t) << id;
      EXPECT_TRUE(t->active() && t->seen()) << id;
    }
    EXPECT_FALSE(manager->getTutorial(5)->active());
    const json stored = json::parse(pelloria::test::TempDir::read(dir / "userTutorial.json"));
    bool storedFirst = false;
    for (const auto& entry : stored["tutorials"])
      if (entry["id"] == 0) storedFirst = entry["active"] == true && entry["seen"] == true;
    EXPECT_TRUE(storedFirst);
    manager.reset();
    TutorialManager::clear();
    network.reset();
  }
  TutorialManager::needUpdateTutorials = false;
}

TEST_F(SynchronizeTest, AbsentOptionalKeysReadAsNothingAndNoCardsLeaveOnlyTheStart) {
  giveCheese(50);
  ASSERT_TRUE(user().buyBooster(kind(2), true));
  trophies.won = {5};
  connect();
  server.setRecord(kGame, minimalRecord());
  const int64_t lifeTime = user().lifeChangedTime();
  syncAndCountEnds();
  EXPECT_TRUE(user().fullSyncDone());
  EXPECT_EQ(user().cheeseAmount(), 0);
  EXPECT_EQ(user().storedLives(), 2);
  EXPECT_EQ(user().lifeChangedTime(), lifeTime);
  EXPECT_TRUE(user().boosters().empty() || user().getBoosterAmount(kind(2)) == 0);
  EXPECT_TRUE(trophies.won.empty());
  EXPECT_FALSE(user().getLevelProgress(0, 0)->locked());
  EXPECT_TRUE(user().getLevelProgress(0, 1)->locked());
  EXPECT_FALSE(user().getExperimentProgress(1)->unlocked());
}

TEST_F(SynchronizeTest, ASavedChangeAfterAFullSynchronisationSendsAPartialOneWithoutTheLogs) {
  startNetwork(server.servicesUrl());
  syncAndCountEnds();
  ASSERT_TRUE(user().fullSyncDone());
  const json id = network->gameId();
  giveCheese(100);
  ASSERT_TRUE(user().buyBooster(kind(1), true));              // the record's own save with synchronisation
  ServerLogsManager::instance().cheeseLog().cheeseEarned(2);  // after the body: stays
  ASSERT_TRUE(pumpIdle());

  ASSERT_EQ(server.servicesHeard(), (std::vector<std::string>{"full_synchronization", "partial_synchronization"}));
  const json sent = bodiesOf("partial_synchronization").at(0);
  EXPECT_FALSE(sent.contains("logs"));
  EXPECT_FALSE(sent.contains("game"));
  EXPECT_EQ(sent["game_changes"]["id"], id);
  EXPECT_EQ(sent["game_changes"]["available_boosters"], json::parse(R"([{"id": 1, "amount": 3}])"));
  EXPECT_EQ(sent["game_changes"]["purchased_peanuts"], 100);
  // The success emptied the logs of what existed when the body was built.
  EXPECT_EQ(logEventCount(), 1u);
  EXPECT_EQ(ServerLogsManager::instance().encodedLogs()[0]["events"].at(0)["item_delta"], 2);
  EXPECT_EQ(user().getBoosterAmount(kind(1)), 3);
}

TEST_F(SynchronizeTest, AFaultyReplyLeavesTheRecordAndTheLogsAsTheyWere) {
  struct Row {
    const char* name;
    std::optional<Fault> fault;  // none: a stall past the expiry
  };
  const std::vector<Row> rows = {
      {"HTTP 500", Fault::httpError(500)},
      {"HTTP 404", Fault::httpError(404)},
      {"junk", Fault::junk()},
      {"a cut connection", Fault::cut()},
      {"an empty reply", Fault::reply("")},
      {"a list", Fault::reply("[1, 2]")},
      {"success false", Fault::reply(R"({"status": {"success": false}})")},
      {"success false with a null object", Fault::reply(R"({"status": {"success": false, "object": null}})")},
      {"a null object", Fault::reply(R"({"status": {"success": true, "object": null}})")},
      {"a text object", Fault::reply(R"({"status": {"success": true, "object": "done"}})")},
      {"a null status", Fault::reply(R"({"status": null})")},
      {"nested past the limit, success true", Fault::reply(R"({"status": {"success": true, "object": {"id": 5, "x": )" +
                                                           std::string(100, '[') + std::string(100, ']') + "}}}")},
      {"nested past the limit, success false",
       Fault::reply(R"({"status": {"success": false, "object": )" + std::string(100, '{') + "}}")},
      {"a stall", std::nullopt},
  };
  user().addBooster(kind(1), 2);
  someLogEvents();
  startNetwork(server.servicesUrl());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    for (const char* service : {"full_synchronization", "partial_synchronization"}) {
      SCOPED_TRACE(service);
      const auto before = snapshot();
      const size_t heard = server.requests().size();
      server.failNext(service, row.fault ? *row.fault : Fault::stall());
      int calls = 0;
      bool failed = false;
      auto callback = [&](GenericCommand& c) {
        ++calls;
        failed = c.isError();
      };
      if (std::string(service) == "full_synchronization") {
        network->fullSyncCommand(callback);
      } else {
        network->sendCommand(std::make_shared<SynchronizePartialCommand>(), callback);
      }
      if (!row.fault) {
        ASSERT_TRUE(pumpUntilHeard(heard + 1));
        advanceSeconds(30);
      }
      ASSERT_TRUE(pumpIdle());
      EXPECT_EQ(calls, 1);
      EXPECT_TRUE(failed);
      EXPECT_EQ(snapshot(), before);
      EXPECT_TRUE(network->gameId().is_null());
      EXPECT_FALSE(user().fullSyncDone());
    }
  }
  // The link still works afterwards.
  network->partialSyncCommand();
  ASSERT_TRUE(pumpIdle());
  EXPECT_EQ(logEventCount(), 0u);
}

TEST_F(SynchronizeTest, AFullSynchronisationRefusesAReplyThatIsNoRecordAndChangesNothing) {
  // A record as the server keeps one, which a success would adopt (cheese 777).
  GameEntity sent;
  sent.collectData(user());
  json record = json(sent.data());
  record["earned_peanuts"] = 777;
  const auto success = [](const json& object) {
    return json{{"status", {{"success", true}, {"object", object}}}}.dump();
  };
  const auto with = [&](const char* key, json value) {
    json r = record;
    r[key] = std::move(value);
    return success(r);
  };
  const auto without = [&](const char* key) {
    json r = record;
    r.erase(key);
    return success(r);
  };
  json inStatus = record;
  inStatus["success"] = true;
  const auto deep = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"only an id", R"({"status": {"success": true, "object": {"id": 77}}})"},
      {"an empty reply", "{}"},
      {"a status without an object", R"({"status": {"success": true}})"},
      {"an error reply with an empty object", R"({"status": {"success": false, "object": {}}})"},
      {"an error reply with a record", json{{"status", {{"success", false}, {"object", record}}}}.dump()},
      {"a record without a status", record.dump()},
      {"a record in the status itself", json{{"status", inStatus}}.dump()},
      {"cheese of the wrong type", with("earned_peanuts", "lots")},
      {"lives of the wrong type", with("lives", json::object())},
      {"lives out of range", with("lives", 1e30)},
      {"a null counter", with("spent_peanuts", nullptr)},
      {"a counter missing", without("purchased_peanuts")},
      {"no cards", without("experiment_cards")},
      {"cards that are no list", with("experiment_cards", "all")},
      {"boosters that are no list", with("available_boosters", 5)},
      {"upgrades that are no list", with("updates_purchased", json{{"100", true}})},
      {"nested 200 000 deep, success true",
       R"({"status": {"success": true, "object": {"id": 5, "earned_peanuts": )" + deep(200000) + "}}}"},
      {"nested 60 000 deep, success false", R"({"status": {"success": false, "object": )" + deep(60000) + "}}"},
      {"nested one level past the limit", R"({"status": {"success": true, "object": )" + deep(63) + "}}"},
  };
  // A player with progress, a booster, cheese and logged changes, all saved; no game id yet.
  giveCheese(80);
  ASSERT_TRUE(user().buyBooster(kind(1), true));
  user().getLevelProgress(0, 0)->setScores(900);
  user().getLevelProgress(0, 1)->setLocked(false);
  user().removeLife();
  startNetwork(server.servicesUrl());
  const json savedBefore = profileOnDisk();
  const std::string logsBefore = pelloria::test::TempDir::read(dir / "serverLogs.json");
  const auto before = snapshot();
  ASSERT_GT(logEventCount(), 0u);
  for (const auto& [name, reply] : rows) {
    SCOPED_TRACE(name);
    server.failNext("full_synchronization", Fault::reply(reply));
    int calls = 0;
    bool failed = false;
    network->fullSyncCommand([&](GenericCommand& c) {
      ++calls;
      failed = c.isError();
    });
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(failed);
    EXPECT_EQ(profileOnDisk(), savedBefore);
    EXPECT_EQ(pelloria::test::TempDir::read(dir / "serverLogs.json"), logsBefore);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(network->gameId().is_null());
    EXPECT_FALSE(user().fullSyncDone());
    EXPECT_TRUE(platform::Trace::capturedContains("full_synchronization Error: The reply"));
  }
  // The link goes on: the server's own record is adopted and the logs are emptied.
  network->fullSyncCommand();
  ASSERT_TRUE(pumpIdle());
  EXPECT_TRUE(user().fullSyncDone());
  EXPECT_FALSE(network->gameId().is_null());
  EXPECT_EQ(logEventCount(), 0u);
  EXPECT_EQ(user().getLevelProgress(0, 0)->scores(), 900);
}

TEST_F(SynchronizeTest, MoreCheeseSpentThanEarnedAndBoughtLeavesABalanceOfZero) {
  connect();
  json record = minimalRecord();
  record["earned_peanuts"] = 100;
  record["purchased_peanuts"] = 50;
  record["spent_peanuts"] = 500;
  server.setRecord(kGame, record);
  syncAndCountEnds();
  EXPECT_TRUE(user().fullSyncDone());
  EXPECT_EQ(user().cheeseAmount(), 0);
  EXPECT_EQ(user().cheeseSpent(), 150);
  EXPECT_EQ(storedProfile()["cheeseSpent"], 150);
  EXPECT_TRUE(platform::Trace::capturedContains("the balance is 0"));
}

TEST_F(SynchronizeTest, TheDailyGiftCycleComesWithEitherReply) {
  connect();
  const int64_t start = kStart - 26 * kHour;
  server.setDailyGift(kGame, start, 3);
  syncAndCountEnds();
  EXPECT_EQ(user().lastServerLogin(), start);
  EXPECT_EQ(user().dailyGiftCycle(), 3);
  server.failNext("partial_synchronization",
                  Fault::reply(fmt::format(R"({{"status": {{"success": true, "object": {{"start_gift_cycle_time": "{}",
                      "cycle_number": "9"}}}}}})",
                                           wire(start + kHour))));
  network->partialSyncCommand();
  ASSERT_TRUE(pumpIdle());
  EXPECT_EQ(user().lastServerLogin(), start + kHour);
  EXPECT_EQ(user().dailyGiftCycle(), 5);  // clamped to the cycle's days
}

class ChangedInFlightTest : public SynchronizeTest {
 protected:
  void SetUp() override {
    SynchronizeTest::SetUp();
    connect();
    json record = minimalRecord();
    record["earned_peanuts"] = 999;
    record["lives"] = 5;
    server.setRecord(kGame, record);
    server.setDailyGift(kGame, kStart - kHour, 2);
    giveCheese(60);
  }
};

TEST_F(ChangedInFlightTest, APurchaseDuringTheSynchronisationIsKeptAndSentAgain) {
  const int ends = syncAndCountEnds([&] { ASSERT_TRUE(user().buyBooster(kind(1), true)); });
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(user().synced());
  EXPECT_TRUE(user().fullSyncDone());
  // Not overwritten by the older copy; the daily gift of the reply is taken.
  EXPECT_EQ(user().getBoosterAmount(kind(1)), 3);
  EXPECT_EQ(user().cheeseEarned(), 0);
  EXPECT_EQ(user().dailyGiftCycle(), 2);
  // The purchase's own save queued a full synchronisation: no further one is added.
  EXPECT_EQ(server.servicesHeard(), (std::vector<std::string>{"full_synchronization", "full_synchronization"}));
  EXPECT_EQ(bodiesOf("full_synchronization").at(1)["game"]["available_boosters"],
            json::parse(R"([{"id": 1, "amount": 3}])"));
}

TEST_F(ChangedInFlightTest, AChangeSavedWithoutSynchronisationQueuesExactlyOneMore) {
  syncAndCountEnds([&] { user().setBoosterSelected(kind(2), true, true); });
  EXPECT_EQ(server.servicesHeard(), (std::vector<std::string>{"full_synchronization", "full_synchronization"}));
  EXPECT_EQ(user().cheeseEarned(), 0);
  EXPECT_TRUE(user().isBoosterSelected(kind(2)));
}

TEST_F(ChangedInFlightTest, TheLivesTimerDuringTheSynchronisationIsNoChange) {
  user().setLives(3);
  user().setLifeChangedTime(platform::Clock::wallMillis());
  syncAndCountEnds([&] {
    platform::Clock::shiftWall(31 * kMinute);
    EXPECT_EQ(user().lives(), 4);  // refilled and stored, not counted
  });
  EXPECT_EQ(server.servicesHeard(), std::vector<std::string>{"full_synchronization"});
  EXPECT_EQ(user().cheeseEarned(), 999);
}

}  // namespace
