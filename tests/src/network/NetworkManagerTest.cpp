// The server link against the loopback game server: the envelope of every command, one
// request at a time in the order made, the 30-second expiry, the server's clock, the game id
// and its store, no bodies in the trace, and the offline mode.
#include <gtest/gtest.h>

#include "NetworkFixture.h"
#include "network/ServerAddress.h"
#include "platform/backend/LaunchOptions.h"
#include "network/commands/SynchronizeFullCommand.h"
#include "network/commands/SynchronizePartialCommand.h"
#include "network/connectors/ConnectorEvent.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::testing::NetworkFixture;

namespace {

// Runs the real network manager against the loopback server and checks both ends: the requests the
// server heard, and the game id, record, logs and clock left in the game. A test queues commands,
// then polls until the queue is empty; the game's clock stands still meanwhile, so times can be
// compared exactly and an expiry comes only when a test advances the clock. Faults are set on the
// server before the command they are meant for leaves. The offline tests at the end start no
// manager in SetUp, because each picks its own address.
class NetworkManagerTest : public NetworkFixture {
 protected:
  // Takes ordered_json because it keeps keys as they were written; comparing the result with a
  // list therefore checks their order as well as their presence.
  std::vector<std::string> keysOf(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
  }
  // The body text's own key order (the parsed copy sorts them).
  std::vector<std::string> rawKeyOrder(const std::string& raw) {
    const auto ordered = nlohmann::ordered_json::parse(raw);
    std::vector<std::string> keys;
    for (auto it = ordered.begin(); it != ordered.end(); ++it) keys.push_back(it.key());
    return keys;
  }
};

TEST_F(NetworkManagerTest, EveryCommandCarriesTheEnvelopeAndTheGameIdOnceKnown) {
  struct Row {
    const char* service;
    std::function<void()> send;
    std::vector<std::string> keys;  // in the body's order
  };
  const std::vector<Row> rows = {
      {"full_synchronization", [&] { network->fullSyncCommand(); }, {"metadata", "game", "logs"}},
      {"partial_synchronization", [&] { network->partialSyncCommand(); }, {"metadata", "game_changes"}},
  };
  for (bool idKnown : {false, true}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.service) + (idKnown ? " with a game id" : " before any game id"));
      if (idKnown) {
        network->setGameId(4242);
      } else {
        // Cleared before every row, not just once: the reply to the row before may have brought an
        // id, which would then show up in this body.
        network->setGameId(nullptr);
      }
      const size_t before = server.requests().size();
      // Polling doesn't move the game's clock, so the datetime in the body must equal this value
      // to the millisecond.
      const int64_t sentAt = platform::Clock::wallMillis();
      row.send();
      ASSERT_TRUE(pumpIdle());
      const auto request = server.requests().at(before);
      EXPECT_EQ(request.service, row.service);
      EXPECT_EQ(request.headers.at("content-type"), "application/json");
      EXPECT_EQ(rawKeyOrder(request.raw), row.keys);

      const auto metadata = nlohmann::ordered_json::parse(request.raw)["metadata"];
      std::vector<std::string> metaKeys = {"version", "json_version", "platform", "datetime"};
      // Position 3 puts game_id after platform and before datetime.
      if (idKnown) metaKeys.insert(metaKeys.begin() + 3, "game_id");
      EXPECT_EQ(keysOf(metadata), metaKeys);
      EXPECT_EQ(metadata["version"], "v1.03");
      EXPECT_EQ(metadata["json_version"], "v1.01");
      EXPECT_EQ(metadata["platform"], "Android");
      EXPECT_EQ(metadata["datetime"], wire(sentAt));
      EXPECT_EQ(metadata.value("game_id", json()), idKnown ? json(4242) : json());

