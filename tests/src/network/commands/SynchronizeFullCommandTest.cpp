// The full and partial synchronisations against the loopback game server: adopting the
// server's record, emptying only the log events that were sent, the partial one through the
// record's own saves, every kind of fault reply leaving the record and the logs alone, and a
// record changed while a full synchronisation was in flight.
#include <gtest/gtest.h>

#include "../NetworkFixture.h"
#include "data/tutorial/Tutorial.h"
#include "data/tutorial/TutorialManager.h"
#include "network/commands/SynchronizePartialCommand.h"

using namespace pelloria;
using pelloria::testing::NetworkFixture;
using nlohmann::json;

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
  ASSERT_TRUE(user().buyBooster(kind(3), true));                         // gone after the sync
  user().setBoosterSelected(kind(1), true, false);                       // not in the server form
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
  EXPECT_EQ(sentEvents, (std::map<std::string, size_t>{{"Attempts", 0}, {"Boosters", 1}, {"Lives", 1}, {"Upgrades", 1}}));

  // Adopted, coerced and clamped; what the server form does not carry is kept.
  EXPECT_EQ(user().cheeseEarned(), 120);
  EXPECT_EQ(user().cheesePurchased(), 30);
  EXPECT_EQ(user().cheeseSpent(), 0);
  EXPECT_EQ(user().lifeUpgrades().size(), 3u);  // 1000 kept although the server lacks it
  EXPECT_EQ(user().maxLives(), 8);
  EXPECT_EQ(user().storedLives(), 8);           // upgrades came before the lives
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
    server.setRecord(kGame, {{"experiment_cards", {{{"id", 0}, {"levels", levels}}}}, {"updates_purchased", {0, 11, 12}}});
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

TEST_F(SynchronizeTest, AbsentKeysReadAsNothingAndAnEmptyRecordLeavesOnlyTheStart) {
  giveCheese(50);
  ASSERT_TRUE(user().buyBooster(kind(2), true));
  connect();
  server.setRecord(kGame, json::object());
  const int64_t lifeTime = user().lifeChangedTime();
  syncAndCountEnds();
  EXPECT_EQ(user().cheeseAmount(), 0);
  EXPECT_EQ(user().storedLives(), 0);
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
  ASSERT_TRUE(user().buyBooster(kind(1), true));  // the record's own save with synchronisation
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

TEST_F(SynchronizeTest, ARecordInAFailedReplyOrAReplyWithoutStatusIsAdoptedButTheLogsStay) {
  const std::vector<std::pair<const char*, std::string>> rows = {
      {"success false with a record", R"({"status": {"success": false, "object": {"id": 12, "earned_peanuts": 7}}})"},
      {"no status", R"({"id": 12, "earned_peanuts": 7})"},
  };
  startNetwork(server.servicesUrl());
  for (const auto& [name, reply] : rows) {
    SCOPED_TRACE(name);
    network->setGameId(nullptr);
    user().setFullSyncDone(false);
    someLogEvents();
    const size_t events = logEventCount();
    server.failNext("full_synchronization", Fault::reply(reply));
    bool failed = true;
    network->fullSyncCommand([&](GenericCommand& c) { failed = c.isError(); });
    ASSERT_TRUE(pumpIdle());
    EXPECT_FALSE(failed);
    EXPECT_TRUE(user().fullSyncDone());
    EXPECT_EQ(user().cheeseEarned(), 7);
    EXPECT_EQ(network->gameId(), 12);
    EXPECT_EQ(logEventCount(), events);
  }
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
                      "cycle_number": "9"}}}}}})", wire(start + kHour))));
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
    server.setRecord(kGame, json{{"earned_peanuts", 999}, {"purchased_peanuts", 0}, {"lives", 5}});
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
