// The daily gift in the real game, headless, against a loopback game server with a fixed clock:
// which days show received, what each showing gives, what goes to the server and what is saved.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "fb/ConnectingFBPopup.h"
#include "platform/display/Clip.h"
#include "platform/net/HttpClient.h"
#include "screens/ScreenManager.h"
#include "screens/daily/DailyGiftCard.h"
#include "screens/daily/DailyGiftPopup.h"
#include "social/SocialManager.h"
#include "support/GameFixture.h"
#include "support/LoopbackGameServer.h"
#include "support/TempDir.h"
#include "tarnquill/utils/DateUtils.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::test::GameFixture;
using pelloria::test::LoopbackGameServer;

namespace {

constexpr int64_t kServerTime = 1427878800000;  // 2015-04-01T09:00:00Z
constexpr int64_t kHour = 3'600'000;
constexpr int64_t kDay = 24 * kHour;

// Waits in real time for something the server's answer brings about. It polls the HTTP client
// itself and steps no game frame, so animations and game timers stand still meanwhile. The
// condition is tried once more after the deadline, so a result that arrives during the last sleep
// still counts.
bool waitFor(const std::function<bool()>& done, int milliseconds = 5000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    if (platform::HttpClient* http = platform::HttpClient::instance()) http->poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// A connected player (account 1001 with an open session) whose first synchronisation the server
// has answered.
class DailyGiftTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Server and game start from the same instant, so ages worked out from the game's server time
    // agree with what the server reports.
    server.setServerTime(kServerTime);
    GameFixture::Options& options = game.options();
    options.serverURL = server.baseUrl();
    options.wallStart = kServerTime;
    options.seed = 7;
    options.services = {{"social", {{"account", {{"id", "1001"}, {"firstName", "Ann"}}}, {"sessionOpen", true}}}};
    game.start();
    // Frame by frame, giving the server time to answer before the expiry.
    ASSERT_TRUE(game.stepUntil([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return ProfileManager::currentUser && ProfileManager::currentUser->synced();
    }));
    ASSERT_TRUE(game.runToPlay());
    // The cases rely on starting as a connected player; the table below then overwrites this field
    // row by row.
    ASSERT_EQ(SocialManager::instance->platformId, SocialManager::PLATFORM_FACEBOOK);
  }

  // Valid only once SetUp has seen a current user; the pointer is not checked here.
  User& user() const { return *ProfileManager::currentUser; }
  DailyGiftPopup& popup() const { return *game.screens()->dailyGiftPopup; }
  // Keeps the order of the cards, so index 0 is day 1 and index 4 is day 5, matching the lists in
  // the table.
  std::vector<bool> received() const {
    std::vector<bool> out;
    for (const auto& card : popup().cards()) out.push_back(card->received());
    return out;
  }
  // The day whose card plays its animation, 0 for none.
  int animatedDay() const {
    // A card may own an animation that is not on display, so having a parent is what counts as
    // playing. The search stops at the first such card.
    for (const auto& card : popup().cards()) {
      if (card->animation() && card->animation()->parent()) return card->day();
    }
    return 0;
  }
  // Returns every gift command since the server began, never only the latest, so the tests compare
  // sizes before and after.
  std::vector<LoopbackGameServer::Request> giftRequests() const {
    std::vector<LoopbackGameServer::Request> out;
    for (auto& request : server.requests())
      if (request.service == "update_daily_gift") out.push_back(request);
    return out;
  }
  int boosters() const {
    int total = 0;
    // Adds up all kinds because the gift draws one of them; the sum rises by one whichever it is.
    for (const auto& [kind, amount] : user().boosters()) total += amount;
    return total;
  }
  json storedProfile() const {
    // Parsing runs with exceptions off, so a missing or broken file gives a discarded value. That
    // is not an object and becomes an empty profile, and the callers' default of -1 then fails the
    // comparison.
    const json store = json::parse(pelloria::test::TempDir::read(game.dataDir() / "userProfile.json"), nullptr, false);
    return store.is_object() ? store.value(ProfileManager::PROFILE_KEY, json::object()) : json::object();
  }
  bool okShown() const { return popup().okButton()->visible(); }
  // Shows the popup and lets its show animation end.
  void showPopup() {
    game.screens()->showDailyGiftPopup();
    ASSERT_TRUE(game.stepUntil([&] { return popup().shown(); }, 120));
  }
  // Waits until the view has left the stage, so that a following showPopup starts from a closed
  // popup rather than one still animating out.
  void closePopup() {
    game.back();
    ASSERT_TRUE(game.stepUntil([&] { return !popup().popupView()->stage(); }, 120));
  }