      // A full synchronization carries the record under "game" and a partial one under
      // "game_changes"; the checks below hold for both.
      const json game = request.body.value("game", request.body.value("game_changes", json()));
      EXPECT_EQ(game.value("id", json()), idKnown ? json(4242) : json());
      EXPECT_EQ(game["platform_id"], 1);
      EXPECT_TRUE(game["account_id"].is_null());
      EXPECT_EQ(game["account_platform_id"], 1);
      // The game id is repeated in each part looked at here: the record, its first card and that
      // card's first level.
      const json card = game["experiment_cards"].at(0);
      EXPECT_EQ(card.value("game_id", json()), idKnown ? json(4242) : json());
      EXPECT_EQ(card["levels"].at(0).value("game_id", json()), idKnown ? json(4242) : json());
      // Moves the clock by 61 seconds so that a datetime left over from this row would not match
      // in the next.
      platform::Clock::shiftWall(61'000);
    }
  }
}

TEST_F(NetworkManagerTest, TheFirstIdOfAReplyIsKeptOnDiskAndLaterIdsAreIgnored) {
  network->fullSyncCommand();
  ASSERT_TRUE(pumpIdle());
  const json id = network->gameId();
  ASSERT_TRUE(id.is_number_integer());
  const auto onDisk = json::parse(pelloria::test::TempDir::read(dir / "network.json"));
  EXPECT_EQ(onDisk["gameId"], id);

  // A partial reply naming another game leaves the known id alone.
  server.failNext("partial_synchronization", Fault::reply(R"({"status": {"success": true, "object": {"id": 9}}})"));
  network->partialSyncCommand();
  // Queued behind the partial command, so its body is built after the reply with id 9 has been
  // handled. Its metadata shows which id the manager really kept.
  network->fullSyncCommand();
  ASSERT_TRUE(pumpIdle());
  EXPECT_EQ(network->gameId(), id);
  EXPECT_EQ(bodiesOf("full_synchronization").back()["metadata"]["game_id"], id);

  // A new manager starts with the stored id.
  network.reset();
  // With the stores closed, the new manager has to take the id from the file and not from a copy
  // still open.
  platform::LocalStore::closeAll();
  startNetwork(server.servicesUrl());
  EXPECT_EQ(network->gameId(), id);
}

TEST_F(NetworkManagerTest, ADamagedStoredGameIdCountsAsNoneAndTheServersIdReplacesIt) {
  struct Row {
    const char* name;
    json stored;
    bool usable;
  };
  // The type counts as well as the value: 4242 is usable but 4242.0 is not. An integer must be
  // above zero, and a text must not be empty, huge (here 1,048,576 characters) or broken over
  // lines.
  const std::vector<Row> rows = {
      {"a number", 4242, true},
      {"a text", "g-4242", true},
      {"an object", json{{"id", 5}}, false},
      {"a list", json::array({5}), false},
      {"minus one", -1, false},
      {"zero", 0, false},
      {"a real", 1e300, false},
      {"a whole real", 4242.0, false},
      {"a flag", true, false},
      {"an empty text", "", false},
      {"a text of 1 MB", std::string(1 << 20, '7'), false},
      {"a text with a line break", "42\n43", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The order matters: the old manager and the open stores go before the file is replaced, so
    // that the new manager starts from this row's id and not from the last one's.
    network.reset();
    platform::LocalStore::closeAll();
    pelloria::test::TempDir::write(dir / "network.json", json{{"gameId", row.stored}}.dump());
    startNetwork(server.servicesUrl());
    EXPECT_EQ(network->gameId(), row.usable ? row.stored : json());
    const size_t before = server.requests().size();
    network->fullSyncCommand();
    ASSERT_TRUE(pumpIdle());
    const json metadata = server.requests().at(before).body["metadata"];
    EXPECT_EQ(metadata.value("game_id", json()), row.usable ? row.stored : json());
    // A usable id is already proven by the metadata above; what follows holds only where the
    // manager started without one.
    if (row.usable) continue;
    // The server's id is taken and kept.
    const json id = network->gameId();
    EXPECT_TRUE(id.is_number_integer() && id.get<int>() > 0) << id.dump();
    EXPECT_EQ(json::parse(pelloria::test::TempDir::read(dir / "network.json"))["gameId"], id);
  }
}

TEST_F(NetworkManagerTest, AFailedCommandCarriesTheReasonOfTheHttpLayer) {
  std::vector<std::string> errors;
  // The hook refers to the local list above, so it must not outlive this test; the fixture's
  // TearDown clears it.
  GenericCommand::showMessageScreen = [&](const std::string&, const std::string& message) {
    errors.push_back(message);
  };
  const std::vector<std::pair<Fault, std::string>> rows = {
      {Fault::httpError(500), "HTTP Status: 500"},
      {Fault::httpError(404), "HTTP Status: 404"},
      {Fault::cut(), "transfer closed with"},
  };
  // Only a part of the message is compared, since the text for a cut transfer goes on after these
  // words. The list is emptied for each row, so exactly one message per failure is proven.
  for (const auto& [fault, expected] : rows) {
    SCOPED_TRACE(expected);
    errors.clear();
    server.failNext("partial_synchronization", fault);
    network->partialSyncCommand();
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(expected), std::string::npos) << errors[0];
  }
}

