// The games catalogue in the real game against a loopback catalogue service: the cache read at
// start, the version check, the download and what a failure keeps.
#include "data/moregames/MoreGamesManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/moregames/GameOffer.h"
#include "platform/core/Trace.h"
#include "platform/net/HttpClient.h"
#include "platform/store/LocalStore.h"
#include "screens/ScreenManager.h"
#include "screens/main/MainScreen.h"
#include "screens/moregames/MoreGameScreen.h"
#include "support/CatalogueFiles.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"
#include "tarnquill/utils/Base64.h"

namespace pelloria::test {
namespace {

using Reply = LoopbackHttpServer::Reply;

// Runs the whole game against a local HTTP server and checks the catalogue from four sides: the
// requests the server saw, the games in memory, the copy on disk and the trace. A run reads the
// stored copy, asks for the version, and fetches the file when the version differs or the stored
// copy cannot be used. A readable download replaces the games, the stored bytes and the stored
// version; a failed one leaves all three. The server's routes must be set before the game starts,
// and its request log carries on across restarts.
GameFixture::Options catalogueAt(const std::string& baseURL) {
  GameFixture::Options options;
  options.services = {{"settings", {{"catalogueBaseURL", baseURL}}}};
  return options;
}

std::vector<CatalogueGame> gamesNamed(const std::vector<std::string>& titles) {
  std::vector<CatalogueGame> out;
  for (const auto& title : titles)
    out.push_back({title, title, "About " + title, gameIcon(0x3366CC), "https://market.example/" + title, {}, {}, {}});
  return out;
}

std::vector<std::string> titles() {
  std::vector<std::string> out;
  for (const auto& offer : MoreGamesManager::games) out.push_back(offer->title);
  return out;
}

// Keeps the order in which the server heard the requests, so a test can tell that the version was
// asked before the file.
std::vector<std::string> paths(const LoopbackHttpServer& server) {
  std::vector<std::string> out;
  for (const auto& seen : server.requests()) out.push_back(seen.method + " " + seen.path);
  return out;
}

// Starts a run and steps until the catalogue's requests have ended (or none was made).
void startAndSettle(GameFixture& game) {
  game.start();
  // The first two checks guard the early frames, when the manager or the HTTP client may not exist
  // yet.
  ASSERT_TRUE(game.stepUntil([] {
    return MoreGamesManager::instance && platform::HttpClient::instance() &&
           platform::HttpClient::instance()->pendingCount() == 0;
  }));
  game.step(3);
}

// Reads the file on disk and not the open store, so it shows what a later run would find. With no
// file the result is an empty object, on which lookups by key still work.
nlohmann::json storedCatalogue() {
  auto data = platform::LocalStore::readFromDisk(MoreGamesManager::STORE_NAME);
  return data ? *data : nlohmann::json::object();
}

std::string storedBytes() {
  const auto stored = storedCatalogue();
  if (!stored.contains("binFile")) return {};
  // Text that does not decode becomes a marker unlike any catalogue, so it cannot be mistaken for
  // the empty result that means nothing is stored.
  return tarnquill::Base64::decode(stored["binFile"].get<std::string>()).value_or("not Base64");
}

// The phrase stops before the source is named, so reads of the cached copy and of the download
// both count. The tests expect 1 again after a restart, so the count is that of the current run.
int catalogueReads() {
  int reads = 0;
  for (const auto& line : platform::Trace::captured())
    if (line.find("games read from the") != std::string::npos) ++reads;
  return reads;
}

// The games the games screen lists, in order.
std::vector<std::string> shownTitles(const ScreenManager& screens) {
  std::vector<std::string> out;
  // Before the games screen has been made, the list is empty.
  if (screens.moreGameScreen)
    for (const auto& offer : screens.moreGameScreen->content()) out.push_back(offer->title);
  return out;
}

struct MoreGamesManagerTest : ::testing::Test {
  LoopbackHttpServer server;
  const std::string first = catalogueFile(gamesNamed({"Alpha", "Beta"}));

