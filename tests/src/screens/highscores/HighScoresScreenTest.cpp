// The friends' high scores in the real game, headless, signed in through the social stand-in
// as 1001 with the friend 1002 against the seeded loopback server of road_highscores: the rows
// and their places, the list's arrows, the send-a-life button and its outcomes, late replies
// and Connect.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/level/LevelProgress.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "data/user/Friend.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "network/NetworkManager.h"
#include "platform/services/OutsideServices.h"
#include "platform/services/ServiceJournal.h"
#include "platform/time/Clock.h"
#include "screens/ScreenManager.h"
#include "screens/highscores/HighScoreCard.h"
#include "screens/highscores/HighScoresScreen.h"
#include "social/SocialManager.h"
#include "src/fb/ConnectPopupsFixture.h"
#include "support/GameFixture.h"
#include "support/LoopbackGameServer.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/view/PixelListScrollView.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::test::GameFixture;
using pelloria::test::LoopbackGameServer;

namespace {

// Builds the panel's rows from scores held on the user's and friends' records, then checks them at
// two levels: the row data through content and the visible parts through cards. The layout tests
// write scores straight to the records and call setLevelProgress, which rebuilds the rows at once.
// The sending, late reply and Connect tests go through the loopback server and must wait in real
// time for its answers. The game starts with one friend, beta, and tests add others by hand. Times
// are in milliseconds, so an hour is 3,600,000.
constexpr int64_t kHour = 3'600'000;

std::string scriptFile(const std::string& name) {
  std::ifstream in(std::string(PELLORIA_SOURCE_DIR) + "/tests/scripts/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class HighScoresScreenTest : public ::testing::Test {
 protected:
  // The server has to be loaded first, because its base URL goes into both the game options and
  // the services script. The script is patched as text before it is parsed: the mark @SERVER@ is 8
  // characters long, and if it were absent find would give npos and replace would throw. The last
  // wait is for the one seeded friend and a synchronised user, since the tests take beta and the
  // player's scores as present.
  void SetUp() override {
    ASSERT_EQ(server.loadFixture(json::parse(scriptFile("highscores_server.json")), PELLORIA_SOURCE_DIR), "");
    GameFixture::Options options;
    options.serverURL = server.baseUrl();
    std::string services = scriptFile("highscores_road.json");
    services.replace(services.find("@SERVER@"), 8, server.baseUrl());
    options.services = json::parse(services);
    game = std::make_unique<GameFixture>(options);
    game->start();
    ASSERT_TRUE(game->runToPlay());
    ASSERT_TRUE(waitFor([] { return user().friends().size() == 1 && user().synced(); }));
    beta = user().friends()[0];
  }

  static User& user() { return *ProfileManager::currentUser; }
  HighScoresScreen& panel() { return *std::dynamic_pointer_cast<HighScoresScreen>(game->screens()->highscoreScreen); }
  // Answers come from a server outside the game's own stepping, so these waits follow real time,
  // unlike the game->step calls used for screen changes.
  bool waitFor(const std::function<bool()>& condition) { return test::stepInRealTimeUntil(*game, condition); }
  // The friend with that id and first name, added to the record.
  std::shared_ptr<Friend> addFriend(const char* id, const char* name) {
    auto f = std::make_shared<Friend>(id);
    f->setFirstName(name);
    user().addFriend(f);
    return f;
  }
  // The rows' first names ("You" for the player) in order.
  std::vector<std::string> rowNames() {
    std::vector<std::string> out;
    for (const auto& row : panel().content()) out.push_back(row->isPlayer ? "You" : row->friendRecord->firstName());
    return out;
  }
  // The card that shows row 0 while the list stands at its start.
  HighScoreCard& card(int row) { return *panel().cards().at(row + 1); }
  // A part the card does not have counts as not shown, the same as one that is there but hidden.
  static bool shown(const HighScoreCard& c, const char* name) {
    auto part = c.part(name);
    return part && part->visible();
  }
  // The social journal holds a line with the text.
  static bool socialJournalHas(const std::string& text) {
    for (const auto& line : platform::OutsideServices::journal().lines("social")) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  LoopbackGameServer server;
  std::unique_ptr<GameFixture> game;
  std::shared_ptr<Friend> beta;
};

// The friends' scores are matched to the friends by index, and a list shorter than the friends
// leaves the rest with nothing set for that level. A player score of 0 means that none is set.
struct RowsCase {
  const char* what;
  int player;
  std::vector<int> friends;  // Beta's, then Gamma's, Delta's... (0: none reported)
  std::vector<std::string> order;
};

// In the first case the player and Beta both have 1200 and Gamma has 1500, which gives Gamma, You,
// Beta: the tie goes to the player even though Beta was added to the record earlier.
TEST_F(HighScoresScreenTest, RowsAreTheScoresAboveZeroBestFirstThePlayerFirstOnATie) {
  const char* names[] = {"Gamma", "Delta", "Epsilon"};
  std::vector<std::shared_ptr<Friend>> friends = {beta};
  // Delta and Epsilon get no score in any of the cases, so they also check that a friend with
  // nothing reported has no row.
  for (const char* n : names) friends.push_back(addFriend(n, n));
  const std::vector<RowsCase> cases = {
      {"a friend ahead, another level with the player", 1200, {1200, 1500}, {"Gamma", "You", "Beta"}},
      {"a friend reported with 0 has no row", 800, {0, 900}, {"Gamma", "You"}},
      {"the player alone", 300, {}, {"You"}},
      {"nobody has played it", 0, {0}, {}},
  };
  // Each case uses a level of its own, 5 to 8, so scores set by one case cannot add rows to the
  // next.
  int levelNumber = 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LevelProgress& level = *user().getLevelProgress(0, levelNumber);
    if (c.player) level.setScores(c.player);
    for (size_t i = 0; i < c.friends.size(); ++i) friends[i]->setHighScore(0, levelNumber, c.friends[i]);
    panel().setLevelProgress(&level);
    EXPECT_EQ(rowNames(), c.order);
    // Positions count from 0, while the cards show places from 1: the row at position 1 reads "2".
    for (size_t i = 0; i < panel().content().size(); ++i)
      EXPECT_EQ(panel().content()[i]->position, static_cast<int>(i));
    ++levelNumber;
  }
}

// The player and Gamma both have 1200 here, yet they are shown as places 2 and 3: equal scores do
// not share a place.
TEST_F(HighScoresScreenTest, CardsShowThePlacesScoresAndWhoseRowItIs) {
  addFriend("1003", "Gamma")->setHighScore(0, 0, 1200);
  beta->setHighScore(0, 0, 1500);
  panel().setLevelProgress(user().getLevelProgress(0, 0));  // the player has 1200 there
  ASSERT_EQ(rowNames(), (std::vector<std::string>{"Beta", "You", "Gamma"}));
  const HighScoreCard& first = card(0);
  // First place has a part of its own, with the suffix 1, and the later places use the plain part
  // with the number as its text. The friend's and the player's rows have separate parts for both,
  // so a row must show one and hide the others.
  EXPECT_TRUE(shown(first, "friendPlaceNumber1"));
  EXPECT_FALSE(shown(first, "friendPlaceNumber"));
  EXPECT_FALSE(shown(first, "playerPlaceNumber1"));
  EXPECT_TRUE(shown(first, "friendName"));
  EXPECT_FALSE(shown(first, "playerName"));
  EXPECT_EQ(first.text("friendName").text(), "Beta");
  EXPECT_EQ(first.text("score").text(), "1500");
  EXPECT_TRUE(shown(first, "sendLifeButton"));
  const HighScoreCard& second = card(1);
  EXPECT_TRUE(shown(second, "playerPlaceNumber"));
  EXPECT_FALSE(shown(second, "playerPlaceNumber1"));
  EXPECT_EQ(second.text("playerPlaceNumber").text(), "2");
  EXPECT_TRUE(shown(second, "playerName"));
  EXPECT_FALSE(shown(second, "friendIcon"));
  // The player's own row has neither the button nor its done mark, so it is not treated as a
  // friend who has just been sent a life.
  EXPECT_FALSE(shown(second, "sendLifeButton"));
  EXPECT_FALSE(shown(second, "sendLifeDone"));
  EXPECT_EQ(card(2).text("friendPlaceNumber").text(), "3");
}

// The rows are Beta 1500, the player, then Gamma and Delta with 700 each. Three fit at once, so a
// single step to row 1 brings the fourth into view and leaves nothing further to the right.
TEST_F(HighScoresScreenTest, FourRowsShowTheRightArrowUntilOneStep) {
  for (const char* n : {"Gamma", "Delta"}) addFriend(n, n)->setHighScore(0, 0, 700);
  beta->setHighScore(0, 0, 1500);
  game->screens()->showHighScoresForLevel(*user().getLevelProgress(0, 0), false);
  game->step(30);
  ASSERT_EQ(panel().content().size(), 4u);
  EXPECT_TRUE(panel().arrowRight()->visible());
  EXPECT_FALSE(panel().arrowLeft()->visible());
  panel().onArrowRight();
  // The scroll takes several steps, so the first row and the arrows are read once it has come to
  // rest.
  ASSERT_TRUE(game->stepUntil([&] { return !panel().list()->isScrolling(); }, 120));
  EXPECT_EQ(panel().firstShownRow(), 1);
  EXPECT_FALSE(panel().arrowRight()->visible());
  EXPECT_TRUE(panel().arrowLeft()->visible());
}

TEST_F(HighScoresScreenTest, TheSendButtonReturnsADayAfterALifeWasSent) {
  beta->setHighScore(0, 0, 1500);
  // The pair sits on either side of the limit, and exactly 24 hours already counts as a day. The
  // time is taken back from the present clock, so any delay before the card is built only adds to
  // the age and cannot bring the second case under 24 hours.
  for (const auto& [hours, button] : std::vector<std::pair<int64_t, bool>>{{23, false}, {24, true}}) {
    SCOPED_TRACE(hours);
    beta->updateSentMessageTime(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM,
                                platform::Clock::wallMillis() - hours * kHour);
    panel().setLevelProgress(user().getLevelProgress(0, 0));
    EXPECT_EQ(shown(card(0), "sendLifeButton"), button);
    EXPECT_EQ(shown(card(0), "sendLifeDone"), !button);
  }
}

struct SendCase {
  const char* what;
  std::function<void(LoopbackGameServer&)> prepare;
  // The button comes back when the request itself failed and a retry makes sense. A refusal is a
  // final answer: it shows done together with the cross, keeps the button away, and still stores
  // no time.
  bool done, cross, button, dialog, timeStored;
};

// sendLife hides the button and starts the connection animation before any answer has come, and
// the end of that animation marks the outcome as settled. Success alone opens the network's dialog
// and stores a new sent time. The three failures, an HTTP error, an unreadable answer and a
// stalled one, must all look alike to the player.
TEST_F(HighScoresScreenTest, ALifeSendShowsItsOutcome) {
  beta->setHighScore(0, 0, 1500);
  const std::vector<SendCase> cases = {
      {"sent", [](LoopbackGameServer&) {}, true, false, false, true, true},
      {"refused", [](LoopbackGameServer& s) { s.setUnprocessedTo("1002"); }, true, true, false, false, false},
      {"failed",
       [](LoopbackGameServer& s) { s.failNext("send_account_messages", LoopbackGameServer::Fault::httpError()); },
       false, false, true, false, false},
      {"not understood",
       [](LoopbackGameServer& s) { s.failNext("send_account_messages", LoopbackGameServer::Fault::junk()); }, false,
       false, true, false, false},
      {"expired",
       [](LoopbackGameServer& s) { s.failNext("send_account_messages", LoopbackGameServer::Fault::stall()); }, false,
       false, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The last life went more than a day ago.
    const int64_t before = platform::Clock::wallMillis() - 25 * kHour;
    // Stamped again for each case, because the successful send stores a fresh time that would hide
    // the button in the next one. At 25 hours the button is due back, and the known value is what
    // the last check compares with.
    beta->updateSentMessageTime(MessageTypes::GIFT, MessageItemTypes::LIFE_ITEM, before);
    panel().setLevelProgress(user().getLevelProgress(0, 0));
    c.prepare(server);
    const size_t dialogs = platform::OutsideServices::journal().lines("social").size();
    const size_t sends = server.messages().size();
    HighScoreCard& betaCard = card(0);
    ASSERT_TRUE(shown(betaCard, "sendLifeButton"));
    // Called on the card directly. The two checks after it run without a game step between, so
    // they see the state sendLife itself leaves.
    betaCard.sendLife();
    EXPECT_FALSE(shown(betaCard, "sendLifeButton"));
    EXPECT_TRUE(shown(betaCard, "connectionAnim"));
    ASSERT_TRUE(waitFor([&] { return !shown(betaCard, "connectionAnim"); }));
    EXPECT_EQ(shown(betaCard, "sendLifeDone"), c.done);
    EXPECT_EQ(shown(betaCard, "cross"), c.cross);
    EXPECT_EQ(shown(betaCard, "sendLifeButton"), c.button);
    const bool dialog = platform::OutsideServices::journal().lines("social").size() > dialogs;
    EXPECT_EQ(dialog, c.dialog);
    if (c.dialog) {
      // Without a message newer than the count taken before the send, back() would give an older
      // one or have nothing to return.
      ASSERT_GT(server.messages().size(), sends);
      // The dialog carries the id the server gave the message: for id 12 the line must hold
      // "data":"msgId=12". This ties the network's request to the life stored on the server.
      EXPECT_TRUE(socialJournalHas("\"data\":\"msgId=" + std::to_string(server.messages().back().id) + "\""));
      EXPECT_TRUE(socialJournalHas("\"to\":\"1002\""));
    }
    EXPECT_EQ(beta->giftsSentTime().at(MessageItemTypes::LIFE_ITEM) != before, c.timeStored);
  }
}

// Scores from a reply are kept on the friend's record in each case, but the rows are rebuilt only
// if the panel is on the stage and showing that same level. The first two parts each break one of
// these conditions, and the third meets both.
TEST_F(HighScoresScreenTest, ALateReplyStoresTheScoresAndLeavesTheRows) {
  LevelProgress& shown1 = *user().getLevelProgress(0, 0);
  game->screens()->showHighScoresForLevel(shown1, false);
  game->step(30);
  ASSERT_EQ(rowNames(), (std::vector<std::string>{"You"}));
  // Another level's reply while the panel shows 1-1.
  NetworkManager::instance->updateHighScores(*user().getLevelProgress(0, 1));
  // The wait is on the friend's record, since the rows are expected to stay as they are and so
  // cannot tell that the reply has arrived.
  ASSERT_TRUE(waitFor([&] { return beta->getHighScoresForLevel(0, 1) > 0; }));
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"You"}));
  // This level's reply after the panel left the stage.
  game->screens()->hideCurrentPopupScreen();
  // Taken off its parent directly as well, so the panel is off the stage before the reply is
  // requested.
  game->screens()->highscoreScreen->removeFromParent();
  NetworkManager::instance->updateHighScores(shown1);
  ASSERT_TRUE(waitFor([&] { return beta->getHighScoresForLevel(0, 0) == 1500; }));
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"You"}));
  // On the stage with its level, the reply rebuilds the rows.
  beta->setHighScore(0, 0, -1);
  // With true the call fetches the scores itself, so no updateHighScores is needed here. The
  // stored 1500 was overwritten with -1 just before, so the wait below can be met only by a new
  // reply.
  game->screens()->showHighScoresForLevel(shown1, true);
  // The reply has not been handled yet and -1 is not above zero, so Beta has no row at this point.
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"You"}));
  ASSERT_TRUE(waitFor([&] { return beta->getHighScoresForLevel(0, 0) == 1500 && panel().content().size() == 2; }));
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"Beta", "You"}));
}

// Connect leaves one request pending until the friends come. The first event uses it up, and the
// second must find nothing left to ask.
TEST_F(HighScoresScreenTest, ConnectAsksForItsLevelsScoresOnceTheFriendsArrive) {
  game->screens()->showHighScoresForLevel(*user().getLevelProgress(0, 2), false);
  game->step(30);
  const auto asked = [&] {
    int n = 0;
    // The level is read from the body only for the high score service, because the comparison
    // before it stops the others.
    for (const auto& r : server.requests()) n += r.service == "get_friends_highscores" && r.body["level"] == 2;
    return n;
  };
  panel().onConnect();
  user().dispatchEvent(User::EVENT_FRIENDS_RECEIVED);
  ASSERT_TRUE(waitFor([&] { return asked() == 1; }));
  user().dispatchEvent(User::EVENT_FRIENDS_RECEIVED);
  // Gives a second request time to reach the server before the count is checked again.
  game->step(30);
  EXPECT_EQ(asked(), 1);
}

}  // namespace