  // Declared before the game, so it is destroyed after it: the server outlives every request the
  // game may still have open.
  LoopbackGameServer server;
  GameFixture game;
};

// Tells which start time the command must carry: no command at all, the last gift's time plus one
// day, that time unchanged, or the server's own time.
enum class Sent { Nothing, MovedOn, Kept, ServerTime };

// One showing: the state put into the user before it, then what the cards, the purse, the cycle
// and the command must look like afterwards.
struct GiftCase {
  const char* what;
  bool connected;
  int cycle;
  std::optional<int64_t> sinceGift;  // none: no time of a last gift
  bool commandFails;
  std::vector<bool> received;
  // Zero means that no card may be animated, as in the rows without a gift.
  int animatedDay;
  // The gain of this showing, not the total; the same goes for the boosters.
  int cheese;
  int boosters;
  int cycleAfter;
  Sent sent;
};

// The rows run in one game on one user, so cheese and boosters pile up from row to row. Each row
// therefore sets its own cycle and last gift time and checks gains only.
TEST_F(DailyGiftTest, EachShowingGivesAtMostTheGiftThatIsDue) {
  const std::vector<bool> none(5, false);
  const std::vector<GiftCase> cases = {
      {"not connected: five inactive cards, no gift", false, 3, 30 * kHour, false, none, 0, 0, 0, 3, Sent::Nothing},
      {"cycle 3, the last gift 10 hours ago",
       true,
       3,
       10 * kHour,
       false,
       {true, true, true, false, false},
       0,
       0,
       0,
       3,
       Sent::Nothing},
      {"cycle 2, 30 hours: day 3",
       true,
       2,
       30 * kHour,
       false,
       {true, true, true, false, false},
       3,
       3,
       0,
       3,
       Sent::MovedOn},
      {"cycle 4 due: the booster of day 5",
       true,
       4,
       25 * kHour,
       false,
       {true, true, true, true, true},
       5,
       0,
       1,
       5,
       Sent::MovedOn},
      {"cycle 5 due: day 1 again",
       true,
       5,
       25 * kHour,
       false,
       {true, false, false, false, false},
       1,
       1,
       0,
       1,
       Sent::MovedOn},
      {"the last gift three days ago: a new cycle",
       true,
       3,
       3 * kDay,
       false,
       {true, false, false, false, false},
       1,
       1,
       0,
       1,
       Sent::ServerTime},
      {"a fresh connected player, cycle 0: day 1, the time kept",
       true,
       0,
       std::nullopt,
       false,
       {true, false, false, false, false},
       1,
       1,
       0,
       1,
       Sent::ServerTime},
      {"cycle 0 after a restart: day 1, the time not moved",
       true,
       0,
       2 * kHour,
       false,
       {true, false, false, false, false},
       1,
       1,
       0,
       1,
       Sent::Kept},
      {"the command fails: the gift is still given and saved",
       true,
       2,
       30 * kHour,
       true,
       {true, true, true, false, false},
       3,
       3,
       0,
       3,
       Sent::MovedOn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Setting the platform directly makes the player connected or not without a login or logout,
    // which would synchronise and change the record.
    SocialManager::instance->platformId =
        c.connected ? SocialManager::PLATFORM_FACEBOOK : SocialManager::PLATFORM_ANDROID;
    // Ages are counted back from the current server time, since earlier rows have moved the game's
    // clock on. For the row of 30 hours the last gift lies 30 hours before this moment.
    const int64_t now = User::calcCurrentServerTime();
    std::optional<int64_t> last;
    if (c.sinceGift) last = now - *c.sinceGift;
    user().setDailyGiftCycle(c.cycle);
    user().setLastServerLogin(last);
    const int cheese = user().cheesePurchased();
    const int boostersBefore = boosters();
    const size_t sentBefore = giftRequests().size();
    // Armed before the popup appears, because the showing itself sends the command.
    if (c.commandFails) server.failNext("update_daily_gift", LoopbackGameServer::Fault::httpError(500));

    showPopup();
    EXPECT_EQ(popup().connectButton()->visible(), !c.connected);
    EXPECT_EQ(popup().getCloseButton()->visible(), !c.connected);
    EXPECT_EQ(popup().text("stayLoggedText").visible(), !c.connected);
    // While the command is out the popup must show the wait animation and hold back its OK button.
    // Rows that send nothing skip this and have their final look as soon as the popup is shown.
    if (c.sent != Sent::Nothing) {
      EXPECT_TRUE(popup().waitAnim()->visible()) << "the command is out";
      EXPECT_FALSE(okShown());
      ASSERT_TRUE(waitFor([&] { return okShown(); }));
    }
    // The cards are read only now, after the command has ended, because the gift step changes
    // them.
    EXPECT_EQ(received(), c.received);
    EXPECT_EQ(animatedDay(), c.animatedDay);
    EXPECT_EQ(okShown(), c.connected);
    EXPECT_EQ(popup().text("comeBackText").visible(), c.connected);
    EXPECT_FALSE(popup().waitAnim()->visible());
    // In the failing row the gain is still 3, so an error answer ends the wait just as a success
    // does.
    EXPECT_EQ(user().cheesePurchased() - cheese, c.cheese);
    EXPECT_EQ(boosters() - boostersBefore, c.boosters);
    EXPECT_EQ(user().dailyGiftCycle(), c.cycleAfter);

    const auto sent = giftRequests();
    if (c.sent == Sent::Nothing) {
      EXPECT_EQ(sent.size(), sentBefore);
    } else {
      ASSERT_GT(sent.size(), sentBefore);
      const json& body = sent.back().body;
      EXPECT_EQ(body.value("cycle_number", -1), c.cycleAfter);
      // For cycle 2 and 30 hours the time moves on by 24 hours, to 6 hours before now. For cycle 0
      // and 2 hours it stays 2 hours before now. A new cycle takes the server's time, which does
      // not run on with the game's clock.
      const int64_t expected = c.sent == Sent::MovedOn ? *last + kDay : c.sent == Sent::Kept ? *last : kServerTime;
      EXPECT_EQ(body.value("start_gift_cycle_time", ""), tarnquill::to8601(expected));
      // The optional must hold a value before the next line reads it; the fresh player's row began
      // without one.
      ASSERT_TRUE(user().lastServerLogin());
      EXPECT_EQ(*user().lastServerLogin(), expected);
      // Saved with the gift in it.
      const json stored = storedProfile();
      // Compares the totals, since the stored profile holds the sum of all rows so far.
      EXPECT_EQ(stored.value("cheesePurchased", -1), user().cheesePurchased());
    }
    // Only the row that reaches day 5 gives a booster.
    if (c.boosters) {
      // The drawn kind's picture is in the fifth card.
      const auto& container = popup().cards()[4]->boosterContainer();
      ASSERT_TRUE(container);
      EXPECT_EQ(container->numChildren(), 1);
      EXPECT_TRUE(container->parent());
    }
    closePopup();
  }
}

TEST_F(DailyGiftTest, TheBackKeyLeavesAStalledCommandToGrantTheGiftAtItsExpiry) {
  user().setDailyGiftCycle(2);
  // With cycle 2 and 30 hours the gift of day 3 is due, the same state as in the table, so 3
  // cheese are expected.
  user().setLastServerLogin(User::calcCurrentServerTime() - 30 * kHour);
  const int cheese = user().cheesePurchased();
  // The server takes the command but gives no answer, so only the client's own time limit can end
  // it.
  server.failNext("update_daily_gift", LoopbackGameServer::Fault::stall());
  game.options().renderer = false;
  showPopup();
  EXPECT_TRUE(popup().waitAnim()->visible());
  // Closing must neither cancel the command nor grant the gift early; the step that grants it may
  // not depend on the popup being on stage.
  closePopup();
  EXPECT_EQ(user().cheesePurchased(), cheese) << "nothing before the command ends";
  // The server link gives up after 30 s; the gift step runs then.
  game.stepMs(31'000);
  EXPECT_EQ(user().cheesePurchased() - cheese, 3);
  // The cycle moves on together with the cheese, so the late gift counts as day 3 and is not due
  // again.
  EXPECT_EQ(user().dailyGiftCycle(), 3);
  EXPECT_EQ(storedProfile().value("cheesePurchased", -1), user().cheesePurchased());
  // Lets the held request go only after the checks, so that no late answer can take part in them.
  server.releaseStalls();
}

}  // namespace

namespace {

// A guest whose account can log in: the popup's Connect, then the connecting popup.
struct ConnectCase {
  const char* what;
  bool hiddenBeforeSynced;  // the connecting popup hides while the synchronisation is out
  bool shownAgain;
};

// Each row builds its own server and game, because the login changes the account and the record
// and cannot simply be set back for the next row.
TEST(DailyGiftConnect, TheGiftShowsAgainOnlyOnceTheRecordIsSynchronised) {
  const std::vector<ConnectCase> cases = {
      {"connected and synchronised: the gift again, day 1 given", false, true},
      {"the connecting popup gone before the synchronisation ends", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoopbackGameServer server;
    server.setServerTime(kServerTime);
    GameFixture::Options options;
    options.serverURL = server.baseUrl();
    options.wallStart = kServerTime;
    // The session starts closed, which makes the player a guest, while opening one is set to
    // succeed, so tapping Connect is enough to log in.
    options.services = {
        {"social",
         {{"account", {{"id", "1001"}, {"firstName", "Ann"}}}, {"sessionOpen", false}, {"openSession", "success"}}}};
    GameFixture game(options);
    game.start();
    // This first synchronisation must be over before the fault below is armed, or the fault would
    // hit it instead of the one that follows the login.
    ASSERT_TRUE(game.stepUntil([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return ProfileManager::currentUser && ProfileManager::currentUser->synced();
    }));
    ASSERT_TRUE(game.runToPlay());
    auto& popup = *game.screens()->dailyGiftPopup;
    auto& connecting = *game.screens()->connectingPopup;
    game.screens()->showDailyGiftPopup();
    // The popup being shown is not enough for a tap; its Connect button has an appearance of its
    // own to finish.
    ASSERT_TRUE(game.stepUntil([&] { return popup.shown() && popup.connectButton()->isShown(); }, 240));
    game.step(8);  // buttons take taps 0.1 s after they have appeared
    // Holds back the synchronisation that the login sets off, so the connecting popup can be
    // hidden while it is still out.
    if (c.hiddenBeforeSynced) server.failNext("full_synchronization", LoopbackGameServer::Fault::stall());
    game.tapOn(popup.connectButton()->button()->skin());
    ASSERT_TRUE(game.stepUntil([&] { return connecting.popupView()->stage() != nullptr; }, 240));
    // The gift popup must have made way for the connecting one, which is what gives the later
    // check of its return a meaning.
    EXPECT_FALSE(popup.popupView()->stage());
    if (c.hiddenBeforeSynced) {
      // The record turning unsynchronised shows that the login has got as far as its
      // synchronisation; hiding earlier would test an interrupted login instead.
      ASSERT_TRUE(game.stepUntil([] { return !ProfileManager::currentUser->synced(); }, 600));
      connecting.hide();
    } else {
      // Both conditions are needed: the record must be synchronised and the OK button must have
      // appeared before it can be tapped. The sleep gives the server real time while the frames
      // run.
      ASSERT_TRUE(game.stepUntil(
          [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return ProfileManager::currentUser->synced() && connecting.okButton()->isShown();
          },
          1200));
      game.step(8);
      game.tapOn(connecting.okButton()->button()->skin());
    }
    ASSERT_TRUE(game.stepUntil([&] { return !connecting.popupView()->stage(); }, 240));
    // Leaves half a minute's worth of nothing to chance in neither row: thirty frames are enough
    // for the gift to come back in the first, and in the second they show that it stays away.
    game.step(30);
    EXPECT_EQ(popup.popupView()->stage() != nullptr, c.shownAgain);
    if (c.shownAgain) {
      ASSERT_EQ(SocialManager::instance->platformId, SocialManager::PLATFORM_FACEBOOK);
      // The gift popup shows its OK button only after the gift command has ended, so the cycle and
      // the first card are read after this wait.
      ASSERT_TRUE(game.stepUntil(
          [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return popup.okButton()->visible();
          },
          600));
      EXPECT_EQ(ProfileManager::currentUser->dailyGiftCycle(), 1);
      EXPECT_TRUE(popup.cards()[0]->received());
    }
    // Needed by the row that stalled the synchronisation; the other row has nothing held back.
    server.releaseStalls();
  }
}

}  // namespace
