// The social layer in the real game over the social stand-in: the roads of start-up and
// connecting with their events, the friends and their pictures, the request dialogs, the
// stories, and logging out; what reaches the network is read from the social journal and the
// loopback game server.
#include "fb/FBSocialManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Pelloria.h"
#include "data/DataHooks.h"
#include "data/achievements/Achievement.h"
#include "data/boosters/BoosterType.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/level/LevelProgress.h"
#include "data/messages/MailMessage.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "data/messages/MessagesManager.h"
#include "data/user/Friend.h"
#include "data/user/ProfileManager.h"
#include "data/user/RecordLinks.h"
#include "data/user/User.h"
#include "network/NetworkManager.h"
#include "network/logs/ServerLogsManager.h"
#include "platform/core/Trace.h"
#include "platform/services/OutsideServices.h"
#include "platform/services/SocialStandIn.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Clock.h"
#include "resources/RecordArt.h"
#include "screens/ScreenManager.h"
#include "screens/start/LevelPopupHooks.h"
#include "support/GameFixture.h"
#include "support/LoopbackGameServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"

namespace pelloria::test {
namespace {

using nlohmann::json;
using Reply = LoopbackHttpServer::Reply;

const json kAccount = {{"id", "100"}, {"firstName", "Ann"}};

json person(const char* id, const char* name) { return {{"id", id}, {"firstName", name}}; }

// The object with the keys of `more` added or replaced.
json with(json base, const json& more) {
  base.update(more);
  return base;
}

// The game, noting the social layer's two events from its making on: "at once" when they come
// in the frame that made the layer (within init), "later" otherwise.
class SocialPelloria : public Pelloria {
 public:
  using Pelloria::Pelloria;
  static inline std::vector<std::string> events;

 protected:
  void initSocialManager(const LaunchParameters& parameters) override {
    Pelloria::initSocialManager(parameters);
    const int64_t made = platform::Clock::frame();
    for (const char* key : {SocialManager::EVENT_SOCIAL_CONNECTION_FAILED, SocialManager::EVENT_SOCIAL_INITED}) {
      SocialManager::instance->addEventListener(key, tarnquill::ListenerId{&events, key},
                                                [key, made](const tarnquill::EventArgs&) {
                                                  const bool atOnce = platform::Clock::frame() == made;
                                                  events.push_back(std::string(key) + (atOnce ? " at once" : " later"));
                                                });
    }
  }
};

constexpr const char* kFailed = "EVENT_SOCIAL_CONNECTION_FAILED";
constexpr const char* kInited = "EVENT_SOCIAL_INITED";

// The social journal's calls of a kind ("graph", "dialog", ...), their arguments in order.
std::vector<json> socialCalls(const std::string& call) {
  std::vector<json> out;
  for (const std::string& line : platform::OutsideServices::journal().lines("social")) {
    const json entry = json::parse(line, nullptr, false);
    if (entry.value("call", "") == call) out.push_back(entry["args"]);
  }
  return out;
}

bool analyticsHeard(const std::string& event) {
  return platform::OutsideServices::journal().contains("analytics", "\"" + event + "\"");
}

// A game with a social section (null: none), its pictures and the game server on loopback.
class SocialGame {
 public:
  SocialGame(const SocialGame&) = delete;
  SocialGame& operator=(const SocialGame&) = delete;
  explicit SocialGame(json social, json settings = json::object(), std::filesystem::path dataDir = {}) {
    SocialPelloria::events.clear();
    GameFixture::Options options;
    options.dataDir = std::move(dataDir);
    options.serverURL = server.baseUrl();
    options.services = json::object();
    if (!social.is_null()) options.services["social"] = std::move(social);
    if (!settings.contains("socialPictureEndpoint")) settings["socialPictureEndpoint"] = pictures.url("/pictures");
    options.services["settings"] = std::move(settings);
    game = std::make_unique<GameFixture>(options);
  }

