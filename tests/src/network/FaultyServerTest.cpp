// The real game against a game server whose first full synchronisation answers something that
// is no record: the saved record and the change logs stay as the last run left them, Play is
// offered and the game goes on; a record that spends more cheese than it has leaves 0.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/DataTypes.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "network/NetworkManager.h"
#include "network/connectors/HttpConnector.h"
#include "support/GameFixture.h"
#include "support/LoopbackGameServer.h"
#include "support/TempDir.h"

namespace pelloria {
namespace {

using nlohmann::json;
using test::GameFixture;
using test::LoopbackGameServer;
using test::TempDir;
using Fault = LoopbackGameServer::Fault;

// Each test begins with a finished offline run whose files lie in `previous`; startAgainstServer
// then runs a second game on a copy of them while the loopback server gives a chosen reply to the
// full synchronisation. The tests compare what that second run keeps in memory and on disk with
// what the first one left. GoogleTest builds a new fixture for every test, so neither the saved
// files nor the server's replies carry over.
class FaultyServerTest : public ::testing::Test {
 protected:
  // A previous run, offline: cheese, two won levels, a booster, a life lost (logged).
  void SetUp() override {
    // No server URL is set, so this run has only its local files to work with.
    GameFixture::Options offline;
    offline.dataDir = previous.path();
    GameFixture game(offline);
    game.start();
    ASSERT_TRUE(game.runToPlay());
    User& user = *ProfileManager::currentUser;
    user.setCheesePurchased(300);
    for (int level = 0; level < 2; ++level) {
      LevelProgress* progress = user.getLevelProgress(0, level);
      progress->setLocked(false);
      progress->setScores(progress->targetScores().back());
    }
    user.getLevelProgress(0, 2)->setLocked(false);
    // The price comes out of the 300 cheese above; the tests later expect 300 - 29 = 271.
    ASSERT_TRUE(user.buyBooster(DataTypes::instance->getBoosterType(1), true));
    user.removeLife();
    game.stop();
  }

