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
#include "network/logs/Log.h"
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
#include "system/ServicesSettings.h"
#include "support/LoopbackGameServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"
#include "src/fb/ConnectPopupsFixture.h"

namespace pelloria::test {
namespace {

using nlohmann::json;
using Reply = LoopbackHttpServer::Reply;

// The id comes back as the user's id and in the address of the own picture, so the expectations
// below repeat "100" and "Ann".
const json kAccount = {{"id", "100"}, {"firstName", "Ann"}};

json person(const char* id, const char* name) { return {{"id", id}, {"firstName", name}}; }

// The object with the keys of `more` added or replaced.
json with(json base, const json& more) {
  // The base is taken by value, so one shared description can be extended for several cases
  // without changing it.
  base.update(more);
  return base;
}

// The game, noting the social layer's two events from its making on: "at once" when they come
// in the frame that made the layer (within init), "later" otherwise.
class SocialPelloria : public Pelloria {
 public:
  using Pelloria::Pelloria;
  // Static because the fixture makes the game from its type alone, so a test holds no object to
  // ask. The list therefore outlives a game, and SocialGame empties it before making the next.
  static inline std::vector<std::string> events;

 protected:
  void initSocialManager(const LaunchParameters& parameters) override {
    // The base call makes the layer, so it has to come first: there is no instance to listen to
    // before it. An event raised inside that call would not be heard here.
    Pelloria::initSocialManager(parameters);
    const int64_t made = platform::Clock::frame();
    for (const char* key : {SocialManager::EVENT_SOCIAL_CONNECTION_FAILED, SocialManager::EVENT_SOCIAL_INITED}) {
      SocialManager::instance->addEventListener(key, tarnquill::ListenerId{&events, key},
                                                [key, made](const tarnquill::EventArgs&) {
                                                  // The frame number was copied when the listener was
                                                  // added, so an event in the same frame reads "at
                                                  // once" and one even a single frame later reads
                                                  // "later".
                                                  const bool atOnce = platform::Clock::frame() == made;
                                                  events.push_back(std::string(key) + (atOnce ? " at once" : " later"));
                                                });
    }
  }
};

// The noted entries begin with the event keys themselves, so these texts must equal the values of
// the SocialManager constants.
constexpr const char* kFailed = "EVENT_SOCIAL_CONNECTION_FAILED";
constexpr const char* kInited = "EVENT_SOCIAL_INITED";

// The social journal's calls of a kind ("graph", "dialog", ...), their arguments in order.
std::vector<json> socialCalls(const std::string& call) {
  std::vector<json> out;
  for (const std::string& line : platform::OutsideServices::journal().lines("social")) {
    const json entry = json::parse(line, nullptr, false);
    // Lines of another kind are passed over. The result covers the whole journal so far, so a test
    // interested in later calls notes the size first and starts from there.
    if (entry.value("call", "") == call) out.push_back(entry["args"]);
  }
  return out;
}

bool analyticsHeard(const std::string& event) {
  // The quotes are part of the search, so a name matches as a complete JSON string and not as a
  // piece of a longer one.
  return platform::OutsideServices::journal().contains("analytics", "\"" + event + "\"");
}

// A game with a social section (null: none), its pictures and the game server on loopback.
class SocialGame {
 public:
  SocialGame(const SocialGame&) = delete;
  SocialGame& operator=(const SocialGame&) = delete;
  explicit SocialGame(json social, json settings = json::object(), std::filesystem::path dataDir = {}) {
    // The list is static and may still hold the events of the game before, for instance of the
    // previous case in a loop.
    SocialPelloria::events.clear();
    GameFixture::Options options;
    options.dataDir = std::move(dataDir);
    options.serverURL = server.baseUrl();
    options.services = json::object();
    // With null the section is left out altogether, which is not the same as a section that says
    // the client is unsupported; the start-up table has a case for both.
    if (!social.is_null()) options.services["social"] = std::move(social);
    // An endpoint given by the test stands, which the refused addresses rely on. Otherwise
    // pictures are asked of the loopback server, under "/pictures".
    if (!settings.contains("socialPictureEndpoint")) settings["socialPictureEndpoint"] = pictures.url("/pictures");
    options.services["settings"] = std::move(settings);
    game = std::make_unique<GameFixture>(options);
  }