  // Starts the game and steps until the social layer has been made (its init has run).
  void startToInit() {
    game->start<SocialPelloria>();
    ASSERT_TRUE(game->stepUntil([] { return SocialManager::instance != nullptr; }, 120));
    layer = dynamic_cast<FBSocialManager*>(SocialManager::instance);
    ASSERT_NE(layer, nullptr);
  }
  // Steps until "EVENT_SOCIAL_INITED" has come (as often as asked since the start).
  bool stepToInited(int times = 1, int maxFrames = 600) {
    return game->stepUntil([times] {
      return std::count_if(SocialPelloria::events.begin(), SocialPelloria::events.end(),
                           [](const std::string& e) { return e.rfind(kInited, 0) == 0; }) >= times;
    }, maxFrames);
  }
  // Steps until the server has heard the service (or a picture path), polling real time too.
  bool stepUntilHeard(const std::string& service, int maxFrames = 600) {
    return game->stepUntil([&] { return heard(service) > 0; }, maxFrames);
  }
  // Steps a frame at a time, letting real time pass for the loopback servers, until the
  // condition holds; false after five seconds.
  bool waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      game->step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  int heard(const std::string& service) const {
    const auto all = server.servicesHeard();
    return static_cast<int>(std::count(all.begin(), all.end(), service));
  }
  User& user() const { return *ProfileManager::currentUser; }