TEST_F(NetworkManagerTest, CommandsLeaveOneAtATimeInOrderEachBuiltWhenItLeaves) {
  server.failNext("full_synchronization", Fault::stall());
  server.failNext("partial_synchronization", Fault::reply(R"({"status": {"success": true, "object": {"id": 77}}})"));
  std::vector<std::string> finished;
  std::vector<std::string> inFlightAtCallback;
  // Makes a callback that notes its own name and the service in flight at that moment. The name is
  // captured by value because the parameter is gone by the time the callback runs.
  auto note = [&](const char* name) {
    return [&, name](GenericCommand&) {
      finished.push_back(name);
      const auto& queue = network->connector()->commandsQueue();
      inFlightAtCallback.push_back(network->connector()->isCommandSent() ? queue.front()->commandURLpostfix() : "");
    };
  };
  auto partial = std::make_shared<SynchronizePartialCommand>();
  network->sendCommand(std::make_shared<SynchronizeFullCommand>(), note("first"));
  network->sendCommand(partial, note("second"));
  network->sendCommand(partial);  // the same object again: queued once
  network->sendCommand(std::make_shared<SynchronizeFullCommand>(), note("third"));
  // The command in flight stays at the front of the queue until it finishes, so the count is that
  // one plus two waiting; the repeated partial adds nothing.
  EXPECT_EQ(network->connector()->commandsQueue().size(), 3u);

  // The first stalls: nothing else leaves meanwhile.
  pumpFor(300);
  EXPECT_EQ(server.servicesHeard(), std::vector<std::string>{"full_synchronization"});
  EXPECT_TRUE(finished.empty());

  // Worked out before the clock moves: the stalled command fails after 30,000 ms, and the next one
  // must leave at that same moment.
  const int64_t expiredAt = platform::Clock::wallMillis() + 30'000;
  advanceSeconds(30);
  ASSERT_TRUE(pumpIdle());
  EXPECT_EQ(finished, (std::vector<std::string>{"first", "second", "third"}));
  // Each callback ran after the next command had already left.
  EXPECT_EQ(inFlightAtCallback, (std::vector<std::string>{"partial_synchronization", "full_synchronization", ""}));
  EXPECT_EQ(server.servicesHeard(),
            (std::vector<std::string>{"full_synchronization", "partial_synchronization", "full_synchronization"}));
  // The later bodies carry the time they left and the id the partial reply brought.
  const auto partialBody = bodiesOf("partial_synchronization").at(0);
  EXPECT_EQ(partialBody["metadata"]["datetime"], wire(expiredAt));
  // The first command expired without a reply, so no id was known when the partial left. Its own
  // reply brings 77, which the third command then carries.
  EXPECT_FALSE(partialBody["metadata"].contains("game_id"));
  EXPECT_EQ(bodiesOf("full_synchronization").at(1)["metadata"]["game_id"], 77);
}