  // Starts the game and steps until the social layer has been made (its init has run).
  void startToInit() {
    game->start<SocialPelloria>();
    // Starting the game does not make the layer yet; that takes some frames. Tests that look at
    // the state straight after init call this and step no further.
    ASSERT_TRUE(game->stepUntil([] { return SocialManager::instance != nullptr; }, 120));
    layer = dynamic_cast<FBSocialManager*>(SocialManager::instance);
    ASSERT_NE(layer, nullptr);
  }
  // Steps until "EVENT_SOCIAL_INITED" has come (as often as asked since the start).
  bool stepToInited(int times = 1, int maxFrames = 600) {
    return game->stepUntil(
        [times] {
          // Matching the beginning of the entry counts both "at once" and "later". The count runs
          // from the last clearing of the list, so a second ready event needs times = 2 unless the
          // test has cleared it.
          return std::count_if(SocialPelloria::events.begin(), SocialPelloria::events.end(),
                               [](const std::string& e) { return e.rfind(kInited, 0) == 0; }) >= times;
        },
        maxFrames);
  }
  // For what depends on the loopback servers: their answers take real time, which stepping frames
  // alone would not give them.
  bool waitFor(const std::function<bool()>& condition) { return stepInRealTimeUntil(*game, condition); }
  // A few frames and some real time, for what would come.
  void settle() {
    // Twenty frames with 2 ms between them give at least 40 ms of real time. Tests use it before
    // asserting that a request was not sent, as there is no event to wait for.
    for (int i = 0; i < 20; ++i) {
      game->step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Counts from the start of this server, start-up requests included, so later tests compare with
  // a count taken beforehand.
  int heard(const std::string& service) const {
    const auto all = server.servicesHeard();
    return static_cast<int>(std::count(all.begin(), all.end(), service));
  }
  // Looked up again on each call, and valid once the game has made its current user, so
  // startToInit must have run.
  User& user() const { return *ProfileManager::currentUser; }

  // The members are destroyed in reverse order, so the game goes first and both servers outlive
  // the requests it may still have open. The layer is a borrowed pointer and is not deleted here.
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
  // Differs from `connected` when "/me" fails: an open session counts as connected at first, and
  // the layer falls back to a guest later.
  bool connectedAfterInit;
  int platformId;
  bool connected;
  bool friendsFetched;  // the friends' progress and mail asked of the server
};

TEST(FBSocialManagerInit, EveryRoadEndsWithTheLayerReady) {
  const json friends = json::array({person("5", "Bo"), person("9", "Cy")});
  // The shared start of the open-session cases; with() adds friends or a failing "/me" to a copy
  // of it.
  const json open = {{"account", kAccount}, {"sessionOpen", true}};
  const std::vector<InitCase> cases = {
      {"no social section: a guest, failed within init",
       nullptr,
       1000,
       {std::string(kFailed) + " at once", std::string(kInited) + " at once"},
       false,
       1,
       false,
       false},
      {"an unsupported client, even with a stored session",
       {{"supported", false}, {"account", kAccount}, {"sessionOpen", true}},
       1000,
       {std::string(kFailed) + " at once", std::string(kInited) + " at once"},
       false,
       1,
       false,
       false},
      {"an open session, \"/me\" answered, no friends",
       open,
       1000,
       {std::string(kInited) + " later"},
       true,
       2,
       true,
       false},
      {"an open session, \"/me\" answered, two friends",
       with(open, {{"friends", friends}}),
       1000,
       {std::string(kInited) + " later"},
       true,
       2,
       true,
       true},
      {"an open session, \"/me\" failing",
       with(open, {{"me", "error"}, {"friends", friends}}),
       1000,
       {std::string(kFailed) + " later", std::string(kInited) + " later"},
       true,
       1,
       false,
       false},
      {"an open session, \"/me\" silent for 29 s", with(open, {{"me", "silent"}}), 29'000, {}, true, 2, true, false},
      {"an open session, \"/me\" silent for 30 s",
       with(open, {{"me", "silent"}}),
       30'100,
       {std::string(kFailed) + " later", std::string(kInited) + " later"},
       true,
       1,
       false,
       false},
  };
  // A whole new game and server for each case, so the counts of requests below start from zero.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SocialGame g(c.social);
    g.startToInit();
    // With an open session the layer says connected, with platform 2, before "/me" has been
    // answered. A failure or an expiry takes both back, which the second round of checks looks at.
    EXPECT_EQ(g.layer->isSocialConnected(), c.connectedAfterInit);
    EXPECT_EQ(g.layer->platformId, c.connectedAfterInit ? 2 : 1);
    EXPECT_FALSE(g.layer->isConnecting()) << "init returns with the attempt settled";
    // Game time, so the long cases do not really wait. The silent "/me" is checked at 29 s, with
    // no event yet, and at 30.1 s, with the failure and the ready event both there.
    g.game->stepMs(c.waitMs);
    // What to wait for depends on the case. With friends it is the mail request; without them the
    // synchronisation, and then some time for a request that should not come. The 29 s case has no
    // event yet and so nothing to wait for.
    if (c.friendsFetched) {
      EXPECT_TRUE(g.waitFor([&] { return g.heard("get_account_messages") > 0; }));
    } else if (!c.events.empty()) {
      // Ready: the first synchronisation goes out; what the friends would bring follows it.
      EXPECT_TRUE(g.waitFor([&] { return g.heard("full_synchronization") > 0; }));
      g.settle();
    }
    EXPECT_EQ(SocialPelloria::events, c.events);
    EXPECT_EQ(g.layer->platformId, c.platformId);
    EXPECT_EQ(g.layer->isSocialConnected(), c.connected);
    EXPECT_FALSE(g.layer->isConnecting());
    EXPECT_EQ(g.heard("get_friends_progress") > 0, c.friendsFetched);
    EXPECT_EQ(g.heard("get_account_messages") > 0, c.friendsFetched);
    // The account is known once "/me" was answered. At 29 s the layer still counts as connected
    // but has no account data, so that case is left out.
    if (c.connected && !c.events.empty()) {
      EXPECT_EQ(g.user().id(), json("100"));
      EXPECT_EQ(g.user().firstName(), "Ann");
      EXPECT_EQ(g.user().friends().size(), c.friendsFetched ? 2u : 0u);
    }
  }
}

TEST(FBSocialManagerInit, AnAnswerAfterTheExpiryIsDropped) {
  // The answer takes 40 s against a limit of 30 s. The checks at 31 s and 41 s lie after the
  // expiry and after the late answer.
  SocialGame g(json{{"account", kAccount}, {"sessionOpen", true}, {"delayMs", 40'000}});
  g.startToInit();
  g.game->stepMs(31'000);
  EXPECT_EQ(SocialPelloria::events,
            (std::vector<std::string>{std::string(kFailed) + " later", std::string(kInited) + " later"}));
  g.game->stepMs(10'000);
  EXPECT_EQ(SocialPelloria::events.size(), 2u) << "the late \"/me\" reply changes nothing";
  // The late answer carried id "100"; a null id shows that it was not applied and the player is
  // still a guest.
  EXPECT_TRUE(g.user().id().is_null());
  EXPECT_EQ(g.layer->platformId, 1);
}

TEST(FBSocialManagerInit, ASlowMeOverwritesNoStoredProfile) {
  // Declared outside the block so the directory outlives both games. The first game ends with the
  // block, before the second one opens the same files.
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
  // Reads the store itself, not the user in memory. The default of -1 tells a lost profile apart
  // from one overwritten with the 0 of a new user.
  const auto storedCheese = [&] {
    return platform::LocalStore::getLocal(ProfileManager::STORE_NAME)
        ->get(ProfileManager::PROFILE_KEY)
        .value("cheesePurchased", -1);
  };
  // A delay of 20 s is slow but below the 30 s limit, so this answer is accepted and the profile
  // can load.
  SocialGame g(json{{"account", kAccount}, {"sessionOpen", true}, {"delayMs", 20'000}}, json::object(), data.path());
  g.startToInit();
  // Looks after each second up to the nineteenth, one before the answer. The user in memory has 0
  // cheese all this time, so any save before loading would put 0 over the stored 77.
  for (int second = 0; second < 19; ++second) {
    g.game->stepMs(1000);
    ASSERT_EQ(storedCheese(), 77) << "after " << second + 1 << " s";
    ASSERT_EQ(g.user().cheesePurchased(), 0) << "the stored profile is not loaded yet";
  }
  ASSERT_TRUE(g.stepToInited());
  // The event comes first and the profile may be loaded just after it, so two more frames pass
  // before the user is read.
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
    // Start-up has to finish first. With no open session it ends in a failure and a ready event of
    // its own, and clearing the list keeps those out of the comparison below.
    ASSERT_TRUE(g.stepToInited());
    SocialPelloria::events.clear();
    g.layer->connect();
    // Between the call and the answer the layer is connecting but not connected; the two flags
    // change places on success and both end false on a failure.
    EXPECT_TRUE(g.layer->isConnecting());
    EXPECT_FALSE(g.layer->isSocialConnected());
    // The ready event closes the failed roads too, after the failure event, so one wait serves all
    // three answers.
    ASSERT_TRUE(g.stepToInited());
    EXPECT_EQ(SocialPelloria::events, c.events);
    EXPECT_EQ(g.layer->isSocialConnected(), c.connected);
    EXPECT_FALSE(g.layer->isConnecting());
    EXPECT_EQ(g.layer->platformId, c.connected ? 2 : 1);
    const auto opened = socialCalls("openSession");
    ASSERT_EQ(opened.size(), 1u);
    // The journal keeps the arguments as an array, and the one argument is itself a list of
    // permissions, hence the double nesting.
    EXPECT_EQ(opened[0], json::array({json::array({"user_friends"})}));
    // The right to publish is asked for separately, once the session has opened, so a cancelled or
    // failed login must not lead to this call.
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
  // The events were not cleared here: the first ready event belongs to start-up, the second to
  // connect().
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
  // The record links hand out a general display; the cast is needed to reach the number of
  // pictures still loading.
  auto* art = dynamic_cast<RecordArt*>(&RecordLinks::display());
  ASSERT_NE(art, nullptr);
  // Four requests are the own picture and three friends. The request count alone would be too
  // early, since the last picture may still be loading, hence the third condition.
  ASSERT_TRUE(g.waitFor(
      [&] { return g.user().friends().size() == 3 && g.pictures.requests().size() == 4 && art->loading() == 0; }));
  // Counting by full address and comparing the whole map shows both that nothing was asked twice
  // and that nothing else was asked.
  std::map<std::string, int> asked;
  for (const auto& seen : g.pictures.requests()) ++asked[seen.path + "?" + seen.query];
  EXPECT_EQ(asked, (std::map<std::string, int>{{"/pictures/100/picture?type=square", 1},
                                               {"/pictures/5/picture?type=square", 1},
                                               {"/pictures/9/picture?type=square", 1},
                                               {"/pictures/7/picture?type=square", 1}}));
  // The three friends take the places 0 to 2, so a value of 3 or more lies past the last of them,
  // although the second one failed.
  EXPECT_GE(g.layer->loadingUserId, 3) << "the chain ran to the end";
  EXPECT_TRUE(g.user().isPhotoLoaded());
  const auto& friends = g.user().friends();
  EXPECT_TRUE(friends[0]->isPhotoLoaded());
  EXPECT_FALSE(friends[1]->isPhotoLoaded()) << "the failed friend keeps the default picture";
  // The address is kept even though its picture did not load, so a failure shows in isPhotoLoaded
  // and not in an empty address.
  EXPECT_EQ(friends[1]->photoURL(), g.pictures.url("/pictures/9/picture?type=square"));
  EXPECT_TRUE(friends[2]->isPhotoLoaded());
  EXPECT_EQ(art->loading(), 0u);
}

TEST(FBSocialManagerPictures, TheIdIsOnePathSegmentAndARefusedEndpointLoadsNothing) {
  {
    // The endpoint ends in a slash on purpose: the addresses below must not contain a double one.
    SocialGame g(json{{"account", kAccount}, {"sessionOpen", true}},
                 {{"socialPictureEndpoint", "https://pictures.example/graph/"}});
    g.startToInit();
    EXPECT_EQ(g.layer->pictureAddress(json("100")), "https://pictures.example/graph/100/picture?type=square");
    // The slashes, the space, the question mark and the hash are escaped and the dots stay, so an
    // id can neither add a path segment nor begin a query of its own.
    EXPECT_EQ(g.layer->pictureAddress(json("../a b/?x#")),
              "https://pictures.example/graph/..%2Fa%20b%2F%3Fx%23/picture?type=square");
    // An id may also arrive as a number; it is written as plain text, without quotes.
    EXPECT_EQ(g.layer->pictureAddress(json(42)), "https://pictures.example/graph/42/picture?type=square");
  }
  // Refused are a plain http address, one that carries a query, and a text that has no scheme.
  for (const char* endpoint : {"http://pictures.example", "https://pictures.example/?size=1", "pictures"}) {
    SCOPED_TRACE(endpoint);
    SocialGame g(json{{"account", kAccount}, {"sessionOpen", true}, {"friends", json::array({person("5", "Bo")})}},
                 {{"socialPictureEndpoint", endpoint}});
    g.startToInit();
    // The friends must have arrived first, or the empty addresses below would prove nothing; the
    // 30 frames after it give the picture chain time to run.
    ASSERT_TRUE(g.game->stepUntil([&] { return !g.user().friends().empty(); }, 600));
    g.game->step(30);
    EXPECT_EQ(g.layer->pictureAddress(json("5")), std::nullopt);
    EXPECT_TRUE(g.user().photoURL().empty());
    EXPECT_TRUE(g.user().friends()[0]->photoURL().empty());
    const auto& lines = platform::Trace::captured();
    // The refusal is traced once, although the player's picture, the friend's and the direct call
    // above all needed the endpoint.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("picture endpoint is refused") != std::string::npos; }),
        1);
  }
}

// ---- Dialogs -------------------------------------------------------------------------------

std::string tableText(const char* id) {
  const auto text = DataHooks::text(id);
  // EXPECT and not ASSERT, because a function that returns a value cannot use the latter. A
  // missing text is reported and goes on as an empty string.
  EXPECT_TRUE(text.has_value()) << id << " is in no string table";
  return text.value_or("");
}

// A connected player with friends 5 ("Bo") and 9 ("Cy").
class ConnectedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    g.startToInit();
    ASSERT_TRUE(g.stepToInited());
    // Waiting for the mail request as well means the requests that start-up makes for the friends
    // are out of the way, so the tests can count from here.
    ASSERT_TRUE(g.waitFor([&] { return g.user().friends().size() == 2 && g.heard("get_account_messages") > 0; }));
  }
  // The friend must exist, as the pointer is not checked: "5" and "9" are the ids to use in this
  // fixture. The user keeps the ownership.
  Friend& friendOf(const char* id) { return *g.user().getFriend(json(id)); }
  // The last dialog the network was asked to open: its name and parameters.
  json lastDialog() const {
    const auto dialogs = socialCalls("dialog");
    // The journal is in order, so the last entry is the newest. Without any dialog the result is a
    // null json, which equals none of the expected ones.
    return dialogs.empty() ? json() : dialogs.back();
  }

  SocialGame g{json{
      {"account", kAccount}, {"sessionOpen", true}, {"friends", json::array({person("5", "Bo"), person("9", "Cy")})}}};
};

struct DialogCase {
  const char* what;
  std::function<void(FBSocialManager&, Friend&)> open;
  // A function and not a value, so that the texts are looked up while the case runs and a missing
  // one is reported under that case's name.
  std::function<json()> parameters;
};

TEST_F(ConnectedGame, TheDialogsCarryTheirParameters) {
  using Mail = std::shared_ptr<MailMessage>;
  // Packs the booster's type and two further numbers into one item id, so the dialog has to unpack
  // it to find the text for balls.
  const int ballsForLevel = MessageItemTypes::encodeBoosterLevelId(BoosterType::TYPE_ADD_BALLS, 0, 3);
  const std::vector<DialogCase> cases = {
      {"one friend, a text and the key the request carries back",
       [](FBSocialManager& s, Friend& f) { s.showRequestBox(f, "Hi", "msgId=7"); },
       [] {
         return json{{"method", "apprequests"}, {"message", "Hi"}, {"to", "5"}, {"data", "msgId=7"}};
       }},
      {"one friend, a gift of a life",
       [](FBSocialManager& s, Friend& f) {
         // Message type 1 becomes the action "send" and type 101 in the next case "askfor"; the
         // item id goes along as object_id. The empty key adds no "data" field.
         s.showRequestBox(f, "Take it", "", std::make_shared<MailMessage>(1, 1, nullptr));
       },
       [] {
         return json{
             {"method", "apprequests"}, {"message", "Take it"}, {"to", "5"}, {"action_type", "send"}, {"object_id", 1}};
       }},
      {"one friend, a request for a key",
       [](FBSocialManager& s, Friend& f) {
         s.showRequestBox(f, "Help", "", std::make_shared<MailMessage>(101, 21, nullptr));
       },
       [] {
         return json{
             {"method", "apprequests"}, {"message", "Help"}, {"to", "5"}, {"action_type", "askfor"}, {"object_id", 21}};
       }},
      {"several friends: a request for extra balls is titled as a balls request",
       [ballsForLevel](FBSocialManager& s, Friend&) {
         s.showMultiRequestBox(Mail(new MailMessage(101, ballsForLevel, nullptr)));
       },
       [] {
         return json{{"method", "apprequests"},
                     {"title", tableText("ballsRequestText")},
                     {"message", tableText("ballsRequestText")},
                     {"frictionless", true}};
       }},
      {"several friends, leaving out the listed",
       [](FBSocialManager& s, Friend&) {
         s.showMultiRequestBox(Mail(new MailMessage(1, 1, nullptr)), std::vector<std::string>{"9"});
       },
       [] {
         return json{{"method", "apprequests"},
                     {"title", tableText("lifeGiftText")},
                     {"message", tableText("lifeGiftText")},
                     {"frictionless", true},
                     {"exclude_ids", {"9"}}};
       }},
      {"several friends, an empty list leaves nobody out",
       [](FBSocialManager& s, Friend&) {
         // An empty list must leave the field out, not send an empty "exclude_ids".
         s.showMultiRequestBox(Mail(new MailMessage(110, 0, nullptr)), std::vector<std::string>{});
       },
       [] {
         return json{{"method", "apprequests"},
                     {"title", tableText("inviteRequestText")},
                     {"message", tableText("inviteRequestText")},
                     {"frictionless", true}};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.open(*g.layer, friendOf("5"));
    // The journal has the dialog's name and then its parameters. The comparison is exact, so an
    // additional field fails it just as a missing one does.
    EXPECT_EQ(lastDialog(), json::array({"apprequests", c.parameters()}));
  }
}

TEST_F(ConnectedGame, AskingFriendsLeavesOutThoseAskedWithinADay) {
  const int64_t now = platform::Clock::wallMillis();
  // Friend 9 was asked one second ago and is left out. Friend 5 was asked exactly one period ago,
  // which already counts as over, so the edge belongs to those who may be asked again.
  friendOf("9").updateSentMessageTime(101, 1, now - 1000);
  friendOf("5").updateSentMessageTime(101, 1, now - Friend::SEND_REQUEST_PERIOD);
  ScreenManager::instance->showFriendScreen(101, 1);
  EXPECT_EQ(lastDialog()[1].value("exclude_ids", json()), json::array({"9"}));
  EXPECT_EQ(lastDialog()[1]["title"], tableText("lifeRequestText"));
  // The request is kept until the dialog answers. It has no friend yet, because who gets it is
  // decided by the player's choice.
  ASSERT_TRUE(g.layer->requestMessage);
  EXPECT_EQ(g.layer->requestMessage->messageType(), 101);
  EXPECT_EQ(g.layer->requestMessage->itemId(), 1);
  EXPECT_EQ(g.layer->requestMessage->getFriend(), nullptr);
  // A given list stands as it is.
  ScreenManager::instance->showFriendScreen(101, 21, std::vector<std::string>{"5", "7"});
  EXPECT_EQ(lastDialog()[1].value("exclude_ids", json()), json::array({"5", "7"}));
  EXPECT_EQ(g.layer->requestMessage->itemId(), 21);
}

struct ChoiceCase {
  const char* what;
  json answer;
  // The ids in the order they were chosen; empty means that no command may go out.
  std::vector<std::string> sentTo;
};

TEST_F(ConnectedGame, TheChosenFriendsGetOneRequestEachInOneCommand) {
  // The first answer has its brackets escaped: "to%5B0%5D" stands for "to[0]". The indexes are
  // read from 0 upwards until one is missing, so in the second case to[3] is not reached and 9 is
  // sent once. The ids 7 and 8 are not friends and drop out.
  const std::vector<ChoiceCase> cases = {
      {"a friend and a stranger", {{"params", "to%5B0%5D=5&to%5B1%5D=7"}}, {"5"}},
      {"both friends, written plainly, the index gap ends the list",
       {{"params", "to[0]=9&to[1]=5&to[3]=9"}},
       {"9", "5"}},
      {"only strangers", {{"params", "to%5B0%5D=7&to%5B1%5D=8"}}, {}},
      {"no index 0", {{"params", "to%5B1%5D=5"}}, {}},
      {"no params", {{"request", "12"}}, {}},
      {"a cancel: no answer", nullptr, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Stands in for the dialog that would have left this message behind; its type and item must
    // turn up in the requests sent. It is set anew for every case.
    g.layer->requestMessage = std::make_shared<MailMessage>(101, 21, nullptr);
    const int before = g.heard("send_account_messages");
    g.layer->friendsSelected(c.answer);
    // With nobody to send to there is no request to wait for, so the case gives one some time to
    // appear and compares the count.
    if (c.sentTo.empty()) {
      g.settle();
      EXPECT_EQ(g.heard("send_account_messages"), before);
      continue;
    }
    ASSERT_TRUE(g.waitFor([&] { return g.heard("send_account_messages") == before + 1; }));
    std::vector<std::string> sentTo;
    for (const auto& request : g.server.requests()) {
      if (request.service != "send_account_messages") continue;
      // The server keeps the commands of the earlier cases too. Starting afresh at each one leaves
      // the recipients of the last command in the list.
      sentTo.clear();
      for (const auto& message : request.body.value("messages", json::array())) {
        EXPECT_EQ(message.value("type", 0), 101);
        EXPECT_EQ(message.value("item", 0), 21);
        sentTo.push_back(message.value("account_id", ""));
      }
    }
    EXPECT_EQ(sentTo, c.sentTo);
  }
}

TEST_F(ConnectedGame, TheSeveralFriendsDialogsAnswerSendsTheRequests) {
  // The stand-in's dialog chooses every friend that is not left out.
  ScreenManager::instance->showFriendScreen(101, 1, std::vector<std::string>{"9"});
  ASSERT_TRUE(g.waitFor([&] { return g.heard("send_account_messages") == 1; }));
  // Compared as raw text, so the order of the fields and the way numbers and strings are written
  // count as well, not just the values.
  EXPECT_TRUE(g.server.requests().back().raw.find(R"("type":101,"item":1,"account_id":"5")") != std::string::npos)
      << g.server.requests().back().raw;
}

// ---- Stories --------------------------------------------------------------------------------

// A story as the network was asked for it: the graph path, and the object's fields.
struct Story {
  std::string path;
  json object;
};

std::vector<Story> storiesSince(std::size_t first) {
  std::vector<Story> out;
  const auto posts = socialCalls("graph");
  // The start is a place among the graph calls, taken as their number before the stories were
  // posted.
  for (std::size_t i = first; i < posts.size(); ++i) {
    const json& args = posts[i];
    // The graph arguments are the path, the parameters and the method. Calls that read from the
    // graph have another method and are skipped.
    if (args[2] != "POST") continue;
    const json parameters = args[1];
    json object;
    // The object travels as JSON text inside a parameter, whatever that parameter is called, so
    // each value is parsed in turn; with several parameters the last would stand.
    for (const auto& [key, text] : parameters.items()) object = json::parse(text.get<std::string>(), nullptr, false);
    out.push_back({args[0].get<std::string>(), object});
  }
  return out;
}

struct StoryCase {
  const char* what;
  std::function<void(FBSocialManager&, User&)> post;
  // Path, object word, picture, title and description of each story.
  std::vector<std::vector<std::string>> stories;
  // Null where the test has nothing to check; it does not assert that no event was reported.
  const char* analytics;  // the event reported with it, or none
};

TEST_F(ConnectedGame, EachStoryHasItsWordsPictureAndTexts) {
  // Every story text shows which placeholder was replaced, and only at its first occurrence.
  auto tables = DataHooks::current().getString;
  // The original function is copied into the new one, which passes other ids on to it. With each
  // placeholder written twice, a replacement that touched both, or the wrong one, changes the
  // expected text.
  DataHooks::current().getString = [tables](std::string_view id) -> std::optional<std::string> {
    if (id.rfind("tellFriends", 0) == 0) return std::string(id) + " XX XX YYY YYY FFF FFF EEE EEE";
    return tables(id);
  };
  const std::string base = ServicesSettings::get().storyBaseURL;
  ASSERT_FALSE(base.empty());
  Friend& bo = friendOf("5");
  Friend& cy = friendOf("9");
  LevelProgress& level = *g.user().getLevelProgress(0, 5);
  // Two plays are needed so that there is an earlier best. A friend counts as beaten from 100 up
  // to but not including 200: neither ahead of the player before, nor level with the player now.
  level.setScores(100);
  level.setScores(200);  // best before 100, this play 200
  const std::string title = level.title().value_or("");
  const std::string picture5 = bo.photoURL();
  // Without an address the image would be empty on both sides and the comparison of the friend
  // stories would show little.
  ASSERT_EQ(picture5.rfind("http", 0), 0u);
  auto gift = [](int item, std::shared_ptr<Friend> to) { return MailMessage(1, item, std::move(to)); };
  const std::string all = " XX XX YYY YYY FFF FFF EEE EEE";
  const std::vector<StoryCase> cases = {
      {"a level passed",
       [&](FBSocialManager& s, User&) { s.postOnWallLevel(level, nullptr); },
       {{"me/pelloria:complete", "level", base + "/achievements/images/levelPassed_fb.png",
         "tellFriendsLevelTitle " + title + " XX YYY YYY FFF FFF EEE EEE",
         "tellFriendsLevel " + title + " XX 200 YYY FFF FFF EEE EEE"}},
       "FB open story level"},
      {"friends beaten: scores 150 and 100 (the best before) beaten; -1, 0, 200 and 250 not",
       [&](FBSocialManager& s, User&) {
         // Both friends lie in the range here, 100 being its lower edge, so two stories are
         // expected. The four rounds that follow must add none: -1 and 0 are below it, 200 is a
         // draw and 250 is still ahead.
         bo.setHighScore(0, 5, 150);
         cy.setHighScore(0, 5, 100);
         s.postOnWallBeatedFriendsLevel(level);
         for (int score : {-1, 0, 200, 250}) {
           bo.setHighScore(0, 5, score);
           cy.setHighScore(0, 5, score);
           s.postOnWallBeatedFriendsLevel(level);
         }
       },
       {{"me/pelloria:beat", "friend", picture5, "tellFriendsLevelTitle " + title + " XX YYY YYY Bo FFF EEE EEE",
         "tellFriendsBeat XX XX 200 YYY FFF FFF EEE EEE"},
        {"me/pelloria:beat", "friend", cy.photoURL(), "tellFriendsLevelTitle " + title + " XX YYY YYY Cy FFF EEE EEE",
         "tellFriendsBeat XX XX 200 YYY FFF FFF EEE EEE"}},
       nullptr},
      {"an experiment unlocked",
       [&](FBSocialManager& s, User& u) { s.postOnWallExperiment(*u.getExperimentProgress(2)); },
       {{"me/pelloria:unlock", "experiment", base + "/achievements/images/exp_unlockedPost.png",
         "tellFriendsExperimentTitle XX XX YYY YYY FFF FFF 3 EEE", "tellFriendsExperiment" + all}},
       nullptr},
      {"the four gifts; a booster of kind 50 and another booster for a level give none",
       [&](FBSocialManager& s, User&) {
         // In this order the first four items give the lockpick, life, moves and time stories; the
         // last two are boosters without a story and must be passed over.
         for (int item : {21, 1, MessageItemTypes::encodeBoosterLevelId(BoosterType::TYPE_ADD_BALLS, 0, 3),
                          MessageItemTypes::encodeBoosterLevelId(BoosterType::TYPE_ADD_TIME, 1, 2),
                          MessageItemTypes::encodeBoosterId(1), MessageItemTypes::encodeBoosterLevelId(102, 0, 3)})
           s.postOnWallGiftSent(gift(item, g.user().getFriend(json("5"))));
         // A gift without a friend is still posted, with the placeholder for the name left as it
         // was; this is the fifth expected story.
         s.postOnWallGiftSent(gift(1, nullptr));
       },
       {{"me/pelloria:gift", "lockpick", base + "/achievements/images/giftKey_fb1.png", "tellFriendsGiftTitle" + all,
         "tellFriendsLocpick XX XX YYY YYY Bo FFF EEE EEE"},
        {"me/pelloria:gift", "life", base + "/achievements/images/giftLife_fb1.png", "tellFriendsGiftTitle" + all,
         "tellFriendsLife XX XX YYY YYY Bo FFF EEE EEE"},
        {"me/pelloria:gift", "moves", base + "/achievements/images/giftMoves_fb1.png", "tellFriendsGiftTitle" + all,
         "tellFriendsMoves XX XX YYY YYY Bo FFF EEE EEE"},
        {"me/pelloria:gift", "time", base + "/achievements/images/giftTime_fb1.png", "tellFriendsGiftTitle" + all,
         "tellFriendsTime XX XX YYY YYY Bo FFF EEE EEE"},
        {"me/pelloria:gift", "life", base + "/achievements/images/giftLife_fb1.png", "tellFriendsGiftTitle" + all,
         "tellFriendsLife" + all}},
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t first = socialCalls("graph").size();
    c.post(*g.layer, g.user());
    const auto stories = storiesSince(first);
    // Stops the test on a different number, as the loop below indexes both lists together.
    ASSERT_EQ(stories.size(), c.stories.size());
    for (std::size_t i = 0; i < stories.size(); ++i) {
      const auto& want = c.stories[i];
      EXPECT_EQ(stories[i].path, want[0]);
      // The whole object is compared, so an extra field would fail too. The address is the same
      // redirect page for every story; what differs is the type, the image and the texts.
      EXPECT_EQ(stories[i].object, (json{{"app_id", ServicesSettings::get().socialAppId},
                                         {"type", std::string("pelloria:") + want[1]},
                                         {"url", base + "/achievements/redirect.html"},
                                         {"image", want[2]},
                                         {"title", want[3]},
                                         {"description", want[4]}}));
    }
    if (c.analytics) {
      EXPECT_TRUE(analyticsHeard(c.analytics));
    }
  }
  // Puts the real tables back, as the replacement would otherwise go on answering for these texts.
  DataHooks::current().getString = tables;
}

TEST_F(ConnectedGame, ATrophyIsAnObjectThenASharedStory) {
  Achievement trophy(1, 0);
  // The trophy's own title is set but must not appear: the object takes the text handed to the
  // call as its title, and the description from the trophy.
  trophy.setTitleStringId("titleRunnerTrophy4");
  trophy.setDescriptionStringId("descriptionSendLifeTrophy0");
  const std::string base = ServicesSettings::get().storyBaseURL;
  const std::size_t first = socialCalls("graph").size();
  g.layer->postOnWallAchievement("I did it", &trophy);
  // Without a trophy there is no description to look up, and a fixed sentence takes its place.
  g.layer->postOnWallAchievement("Me too");
  const auto objects = storiesSince(first);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].path, "me/objects/pelloria:trophy");
  EXPECT_EQ(objects[0].object, (json{{"app_id", ServicesSettings::get().socialAppId},
                                     {"title", "I did it"},
                                     {"description", tableText("descriptionSendLifeTrophy0")},
                                     {"image", base + "/achievements/images/achievement_fb.png"},
                                     {"url", base + "/achievements/redirect.html"}}));
  EXPECT_EQ(objects[1].object["description"], "What about you?");
  EXPECT_TRUE(analyticsHeard("FB open story achievement")) << "reported at once";
  // The share dialog needs the id of the new object, so it opens after the network has answered,
  // unlike the analytics event checked before it.
  ASSERT_TRUE(g.waitFor([] { return socialCalls("dialog").size() == 2; }));
  for (const json& dialog : socialCalls("dialog")) {
    EXPECT_EQ(dialog[0], "share_open_graph");
    EXPECT_EQ(dialog[1]["action_type"], "pelloria:get");
    // The properties are JSON text inside the parameters and have to be parsed a second time. The
    // trophy is a string there: the created object's id, not the object.
    const json properties = json::parse(dialog[1]["action_properties"].get<std::string>());
    EXPECT_TRUE(properties["trophy"].is_string()) << properties;
  }

  // A refused object opens no share dialog.
  platform::SocialStandIn::Script refusing;
  refusing.account = platform::SocialStandIn::Script::Person{"100", "Ann"};
  refusing.sessionOpen = true;
  refusing.trophyObject = "error";
  platform::OutsideServices::setSocial(
      std::make_shared<platform::SocialStandIn>(refusing, platform::OutsideServices::sharedJournal()));
  g.layer->postOnWallAchievement("Again", &trophy);
  g.game->step(30);
  // The third object was asked for and refused; the number of dialogs stays at the two from
  // before.
  EXPECT_EQ(storiesSince(first).size(), 3u);
  EXPECT_EQ(socialCalls("dialog").size(), 2u);
}

TEST_F(ConnectedGame, TheLevelSlotPostsThenCallsBack) {
  LevelProgress& level = *g.user().getLevelProgress(0, 0);
  const std::size_t first = socialCalls("graph").size();
  int calledBack = 0;
  // The level popup reaches the social layer through this slot, which the game has to have filled
  // by now; calling an empty function would throw.
  ASSERT_TRUE(LevelPopupHooks::postOnWallLevel);
  LevelPopupHooks::postOnWallLevel(level, [&] { ++calledBack; });
  // A null callback is allowed: the story is still posted, and the count below stays at one.
  LevelPopupHooks::postOnWallLevel(level, nullptr);
  EXPECT_EQ(calledBack, 1);
  EXPECT_EQ(storiesSince(first).size(), 2u);
  // The win popup's Close asks the server for the friends' progress again.
  const int before = g.heard("get_friends_progress");
  ASSERT_TRUE(LevelPopupHooks::updateFriendsProgress);
  LevelPopupHooks::updateFriendsProgress();
  EXPECT_TRUE(g.waitFor([&] { return g.heard("get_friends_progress") == before + 1; }));
}

TEST(FBSocialManagerGuest, NothingReachesTheNetworkWhileNotConnected) {
  // The network knows an account and a friend, but no session is open, so the game stays a guest
  // although a login would be possible.
  SocialGame g(json{{"account", kAccount}, {"friends", json::array({person("5", "Bo")})}});
  g.startToInit();
  ASSERT_TRUE(g.stepToInited());
  // Start-up itself writes to the journal, so the test compares with its length once the layer is
  // ready.
  const std::size_t lines = platform::OutsideServices::journal().lines("social").size();
  // A guest's friends list has not been fetched, so the friend for the request and the gift is
  // made by hand.
  auto f = std::make_shared<Friend>(json("5"));
  LevelProgress& level = *g.user().getLevelProgress(0, 0);
  // Gives the level a score, so the stories about it are not missing merely because there was
  // nothing to tell.
  level.setScores(300);
  int calledBack = 0;
  g.layer->showRequestBox(*f, "Hi", "");
  g.layer->showMultiRequestBox(std::make_shared<MailMessage>(101, 1, nullptr));
  LevelPopupHooks::postOnWallLevel(level, [&] { ++calledBack; });
  g.layer->postOnWallBeatedFriendsLevel(level);
  g.layer->postOnWallExperiment(*g.user().getExperimentProgress(1));
  g.layer->postOnWallGiftSent(MailMessage(1, 1, f));
  Achievement trophy(1, 0);
  g.layer->postOnWallAchievement("I did it", &trophy);
  g.game->step(30);
  EXPECT_EQ(platform::OutsideServices::journal().lines("social").size(), lines);
  EXPECT_FALSE(analyticsHeard("FB open story level"));
  EXPECT_FALSE(analyticsHeard("FB open story achievement"));
  EXPECT_EQ(calledBack, 1) << "a waiting caller goes on";
}

// ---- Logging out ----------------------------------------------------------------------------

TEST_F(ConnectedGame, LoggingOutForgetsTheAccountAndKeepsTheRecord) {
  User& user = g.user();
  // The first synchronisation has to be finished, or its request could arrive after the count
  // below and look like one made by logging out.
  ASSERT_TRUE(g.waitFor([&] { return user.synced(); }));
  user.setCheesePurchased(40);
  // From here on something is put into each place that logging out must empty: the mail, the game
  // id in memory and in the store, and a log. Checking them for emptiness would prove little
  // otherwise.
  MessagesManager::instance().addMessage(std::make_shared<MailMessage>(1, 1, user.friends()[0]));
  NetworkManager::instance->setGameId(1234);
  NetworkManager::instance->saveSharedData();
  RecordLinks::logs().cheeseEarned(5);
  ASSERT_FALSE(ServerLogsManager::instance().cheeseLog().encodedEvents().empty());
  // Taken last, directly before logging out, so a request sent by the preparations so far is not
  // held against it.
  const std::size_t requests = g.server.requests().size();

  g.layer->logout();
  EXPECT_EQ(g.layer->platformId, 1);
  EXPECT_FALSE(g.layer->isSocialConnected());
  EXPECT_FALSE(g.layer->isConnecting());
  EXPECT_TRUE(user.id().is_null());
  EXPECT_FALSE(user.fullSyncDone());
  EXPECT_TRUE(user.friends().empty());
  EXPECT_TRUE(MessagesManager::instance().messages().empty());
  EXPECT_TRUE(NetworkManager::instance->gameId().is_null());
  // The id is kept twice, in memory and in the local store; one left in the store could come back
  // at the next start.
  EXPECT_TRUE(platform::LocalStore::getLocal(NetworkManager::STORE_NAME)->get(NetworkManager::GAME_ID_KEY).is_null());
  // The logs are of different classes, and the casts bring them to their common base so that one
  // list can hold them.
  for (const Log* log : {static_cast<const Log*>(&ServerLogsManager::instance().cheeseLog()),
                         static_cast<const Log*>(&ServerLogsManager::instance().livesLog()),
                         static_cast<const Log*>(&ServerLogsManager::instance().boostersLog()),
                         static_cast<const Log*>(&ServerLogsManager::instance().upgradesLog())})
    EXPECT_TRUE(log->encodedEvents().empty());
  // Read from the store and not from the user, which shows that logging out has saved the cleared
  // id and the guest's platform, while the cheese of 40 was written along with them.
  const json stored = platform::LocalStore::getLocal(ProfileManager::STORE_NAME)->get(ProfileManager::PROFILE_KEY);
  EXPECT_TRUE(stored["id"].is_null());
  EXPECT_EQ(stored["platformId"], 1);
  EXPECT_EQ(stored["cheesePurchased"], 40) << "the local record stays";
  EXPECT_EQ(user.cheesePurchased(), 40);
  EXPECT_EQ(socialCalls("closeSession").size(), 1u);
  // Gives a request that should not come some frames and real time to arrive before the totals are
  // compared.
  g.settle();
  EXPECT_EQ(g.server.requests().size(), requests) << "saved without a synchronisation";
}

}  // namespace
}  // namespace pelloria::test