  LoopbackGameServer server;
  LoopbackHttpServer pictures;
  std::unique_ptr<GameFixture> game;
  FBSocialManager* layer = nullptr;
};

// ---- Start-up -------------------------------------------------------------------------------

struct InitCase {
  const char* what;
  json social;
  int64_t waitMs;  // game time after init before the events are read
  std::vector<std::string> events;
  bool connectedAfterInit;
  int platformId;
  bool connected;
  bool friendsFetched;
};

TEST(FBSocialManagerInit, EveryRoadEndsWithTheLayerReady) {
  const json friends = json::array({person("5", "Bo"), person("9", "Cy")});
  const json open = {{"account", kAccount}, {"sessionOpen", true}};
  const std::vector<InitCase> cases = {
      {"no social section: a guest, failed within init", nullptr, 1000,
       {std::string(kFailed) + " at once", std::string(kInited) + " at once"}, false, 1, false, false},
      {"an unsupported client, even with a stored session", {{"supported", false}, {"account", kAccount}, {"sessionOpen", true}},
       1000, {std::string(kFailed) + " at once", std::string(kInited) + " at once"}, false, 1, false, false},
      {"an open session, \"/me\" answered, no friends", open, 1000, {std::string(kInited) + " later"}, true, 2, true,
       false},
      {"an open session, \"/me\" answered, two friends", with(open, {{"friends", friends}}), 1000,
       {std::string(kInited) + " later"}, true, 2, true, true},
      {"an open session, \"/me\" failing", with(open, {{"me", "error"}, {"friends", friends}}), 1000,
       {std::string(kFailed) + " later", std::string(kInited) + " later"}, true, 1, false, false},
      {"an open session, \"/me\" silent for 29 s", with(open, {{"me", "silent"}}), 29'000, {}, true, 2, true,
       false},
      {"an open session, \"/me\" silent for 30 s", with(open, {{"me", "silent"}}), 30'100,
       {std::string(kFailed) + " later", std::string(kInited) + " later"}, true, 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SocialGame g(c.social);
    g.startToInit();
    EXPECT_EQ(g.layer->isSocialConnected(), c.connectedAfterInit);
    EXPECT_EQ(g.layer->platformId, c.connectedAfterInit ? 2 : 1);
    EXPECT_FALSE(g.layer->isConnecting()) << "init returns with the attempt settled";
    g.game->stepMs(c.waitMs);
    EXPECT_EQ(SocialPelloria::events, c.events);
    EXPECT_EQ(g.layer->platformId, c.platformId);
    EXPECT_EQ(g.layer->isSocialConnected(), c.connected);
    EXPECT_FALSE(g.layer->isConnecting());
    if (c.connected && !c.events.empty()) {
      EXPECT_EQ(g.user().id(), json("100"));
      EXPECT_EQ(g.user().firstName(), "Ann");
      EXPECT_EQ(g.user().friends().size(), c.friendsFetched ? 2u : 0u);
    }
  }
}

TEST(FBSocialManagerInit, AnAnswerAfterTheExpiryIsDropped) {
  SocialGame g(json{{"account", kAccount}, {"sessionOpen", true}, {"delayMs", 40'000}});
  g.startToInit();
  g.game->stepMs(31'000);
  EXPECT_EQ(SocialPelloria::events, (std::vector<std::string>{std::string(kFailed) + " later", std::string(kInited) + " later"}));
  g.game->stepMs(10'000);
  EXPECT_EQ(SocialPelloria::events.size(), 2u) << "the late \"/me\" reply changes nothing";
  EXPECT_TRUE(g.user().id().is_null());
  EXPECT_EQ(g.layer->platformId, 1);
}

TEST(FBSocialManagerInit, ASlowMeOverwritesNoStoredProfile) {
  TempDir data;
  {
    // A guest's run leaves a profile with some cheese.
    GameFixture::Options options;
    options.dataDir = data.path();
    GameFixture first(options);
    first.start();
    ASSERT_TRUE(first.runToPlay());
    ProfileManager::currentUser->setCheesePurchased(77);
    ProfileManager::currentUser->saveProfile(false);
  }
  const auto storedCheese = [&] {
    return platform::LocalStore::getLocal(ProfileManager::STORE_NAME)->get(ProfileManager::PROFILE_KEY).value(
        "cheesePurchased", -1);
  };
  SocialGame g(json{{"account", kAccount}, {"sessionOpen", true}, {"delayMs", 20'000}}, json::object(), data.path());
  g.startToInit();
  for (int second = 0; second < 19; ++second) {
    g.game->stepMs(1000);
    ASSERT_EQ(storedCheese(), 77) << "after " << second + 1 << " s";
    ASSERT_EQ(g.user().cheesePurchased(), 0) << "the stored profile is not loaded yet";
  }
  ASSERT_TRUE(g.stepToInited());
  g.game->step(2);
  EXPECT_EQ(g.user().cheesePurchased(), 77) << "loaded once the account is known";
  EXPECT_EQ(storedCheese(), 77);
}

// ---- Connecting -----------------------------------------------------------------------------

struct ConnectCase {
  const char* answer;
  std::vector<std::string> events;
  bool connected;
};

TEST(FBSocialManagerConnect, TheSessionAnswerDecidesTheRoad) {
  const std::vector<ConnectCase> cases = {
      {"success", {std::string(kInited) + " later"}, true},
      {"cancel", {std::string(kFailed) + " later", std::string(kInited) + " later"}, false},
      {"error", {std::string(kFailed) + " later", std::string(kInited) + " later"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    SocialGame g(json{{"account", kAccount}, {"openSession", c.answer}});
    g.startToInit();
    ASSERT_TRUE(g.stepToInited());
    SocialPelloria::events.clear();
    g.layer->connect();
    EXPECT_TRUE(g.layer->isConnecting());
    EXPECT_FALSE(g.layer->isSocialConnected());
    ASSERT_TRUE(g.stepToInited());
    EXPECT_EQ(SocialPelloria::events, c.events);
    EXPECT_EQ(g.layer->isSocialConnected(), c.connected);
    EXPECT_FALSE(g.layer->isConnecting());
    EXPECT_EQ(g.layer->platformId, c.connected ? 2 : 1);
    const auto opened = socialCalls("openSession");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], json::array({json::array({"user_friends"})}));
    const auto extended = socialCalls("requestPublish");
    EXPECT_EQ(extended.size(), c.connected ? 1u : 0u);
    if (!extended.empty()) {
      EXPECT_EQ(extended[0], json::array({json::array({"publish_actions"})}));
    }
    EXPECT_EQ(analyticsHeard("FB connect"), c.connected);
  }
}

TEST(FBSocialManagerConnect, AnOpenSessionIsTakenAsItIs) {
  SocialGame g(json{{"account", kAccount}, {"sessionOpen", true}});
  g.startToInit();
  ASSERT_TRUE(g.stepToInited());
  g.layer->connect();
  ASSERT_TRUE(g.stepToInited(2));
  EXPECT_TRUE(g.layer->isSocialConnected());
  EXPECT_TRUE(socialCalls("openSession").empty());
  EXPECT_FALSE(analyticsHeard("FB connect")) << "no new connection was made";
}

// ---- Pictures -------------------------------------------------------------------------------

TEST(FBSocialManagerPictures, TheChainAsksEveryFriendOnceAndGoesPastAFailure) {
  SocialGame g(json{{"account", kAccount},
                {"sessionOpen", true},
                {"friends", json::array({person("5", "Bo"), person("9", "Cy"), person("7", "Di")})}});
  // The own picture arrives while the first friend's is still on its way; the second fails.
  g.pictures.route("GET", "/pictures/100/picture", Reply{200, pngPicture(4, 4), "image/png", Reply::Kind::Normal, 150});
  g.pictures.route("GET", "/pictures/5/picture", Reply{200, pngPicture(5, 5), "image/png", Reply::Kind::Normal, 400});
  g.pictures.route("GET", "/pictures/9/picture", Reply::error(404));
  g.pictures.route("GET", "/pictures/7/picture", Reply::bytes(pngPicture(7, 7), "image/png"));
  g.startToInit();
  auto* art = dynamic_cast<RecordArt*>(&RecordLinks::display());
  ASSERT_NE(art, nullptr);
  ASSERT_TRUE(g.waitFor([&] { return g.user().friends().size() == 3 && g.pictures.requests().size() == 4 && art->loading() == 0; }));
  std::map<std::string, int> asked;
  for (const auto& seen : g.pictures.requests()) ++asked[seen.path + "?" + seen.query];
  EXPECT_EQ(asked, (std::map<std::string, int>{{"/pictures/100/picture?type=square", 1},
                                               {"/pictures/5/picture?type=square", 1},
                                               {"/pictures/9/picture?type=square", 1},
                                               {"/pictures/7/picture?type=square", 1}}));
  EXPECT_GE(g.layer->loadingUserId, 3) << "the chain ran to the end";
  EXPECT_TRUE(g.user().isPhotoLoaded());
  const auto& friends = g.user().friends();
  EXPECT_TRUE(friends[0]->isPhotoLoaded());
  EXPECT_FALSE(friends[1]->isPhotoLoaded()) << "the failed friend keeps the default picture";
  EXPECT_EQ(friends[1]->photoURL(), g.pictures.url("/pictures/9/picture?type=square"));
  EXPECT_TRUE(friends[2]->isPhotoLoaded());
  EXPECT_EQ(art->loading(), 0u);
}

TEST(FBSocialManagerPictures, TheIdIsOnePathSegmentAndARefusedEndpointLoadsNothing) {
  {
    SocialGame g(json{{"account", kAccount}, {"sessionOpen", true}},
                 {{"socialPictureEndpoint", "https://pictures.example/graph/"}});
    g.startToInit();
    EXPECT_EQ(g.layer->pictureAddress(json("100")), "https://pictures.example/graph/100/picture?type=square");
    EXPECT_EQ(g.layer->pictureAddress(json("../a b/?x#")),
              "https://pictures.example/graph/..%2Fa%20b%2F%3Fx%23/picture?type=square");
    EXPECT_EQ(g.layer->pictureAddress(json(42)), "https://pictures.example/graph/42/picture?type=square");
  }
  for (const char* endpoint : {"http://pictures.example", "https://pictures.example/?size=1", "pictures"}) {
    SCOPED_TRACE(endpoint);
    SocialGame g(json{{"account", kAccount}, {"sessionOpen", true}, {"friends", json::array({person("5", "Bo")})}},
                 {{"socialPictureEndpoint", endpoint}});
    g.startToInit();
    ASSERT_TRUE(g.game->stepUntil([&] { return !g.user().friends().empty(); }, 600));
    g.game->step(30);
    EXPECT_EQ(g.layer->pictureAddress(json("5")), std::nullopt);
    EXPECT_TRUE(g.user().photoURL().empty());
    EXPECT_TRUE(g.user().friends()[0]->photoURL().empty());
    const auto& lines = platform::Trace::captured();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("picture endpoint is refused") != std::string::npos; }),
              1);
  }
}

}  // namespace
}  // namespace pelloria::test