TEST_F(NetworkManagerTest, TheExpiryFailsTheCommandAtThirtySecondsAndALateReplyChangesNothing) {
  server.failNext("full_synchronization", Fault::stall());
  user().syncUser();
  someLogEvents();
  const auto before = snapshot();
  int calls = 0;
  user().addEventListener(User::EVENT_SYNCED, tarnquill::ListenerId{this, "synced"},
                          [&](const tarnquill::EventArgs&) { ++calls; });
  // The request must have reached the server before the clock moves, or the stall would not be
  // what is being timed.
  ASSERT_TRUE(pumpUntilHeard(1));
  advanceSeconds(29.9);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(user().synced());
  advanceSeconds(0.1);
  EXPECT_EQ(calls, 1);
  // The start-up gate opens on failure too; fullSyncDone() is what tells a real synchronization
  // from an expired one.
  EXPECT_TRUE(user().synced());
  EXPECT_FALSE(user().fullSyncDone());
  EXPECT_TRUE(platform::Trace::capturedContains("Connection time expired [30 sec]"));
  // The stalled request ends late: nothing of it is taken, nothing is called again.
  server.releaseStalls();
  // A second command shows that the link still works after the expiry, and its polling gives the
  // late reply time to arrive.
  network->partialSyncCommand();
  ASSERT_TRUE(pumpIdle());
  // Longer than a whole expiry, so a timer left over from the first command would show as a second
  // call.
  advanceSeconds(31);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(snapshot().profile, before.profile);
  EXPECT_TRUE(network->gameId().is_number());  // from the partial's own reply
}