  // Parsing without exceptions turns a malformed file into a discarded value, which is no object,
  // so the result is null, just as for a missing key.
  json stored(const std::filesystem::path& dir, const char* store, const char* key) {
    const json file = json::parse(TempDir::read(dir / (std::string(store) + ".json")), nullptr, false);
    return file.is_object() ? file.value(key, json()) : json();
  }
  // The next run, on a copy of the previous run's folder in `dir`, against the server; none
  // unless its first full synchronisation ended (in real time, as the loopback server answers).
  std::unique_ptr<GameFixture> startAgainstServer(const TempDir& dir) {
    // The network store is not copied, so a gameId found in `dir` can only come from the new run.
    for (const char* name : {"userProfile.json", "serverLogs.json", "userLocale.json", "settings.json"}) {
      if (std::filesystem::exists(previous / name)) std::filesystem::copy_file(previous / name, dir / name);
    }
    GameFixture::Options options;
    options.dataDir = dir.path();
    options.serverURL = server.baseUrl();
    auto game = std::make_unique<GameFixture>(options);
    game->start();
    // The user is null until the profile has loaded, hence the check. The short sleep gives the
    // server real time to answer between steps.
    const bool synced = game->stepUntil(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          const User* user = ProfileManager::currentUser;
          return user && user->synced();
        },
        1500);  // well inside the link's 30-second expiry
    return synced ? std::move(game) : nullptr;
  }
  // Balanced brackets: deep(3) gives [[[]]], so the nesting is valid JSON at whatever depth is
  // asked.
  static std::string deep(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

  LoopbackGameServer server;
  TempDir previous;
};

TEST_F(FaultyServerTest, AReplyThatIsNoRecordKeepsTheSavedRecordAndTheLogsAndPlayGoesOn) {
  const json record = {{"earned_peanuts", 900},
                       {"spent_peanuts", 0},
                       {"purchased_peanuts", 0},
                       {"lives", 5},
                       {"experiment_cards", json::array()}};
  const auto success = [](const json& object) {
    return json{{"status", {{"success", true}, {"object", object}}}}.dump();
  };
  // A changed copy, since the rows below still need `record` with its proper types.
  json wrongTypes = record;
  wrongTypes["lives"] = "five";
  wrongTypes["experiment_cards"] = "all";
  const std::vector<std::pair<const char*, std::string>> rows = {
      {"only an id", R"({"status": {"success": true, "object": {"id": 77}}})"},
      {"an empty reply", "{}"},
      {"a status without an object", R"({"status": {"success": true}})"},
      {"an error reply with an empty object", R"({"status": {"success": false, "object": {}}})"},
      {"an error reply with a record", json{{"status", {{"success", false}, {"object", record}}}}.dump()},
      {"a record of the wrong types", success(wrongTypes)},
      {"nested 200 000 deep, success true",
       R"({"status": {"success": true, "object": {"id": 5, "lives": )" + deep(200000) + "}}}"},
      {"nested 60 000 deep, success false", R"({"status": {"success": false, "object": )" + deep(60000) + "}}"},
  };
  // Read once, before the rows: each row works in its own folder, so these values stay the
  // reference for all of them.
  const json profileBefore = stored(previous.path(), "userProfile", "profile");
  const json logsBefore = stored(previous.path(), "serverLogs", "logs");
  // Without these two checks, a first run that saved nothing could let the comparisons below match
  // null with null.
  ASSERT_EQ(profileBefore["cheesePurchased"], 300);
  ASSERT_FALSE(logsBefore.dump().find("Level Lost") == std::string::npos);
  for (const auto& [name, reply] : rows) {
    SCOPED_TRACE(name);
    server.clearFaults();
    server.failAlways("full_synchronization", Fault::reply(reply));
    // Declared before the game, so the folder outlives it when the row ends.
    TempDir dir;
    auto game = startAgainstServer(dir);
    ASSERT_TRUE(game);
    // The helper has already seen synced() turn true, so that flag only tells that the attempt
    // ended; this one tells whether a record was taken.
    EXPECT_FALSE(ProfileManager::currentUser->fullSyncDone());
    ASSERT_TRUE(game->runToPlay());
    game->step(60);
    EXPECT_TRUE(game->running());
    EXPECT_EQ(stored(dir.path(), "userProfile", "profile"), profileBefore);
    EXPECT_EQ(stored(dir.path(), "serverLogs", "logs"), logsBefore);
    // Two of the replies carry an id, 77 and 5; neither may be stored as the game's own.
    EXPECT_TRUE(stored(dir.path(), "network", "gameId").is_null());
    // Taking the server's 900 earned and 0 spent would show here as a different balance.
    EXPECT_EQ(ProfileManager::currentUser->cheeseAmount(), 300 - 29);
    EXPECT_FALSE(ProfileManager::currentUser->getLevelProgress(0, 2)->locked());
  }
}

TEST_F(FaultyServerTest, ARecordSpendingMoreThanItHasIsTakenWithABalanceOfZero) {
  const json record = {{"id", 4321},           {"earned_peanuts", 100},
                       {"spent_peanuts", 900}, {"purchased_peanuts", 50},
                       {"lives", 4},           {"experiment_cards", json::array()}};
  server.failAlways("full_synchronization",
                    Fault::reply(json{{"status", {{"success", true}, {"object", record}}}}.dump()));
  TempDir dir;
  auto game = startAgainstServer(dir);
  ASSERT_TRUE(game);
  EXPECT_TRUE(ProfileManager::currentUser->fullSyncDone());
  ASSERT_TRUE(game->runToPlay());
  EXPECT_EQ(ProfileManager::currentUser->cheeseAmount(), 0);
  const json profile = stored(dir.path(), "userProfile", "profile");
  EXPECT_EQ(profile["cheese"], 100);
  EXPECT_EQ(profile["cheesePurchased"], 50);
  // The spending is cut to what the record has, 100 + 50 = 150 instead of 900, which makes the
  // balance 150 - 150 = 0. The 300 cheese bought in the offline run is replaced, not added.
  EXPECT_EQ(profile["cheeseSpent"], 150);
  EXPECT_EQ(profile["lives"], 4);
  EXPECT_EQ(stored(dir.path(), "network", "gameId"), 4321);
}

}  // namespace
}  // namespace pelloria