  // Setting a route again replaces the earlier reply, which is how the tests change the service
  // between runs.
  void serve(const std::string& version, const std::string& catalogue) {
    server.route("GET", MoreGamesManager::VERSION_PATH, Reply::bytes(version, "text/plain"));
    server.route("GET", MoreGamesManager::FILE_PATH, Reply::bytes(catalogue, "application/octet-stream"));
  }
};

TEST_F(MoreGamesManagerTest, ANewVersionIsDownloadedCachedAndReadAndAnEqualOneIsNot) {
  serve("1", first);
  GameFixture game(catalogueAt(server.url("")));
  startAndSettle(game);
  EXPECT_EQ(paths(server), (std::vector<std::string>{"GET /version.bin", "GET /90.bin"}));
  EXPECT_EQ(titles(), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(storedCatalogue().value("version", ""), "1");
  // The store keeps the file as Base64 text while binData holds the raw bytes; both have to match
  // what was served, byte for byte.
  EXPECT_EQ(storedBytes(), first);
  EXPECT_EQ(MoreGamesManager::binData, first);
  EXPECT_EQ(catalogueReads(), 1);

  // The same version: the cache is read and nothing is downloaded.
  game.stop();
  // The server's log still holds the first run's two requests, so only those past this position
  // belong to the second run.
  const std::size_t before = server.requests().size();
  startAndSettle(game);
  const auto heard = paths(server);
  EXPECT_EQ(std::vector<std::string>(heard.begin() + static_cast<long>(before), heard.end()),
            std::vector<std::string>{"GET /version.bin"});
  EXPECT_EQ(titles(), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(catalogueReads(), 1) << "the cached copy only";

  // A new version whose file arrives once the games screen has shown the cached games: the
  // next showing has only the new games, each once.
  const std::string second = catalogueFile(gamesNamed({"Gamma", "Delta", "Epsilon"}));
  std::promise<void> gate;
  // The shared future can be copied into the handler, which then holds the file back until the
  // test opens the gate.
  std::shared_future<void> opened = gate.get_future().share();
  server.route("GET", MoreGamesManager::VERSION_PATH, Reply::bytes("2", "text/plain"));
  server.route("GET", MoreGamesManager::FILE_PATH, [second, opened](const LoopbackHttpServer::Seen&) {
    // The wait is bounded, so the handler ends even if the gate is never opened; after 20 seconds
    // it replies anyway.
    opened.wait_for(std::chrono::seconds(20));
    return Reply::bytes(second, "application/octet-stream");
  });
  game.stop();
  game.start();
  ASSERT_TRUE(game.runToPlay());
  ScreenManager& screens = *game.screens();
  screens.showMoreGameScreen(screens.mainScreen);
  EXPECT_EQ(shownTitles(screens), (std::vector<std::string>{"Alpha", "Beta"}))
      << "the cached games, while the file is on its way";
  // The games screen is left before the file is let through, so the new games can only appear
  // through the next showing, which must not add them to the old ones.
  screens.showScreen(screens.mainScreen);
  gate.set_value();
  ASSERT_TRUE(game.stepUntil([] { return platform::HttpClient::instance()->pendingCount() == 0; }));
  game.step(3);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Gamma", "Delta", "Epsilon"}));
  EXPECT_EQ(storedCatalogue().value("version", ""), "2");
  EXPECT_EQ(storedBytes(), second);
  EXPECT_EQ(catalogueReads(), 2) << "the cached copy, then the downloaded one";
  screens.showMoreGameScreen(screens.mainScreen);
  EXPECT_EQ(shownTitles(screens), (std::vector<std::string>{"Gamma", "Delta", "Epsilon"}));
}

TEST_F(MoreGamesManagerTest, AFailedOrRefusedDownloadKeepsTheCache) {
  serve("1", first);
  GameFixture game(catalogueAt(server.url("")));
  startAndSettle(game);
  ASSERT_EQ(titles(), (std::vector<std::string>{"Alpha", "Beta"}));

  // The cases fail at different depths: an error status, a transfer broken off, an unreadable
  // reply, and a complete reply whose catalogue stops after 40 bytes. Where the version fails, a
  // good catalogue is still on offer, so taking it would show up as "New".
  const struct {
    const char* what;
    Reply version;
    Reply catalogue;
  } cases[] = {
      {"the version fails", Reply::error(500),
       Reply::bytes(catalogueFile(gamesNamed({"New"})), "application/octet-stream")},
      {"the catalogue fails", Reply::bytes("2", "text/plain"), Reply::error(503)},
      {"the catalogue is cut off", Reply::bytes("2", "text/plain"), Reply::cutOff(catalogueFile(gamesNamed({"New"})))},
      {"the catalogue is junk", Reply::bytes("2", "text/plain"), Reply::junk()},
      {"the catalogue ends early", Reply::bytes("2", "text/plain"),
       Reply::bytes(catalogueFile(gamesNamed({"New"})).substr(0, 40), "application/octet-stream")},
      {"the version arrives late, the catalogue stalls", Reply{200, "2", "text/plain", Reply::Kind::Normal, 300},
       Reply::stall()},
  };
  for (const auto& c : cases) {
    server.route("GET", MoreGamesManager::VERSION_PATH, c.version);
    server.route("GET", MoreGamesManager::FILE_PATH, c.catalogue);
    game.stop();
    game.start();
    const std::size_t before = server.requests().size();
    // The result is not asserted: a case that makes fewer than two requests simply uses up its 600
    // steps. The 30 frames that follow leave time for replies to be handled.
    game.stepUntil([&] { return server.requests().size() >= before + 2; }, 600);
    game.step(30);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Alpha", "Beta"})) << c.what;
    // The version must stay behind along with the file. If "2" were stored beside the old games,
    // the next start would find equal versions and never fetch the new file.
    EXPECT_EQ(storedCatalogue().value("version", ""), "1") << c.what;
    EXPECT_EQ(storedBytes(), first) << c.what;
    // Lets go of a reply that is still being held, once the row's checks are done.
    server.releaseStalls();
  }
}

TEST_F(MoreGamesManagerTest, ACacheThatCannotBeUsedIsReplacedByADownload) {
  // The stored version equals the served "1" in each row, so the version alone would call for no
  // download; the unusable file has to force it. The four 0xFF bytes read as a record count of -1,
  // which the reader refuses.
  const struct {
    const char* what;
    nlohmann::json binFile;  // null: none stored
  } cases[] = {
      {"no Base64 text", "not base64 at all!"},
      {"Base64 of junk", tarnquill::Base64::encode(std::string("\xff\xff\xff\xff", 4))},
      {"no text", 42},
      {"a version without its file", nullptr},
  };
  serve("1", first);
  for (const auto& c : cases) {
    GameFixture game(catalogueAt(server.url("")));
    // The directory is set first so that the store opens where this game will look for it.
    platform::LocalStore::setDataDirectory(game.dataDir());
    auto store = platform::LocalStore::getLocal(MoreGamesManager::STORE_NAME);
    if (!c.binFile.is_null()) store->set("binFile", c.binFile);
    store->set("version", "1");
    // The flush has to come before closeAll: it puts the prepared cache on disk, and closing then
    // makes the game open the store afresh from there.
    ASSERT_TRUE(store->flush());
    platform::LocalStore::closeAll();
    startAndSettle(game);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Alpha", "Beta"})) << c.what;
    EXPECT_EQ(storedBytes(), first) << c.what;
  }
}

TEST(MoreGamesManagerAddressTest, ARefusedAddressAsksNothing) {
  LoopbackHttpServer server;
  server.route("GET", MoreGamesManager::VERSION_PATH, Reply::bytes("1", "text/plain"));
  // The loopback address is accepted with or without a closing slash. Another host name, another
  // scheme, a user name before the host and an empty address lead to no request.
  const struct {
    std::string url;
    bool asked;
  } cases[] = {
      {server.url(""), true},
      {server.url("/"), true},
      {"http://catalogue.example:" + std::to_string(server.port()), false},
      {"ftp://127.0.0.1:" + std::to_string(server.port()), false},
      {"http://user@127.0.0.1:" + std::to_string(server.port()), false},
      {"", false},
  };
  for (const auto& c : cases) {
    // One server serves all rows, so a row is judged by whether the log grew, not by its size.
    const std::size_t before = server.requests().size();
    GameFixture game(catalogueAt(c.url));
    startAndSettle(game);
    EXPECT_EQ(server.requests().size() > before, c.asked) << c.url;
    // A refused address leaves versionURL empty, so this tells a refusal apart from a request that
    // was merely not heard.
    EXPECT_EQ(!MoreGamesManager::versionURL.empty(), c.asked) << c.url;
    // The empty address also asks nothing, but no trace line is expected of it here.
    if (!c.asked && !c.url.empty()) {
      EXPECT_TRUE(platform::Trace::capturedContains("the catalogue address is refused")) << c.url;
    }
  }
}

}  // namespace
}  // namespace pelloria::test