TEST_F(NetworkManagerTest, EveryReplyCorrectsTheClockByTheServerTime) {
  const int64_t ahead = 90 * kMinute;
  struct Row {
    const char* name;
    std::optional<std::string> reply;  // none: the server's own envelope with its time
    bool corrected;
  };
  // The time is taken even from a reply that reports failure. Null, a text that is no date and a
  // number leave the clock uncorrected.
  const std::vector<Row> rows = {
      {"a synchronisation's time", std::nullopt, true},
      {"a time in a failed reply",
       fmt::format(R"({{"server_time": "{}", "status": {{"success": false}}}})", wire(kStart + ahead)), true},
      {"null", R"({"server_time": null, "status": {"success": true, "object": {}}})", false},
      {"no date", R"({"server_time": "yesterday", "status": {"success": true, "object": {}}})", false},
      {"a number", R"({"server_time": 12, "status": {"success": true, "object": {}}})", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Without the reset, the correction from an earlier row would still be there and the rows that
    // expect none would fail.
    User::resetServerTime();
    server.setServerTime(platform::Clock::wallMillis() + ahead);
    if (row.reply) server.failNext("partial_synchronization", Fault::reply(*row.reply));
    network->partialSyncCommand();
    ASSERT_TRUE(pumpIdle());
    EXPECT_EQ(User::serverTime().has_value(), row.corrected);
    if (row.corrected) {
      // The difference is local time minus server time, so a server 90 minutes ahead gives minus
      // 90 minutes. Taking that away from the local time adds the 90 minutes back.
      EXPECT_EQ(User::serverTimeDifferenceMillis(), -ahead);
      EXPECT_EQ(User::calcCurrentServerTime(), platform::Clock::wallMillis() + ahead);
    } else {
      EXPECT_EQ(User::serverTimeDifferenceMillis(), 0);
    }
  }
}

TEST_F(NetworkManagerTest, BodiesStayOutOfTheTrace) {
  social.platform = 2;
  user().setId("token-like-account-7731");
  platform::Trace::startCapture();  // from here on: the link's own lines
  network->fullSyncCommand();
  ASSERT_TRUE(pumpIdle());
  // These two lines must be there, or the search below would pass simply because nothing was
  // traced.
  EXPECT_TRUE(platform::Trace::capturedContains("full_synchronization sent ("));
  EXPECT_TRUE(platform::Trace::capturedContains("full_synchronization answered ("));
  for (const auto& line : platform::Trace::captured()) {
    EXPECT_EQ(line.find("token-like-account-7731"), std::string::npos) << line;
    EXPECT_EQ(line.find("earned_peanuts"), std::string::npos) << line;
  }
}

TEST_F(NetworkManagerTest, ForgettingTheGameIdForAnotherAccountReachesTheDiskAtOnce) {
  network->setGameId(555);
  network->saveSharedData();
  someLogEvents();
  // A stored profile of another account.
  profileStore()->set("profile", json{{"id", "someone-else"}, {"platformId", 2}, {"cheese", 40}});
  social.platform = 2;
  // The id is set before loading because loadUser() compares it with the stored profile. That one
  // belongs to someone else, so its 40 cheese, the game id and the logged events are all dropped.
  user().setId("me");
  manager->loadUser();
  EXPECT_TRUE(network->gameId().is_null());
  // The file is read while the manager is still running and without another save, so the null must
  // have been written during loadUser().
  const auto onDisk = json::parse(pelloria::test::TempDir::read(dir / "network.json"));
  EXPECT_TRUE(onDisk["gameId"].is_null());
  EXPECT_EQ(logEventCount(), 0u);
  const auto logsOnDisk = json::parse(pelloria::test::TempDir::read(dir / "serverLogs.json"));
  for (const auto& log : logsOnDisk["logs"]) EXPECT_TRUE(log["events"].empty());
  EXPECT_EQ(user().cheeseEarned(), 0);
}

class OfflineTest : public NetworkFixture {
 protected:
  void SetUp() override {
    // Has to come before the base SetUp, which reads this flag to decide whether to start the
    // manager.
    startNetworkInSetUp = false;
    NetworkFixture::SetUp();
  }
};

TEST_F(OfflineTest, WithoutAUsableAddressEveryCommandFailsAtOnceAndStartUpGoesOn) {
  // Among these, plain http to a remote host, a scheme other than http or https, and an address
  // with a user name and password each leave the manager disabled.
  for (const char* launchParameter : {"", "http://game.example.com", "ftp://127.0.0.1/", "https://u:p@host.example"}) {
    SCOPED_TRACE(launchParameter);
    startNetwork(ServerAddress::servicesAddress(launchParameter, ""));
    ASSERT_FALSE(network->enabled());
    int synced = 0;
    user().addEventListener(User::EVENT_SYNCED, tarnquill::ListenerId{this, "synced"},
                            [&](const tarnquill::EventArgs&) { ++synced; });
    user().syncUser();
    // No frame needed: the start-up gate opens within the call.
    EXPECT_TRUE(user().synced());
    EXPECT_EQ(synced, 1);
    EXPECT_FALSE(user().fullSyncDone());
    int calls = 0;
    bool failed = false;
    // The callback runs before fullSyncCommand() returns, so the count can be checked straight
    // away without polling.
    network->fullSyncCommand([&](GenericCommand& c) {
      ++calls;
      failed = c.isError();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(failed);
    user().saveProfile(true);
    // The listener refers to this pass's own counter, so it has to go before the pass ends; the
    // next pass registers again under the same id.
    user().removeEventListener(User::EVENT_SYNCED, tarnquill::ListenerId{this, "synced"});
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(OfflineTest, AServerURLGivenAtLaunchIsWhereTheRecordGoes) {
  const auto parsed =
      platform::LaunchOptions::parse(std::vector<std::string>{"--headless", "--serverURL=" + server.baseUrl() + "/"});
  ASSERT_TRUE(parsed.ok());
  // The address given at launch wins over the second one, which would be used by nobody here. The
  // slash added to it above must not change the resulting services address.
  startNetwork(ServerAddress::servicesAddress(parsed.options.serverURL, "https://ignored.example"));
  ASSERT_TRUE(network->enabled());
  EXPECT_EQ(network->connector()->baseUrl(), server.servicesUrl());
  manager->initUser();
  ASSERT_TRUE(pumpUntil([&] { return user().synced(); }));
  // One request is heard in all: initUser() starts a single full synchronization, and its success
  // sets fullSyncDone(), unlike in the offline case.
  EXPECT_EQ(server.servicesHeard(), std::vector<std::string>{"full_synchronization"});
  EXPECT_TRUE(user().fullSyncDone());
}

}  // namespace
