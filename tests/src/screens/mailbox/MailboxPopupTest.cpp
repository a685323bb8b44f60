// The mailbox in the real game, headless: a connected player "1001" with the friends "1002"
// and "1003", mail put into the list or fetched from the loopback game server; paging, the
// marking rules, Accept with its commands in order, failed accepts, the not-connected layout,
// the end of listening at the hide and the three screen types.
#include "screens/mailbox/MailboxPopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "data/achievements/Achievement.h"
#include "data/achievements/AchievementType.h"
#include "data/achievements/AchievementsManager.h"
#include "data/messages/MailMessage.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "data/messages/MessagesManager.h"
#include "data/messages/RequestMessage.h"
#include "data/user/Friend.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "fb/ConnectingFBPopup.h"
#include "network/NetworkManager.h"
#include "platform/display/Clip.h"
#include "screens/ScreenManager.h"
#include "screens/mailbox/MailCard.h"
#include "screens/main/MainScreen.h"
#include "social/SocialManager.h"
#include "support/GameFixture.h"
#include "support/LoopbackGameServer.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/view/PixelListScrollView.h"

namespace pelloria::test {
namespace {

using Fault = LoopbackGameServer::Fault;

// Drives the mailbox popup by taps in a running game and checks its rows, marks and buttons, and
// the commands that reach a loopback server. Mail enters by two ways: add() puts it straight into
// the MessagesManager, while server.addMessage() with a fetch brings mail that the server knows
// and can accept. open() then shows the popup, tapCard() and tapButton() act on it, and
// heardSince() tells which services were called after a remembered position. Two clocks matter:
// game.step() runs frames and game time, whereas waitFor() polls the link in real time without
// frames.
constexpr int GIFT = MessageTypes::GIFT;
constexpr int REQUEST = MessageTypes::REQUEST;
constexpr int LIFE = MessageItemTypes::LIFE_ITEM;

// The helpers are void where they use ASSERT, and a failed ASSERT there ends the helper but not
// the test that called it.
class MailboxPopupTest : public ::testing::Test {
 protected:
  // The steps depend on each other: the user must exist before synced() can be asked, and the
  // first synchronisation is over before the id and the friends are set by hand. The popup is
  // taken last, once the map is the current screen.
  void SetUp() override {
    game.start();
    // Both halves are needed: the next line dereferences currentUser, and a request heard shows
    // that the game has reached the server.
    ASSERT_TRUE(game.stepUntil([&] { return ProfileManager::currentUser && !server.requests().empty(); }));
    ASSERT_TRUE(waitFor([] { return ProfileManager::currentUser->synced(); }));
    ASSERT_TRUE(game.runToPlay());
    User& player = user();
    // This id is the address used for the server's mail; countUnfetched() compares with the same
    // text, so the two must change together.
    player.setId("1001");
    b = std::make_shared<Friend>("1002");
    b->setFirstName("Beta");
    c = std::make_shared<Friend>("1003");
    c->setFirstName("Gamma");
    player.addFriend(b);
    player.addFriend(c);
    SocialManager::instance->setIsSocialConnected(true);
    SocialManager::instance->platformId = SocialManager::PLATFORM_FACEBOOK;
    // The player at 1-1 goes to the map, not to the intro.
    game.markFirstComicsSeen();
    game.tap(400, 952);
    ASSERT_TRUE(game.stepUntil([&] { return screens().currentScreen() == screens().mainScreen; }, 120));
    popup = screens().mailboxPopup;
    ASSERT_TRUE(popup);
  }
  // Gives up the test's share of the popup before the game is destroyed.
  void TearDown() override { popup.reset(); }

  ScreenManager& screens() { return *game.screens(); }
  User& user() { return *ProfileManager::currentUser; }
  MessagesManager& mail() { return MessagesManager::instance(); }

  // Polls the server link without frames (no expiry) until the condition holds (real time).
  bool waitFor(const std::function<bool()>& done, int milliseconds = 5000) {
    return GameFixture::pollUntil(done, milliseconds);
  }
  // A RequestMessage takes no type, since its class already says it. Mail added here is unknown to
  // the server, so the tests that accept mail use server.addMessage() and fetch() instead.
  std::shared_ptr<MailMessage> add(int type, int item, const std::shared_ptr<Friend>& from, int id) {
    std::shared_ptr<MailMessage> m = type == REQUEST ? std::make_shared<RequestMessage>(item, from, id)
                                                     : std::make_shared<MailMessage>(type, item, from, id);
    mail().addMessage(m);
    return m;
  }
  // The server's mail to the player, fetched into the list.
  void fetch() {
    // The wait is for an exact size, and all unprocessed mail on the server is counted as new. The
    // list must therefore not yet hold any of it, or the expected size is too high and the wait
    // runs out.
    const size_t before = mail().messages().size();
    const size_t expected = before + countUnfetched();
    NetworkManager::instance->getMessagesCommand();
    ASSERT_TRUE(waitFor([&] { return mail().messages().size() == expected; }));
  }
  size_t countUnfetched() const {
    size_t n = 0;
    for (const auto& m : server.messages()) {
      if (m.to == "1001" && !m.processed) ++n;
    }
    return n;
  }
  // Shown, its animations and its buttons' appearances over.
  void open() {
    screens().showMailboxScreen();
    game.step(60);
    ASSERT_TRUE(popup->shown());
  }
  // Two frames follow the tap so that the game can act on it before the test looks at the result.
  void tap(const std::shared_ptr<platform::DisplayObject>& object) {
    ASSERT_TRUE(object);
    game.tapOn(object);
    game.step(2);
  }
  // Once it has appeared and takes input.
  void tapButton(const std::shared_ptr<AnimatedCustomButton>& part) {
    ASSERT_TRUE(part && part->visible());
    ASSERT_TRUE(game.stepUntil([&] { return part->isShown(); }, 60));
    game.step(10);
    tap(part->button()->skin());
  }
  // A card counts when it is visible as well as bound to the message, because a hidden card is no
  // row the player could tap. The return leaves at the first match, so FAIL is reached when no
  // card fits.
  void tapCard(const std::shared_ptr<MailMessage>& message) {
    for (const auto& card : popup->cards()) {
      if (card->message() == message && card->viewComponent->visible()) return tap(card->viewComponent);
    }
    FAIL() << "no row shows the message";
  }
  // A missing part counts as not visible, so the EXPECT_FALSE checks also pass for a part that
  // does not exist.
  bool visible(const std::shared_ptr<AnimatedCustomButton>& part) const { return part && part->visible(); }
  bool visible(const char* name) const {
    auto p = popup->part(name);
    return p && p->visible();
  }
  // The messages of the three visible slots, top first (none for an empty slot).
  std::vector<std::shared_ptr<MailMessage>> rowsInView() const {
    std::vector<std::shared_ptr<MailMessage>> out;
    // The visible slots begin at card 1, not 0. After a scroll the same three indices are read
    // again, so the cards in view are known by their place and not by their message.
    for (int slot = 1; slot <= MailboxPopup::VISIBLE_ROWS; ++slot) {
      const auto& card = popup->cards().at(slot);
      out.push_back(card->viewComponent->visible() ? card->message() : nullptr);
    }
    return out;
  }
  // The position is taken from requests().size() and used as an index into servicesHeard(), so
  // both lists must run in step. Partial synchronisations are dropped, as one falling in between
  // would upset the exact comparisons.
  std::vector<std::string> heardSince(size_t from) const {
    std::vector<std::string> out;
    const auto all = server.servicesHeard();
    for (size_t i = from; i < all.size(); ++i) {
      if (all[i] != "partial_synchronization") out.push_back(all[i]);
    }
    return out;
  }

  // Must stay declared above game: the lambda there runs during construction and reads baseUrl().
  // The reverse order of destruction also ends the game before its server.
  LoopbackGameServer server;
  GameFixture game{[this] {
    GameFixture::Options options;
    options.serverURL = server.baseUrl();
    return options;
  }()};
  std::shared_ptr<Friend> b;
  std::shared_ptr<Friend> c;
  std::shared_ptr<MailboxPopup> popup;
};

// With 7 messages and 3 slots the first shown row runs from 0 to 7 - 3 = 4, so the fourth tap
// reaches the end and the down arrow goes.
TEST_F(MailboxPopupTest, SevenMessagesPageThreeRowsAtATime) {
  std::vector<std::shared_ptr<MailMessage>> added;
  for (int i = 0; i < 7; ++i) added.push_back(add(REQUEST, LIFE, i % 2 ? b : c, 100 + i));
  open();
  ASSERT_EQ(popup->content().size(), 7u);
  EXPECT_EQ(popup->content().front(), added.back()) << "the most recently added first";
  using Rows = std::vector<std::shared_ptr<MailMessage>>;
  EXPECT_EQ(rowsInView(), (Rows{added[6], added[5], added[4]}));
  EXPECT_FALSE(popup->arrowUp()->visible());
  EXPECT_TRUE(popup->arrowDown()->visible());
  for (int step = 1; step <= 4; ++step) {
    SCOPED_TRACE(step);
    tap(popup->arrowDown()->skin());
    game.step(40);  // the half-second slide
    EXPECT_EQ(popup->firstShownRow(), step);
    EXPECT_TRUE(popup->arrowUp()->visible());
    EXPECT_EQ(popup->arrowDown()->visible(), step < 4);
  }
  // The first shown row is 4, so content rows 4 to 6 are in view; newest first, these are the
  // messages added third, second and first.
  EXPECT_EQ(rowsInView(), (Rows{added[2], added[1], added[0]}));
  EXPECT_TRUE(popup->list()->isLastItemShown());
  tap(popup->arrowUp()->skin());
  game.step(40);
  EXPECT_EQ(popup->firstShownRow(), 3);
}

// The mail is listed in the order of adding but the results in the order of display. A gift
// followed by a request thus shows the request first, and {true, false} means that the request can
// be applied and the gift cannot.
struct MarkCase {
  const char* what;
  // The mail, made in the case's order (the last shows first).
  std::vector<std::tuple<int, int, int>> mail;  // type, item, sender (2: "1002", 3: "1003")
  bool fullLives;
  std::vector<bool> applicable;  // per row, newest first
  // True in the cases where at least one row can be applied, false where none can.
  bool selectAllShown;
  std::vector<bool> markedBySelectAll;  // per row after select-all (when shown)
};

// The cases share one popup and one user, so each clears the mail, sets the lives, opens, and
// closes again at its end.
TEST_F(MailboxPopupTest, OnlyMessagesThatCanBeAppliedAreMarked) {
  const int keyOpen = MessageItemTypes::encodeKeyId(0);    // experiment 0 is open
  const int keyLocked = MessageItemTypes::encodeKeyId(1);  // experiment 1 holds "1002"'s ticket
  const std::vector<MarkCase> cases = {
      {"a life gift at full lives is shaded and skipped",
       {{GIFT, LIFE, 2}, {REQUEST, LIFE, 3}},
       true,
       {true, false},
       true,
       {true, false}},
      {"alone, it hides select-all", {{GIFT, LIFE, 2}}, true, {false}, false, {}},
      {"a life gift below the maximum can be applied", {{GIFT, LIFE, 2}}, false, {true}, true, {true}},
      {"only requests: select-all marks all",
       {{REQUEST, LIFE, 2}, {REQUEST, LIFE, 3}, {REQUEST, keyLocked, 2}},
       true,
       {true, true, true},
       true,
       {true, true, true}},
      {"key gifts: an open experiment, a friend's ticket held, another friend's key",
       {{GIFT, keyOpen, 3}, {GIFT, keyLocked, 2}, {GIFT, keyLocked, 3}},
       false,
       {true, false, false},
       true,
       {true, false, false}},
  };
  // Decides the key case. Shown newest first, the key from "1003" for the locked experiment can be
  // applied, the one from "1002" cannot because that friend's ticket is held, and the key for the
  // open experiment has no use: {true, false, false}.
  user().addTicketToExperiment(1, b->id());
  // Declared outside the loop so that no message id comes twice over all the cases.
  int id = 500;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mail().clear();
    user().setLives(c.fullLives ? user().maxLives() : user().maxLives() - 1);
    // The loop's c hides the fixture's friend of the same name, hence this->c.
    for (const auto& [type, item, sender] : c.mail) add(type, item, sender == 2 ? b : this->c, ++id);
    open();
    const auto rows = popup->content();
    ASSERT_EQ(rows.size(), c.applicable.size());
    // Each row is tapped twice and so left unmarked. The Accept button's visibility then depends
    // on the row being tested and not on a mark left by the one before.
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(i);
      // Row i lies on card i + 1. No case has more than three messages, so every row is in view
      // without scrolling.
      const auto& card = popup->cards().at(i + 1);
      ASSERT_EQ(card->message(), rows[i]);
      EXPECT_EQ(card->part("shadeMailbox")->visible(), !c.applicable[i]);
      EXPECT_EQ(card->viewComponent->useHandCursor(), c.applicable[i]);
      // A tap marks what can be applied, and a second tap unmarks it.
      tapCard(rows[i]);
      EXPECT_EQ(popup->isMessageMarked(*rows[i]), c.applicable[i]);
      EXPECT_EQ(card->part("checkmark")->visible(), c.applicable[i]);
      EXPECT_EQ(visible(popup->acceptButton()), c.applicable[i]);
      tapCard(rows[i]);
      EXPECT_FALSE(popup->isMessageMarked(*rows[i]));
      EXPECT_FALSE(visible(popup->acceptButton()));
    }
    EXPECT_EQ(visible(popup->selectAllButton()), c.selectAllShown);
    if (c.selectAllShown) {
      tapButton(popup->selectAllButton());
      for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(popup->isMessageMarked(*rows[i]), c.markedBySelectAll[i]) << i;
      // "All" leaves out the rows that cannot be applied: in the first case one of two messages is
      // marked, and this is still true.
      EXPECT_TRUE(popup->isAllMessagesSelected());
      EXPECT_TRUE(popup->selectAllButton()->button()->selected());
      EXPECT_TRUE(visible(popup->acceptButton()));
      // Off again: nothing marked.
      tapButton(popup->selectAllButton());
      EXPECT_TRUE(popup->selectedMessages().empty());
      EXPECT_FALSE(popup->selectAllButton()->button()->selected());
    }
    // The popup has to be fully hidden before the next case, which changes the mail and opens it
    // anew.
    tap(popup->getCloseButton()->skin());
    game.step(40);
    ASSERT_FALSE(popup->shown());
  }
}

TEST_F(MailboxPopupTest, SelectAllThatMarksNoneTurnsOffAgain) {
  user().setLives(user().maxLives() - 1);
  const auto gift = add(GIFT, LIFE, b, 7);
  open();
  ASSERT_TRUE(visible(popup->selectAllButton()));
  // The lives fill up while the popup stands open: the gift can no longer be applied.
  user().setLives(user().maxLives());
  // tapButton() asserts that the button is visible, so the change of lives alone must not have
  // hidden it. The tap makes the popup judge the gift again, finds nothing to mark and takes the
  // button's selected state back.
  tapButton(popup->selectAllButton());
  EXPECT_TRUE(popup->selectedMessages().empty());
  EXPECT_FALSE(popup->selectAllButton()->button()->selected());
  EXPECT_FALSE(visible(popup->selectAllButton())) << "select-all refreshed with the rows";
}

TEST_F(MailboxPopupTest, AMessageFetchedWhileOpenBecomesTheFirstRow) {
  server.addMessage("1001", "1002", GIFT, LIFE);
  fetch();
  open();
  ASSERT_EQ(popup->content().size(), 1u);
  server.addMessage("1001", "1003", REQUEST, LIFE);
  // fetch() would not do here. The first message is listed but still unprocessed on the server, so
  // it would expect 1 + 2 = 3 messages, while the list grows to 2 because the known one is not
  // added again.
  const size_t before = mail().messages().size();
  NetworkManager::instance->getMessagesCommand();
  ASSERT_TRUE(waitFor([&] { return mail().messages().size() == before + 1; }));
  ASSERT_EQ(popup->content().size(), 2u);
  // The manager appends and the popup shows newest first, so the back of one list is the front of
  // the other.
  EXPECT_EQ(popup->content().front(), mail().messages().back());
  EXPECT_EQ(rowsInView().front(), mail().messages().back());
  EXPECT_EQ(popup->cards().at(1)->friendName().text(), "Gamma");
}

TEST_F(MailboxPopupTest, AGiftAndARequestAcceptedTogether) {
  server.addMessage("1001", "1002", GIFT, LIFE);
  server.addMessage("1001", "1003", REQUEST, LIFE);
  fetch();
  // Two lives below the maximum leave room for the gift, so it can be applied and its effect on
  // the lives can be counted.
  user().setLives(user().maxLives() - 2);
  const int lives = user().lives();
  open();
  ASSERT_EQ(popup->content().size(), 2u);
  // The request was added last and therefore comes first.
  const auto request = popup->content()[0];
  const auto gift = popup->content()[1];
  ASSERT_TRUE(request->isRequest());
  tapButton(popup->selectAllButton());
  ASSERT_EQ(popup->selectedMessages().size(), 2u);
  // Remembers the position before the press, so that the synchronisation and the fetch already
  // heard stay out of the comparison.
  const size_t heard = server.requests().size();
  tapButton(popup->acceptButton());
  ASSERT_TRUE(waitFor([&] { return mail().messages().empty(); }));
  // The gift's accept, the answer to the request's sender, then the request's accept.
  EXPECT_EQ(heardSince(heard),
            (std::vector<std::string>{"accept_account_messages", "send_account_messages", "accept_account_messages"}));
  const auto requests = server.requests();
  std::vector<nlohmann::json> accepts;
  nlohmann::json answer;
  // Gathers the bodies by service. The two accepts must stay in order, as the gift's id is
  // expected in the first command and the request's id in the second.
  for (size_t i = heard; i < requests.size(); ++i) {
    if (requests[i].service == "accept_account_messages") accepts.push_back(requests[i].body["message_ids"]);
    if (requests[i].service == "send_account_messages") answer = requests[i].body;
  }
  ASSERT_EQ(accepts.size(), 2u);
  EXPECT_EQ(accepts[0], nlohmann::json::array({gift->id()}));
  EXPECT_EQ(accepts[1], nlohmann::json::array({request->id()}));
  // Searches the dumped text, so the check holds wherever in the body the account id stands.
  EXPECT_NE(answer.dump().find("\"account_id\":\"1003\""), std::string::npos) << answer.dump();
  // One life comes from the gift; accepting the request sends a life and adds none to the player.
  EXPECT_EQ(user().lives(), lives + 1);
  EXPECT_TRUE(popup->content().empty());
  EXPECT_TRUE(popup->selectedMessages().empty());
  EXPECT_FALSE(visible(popup->acceptButton()));
  EXPECT_TRUE(visible("noMail"));
}

// Each case has two halves: a press whose accept fails and must change nothing in the popup, then
// a second press that succeeds. The list is empty again at the end, as fetch() needs for the next
// case.
TEST_F(MailboxPopupTest, AFailedAcceptKeepsRowsAndMarksAndCanBeSentAgain) {
  struct Case {
    const char* what;
    Fault fault;
    int64_t waitMs;  // game time after the press
  };
  // The refusal needs no game time. The stalled command is given 30,500 ms, which takes it past
  // its 30 s limit.
  const std::vector<Case> cases = {{"the server refuses", Fault::refuse(), 0},
                                   {"the command expires at 30 s", Fault::stall(), 30'500}};
  // The trophy for a life sent is won already: its popup would come over the mailbox.
  Achievement* sentLife = AchievementsManager::instance().getAchievementByType(AchievementType::TYPE_SEND_LIFE);
  ASSERT_TRUE(sentLife);
  sentLife->setWon(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.addMessage("1001", "1003", REQUEST, LIFE);
    fetch();
    open();
    const auto request = popup->content().at(0);
    tapCard(request);
    // The answer goes out; its accept fails.
    server.failNext("accept_account_messages", c.fault);
    size_t heard = server.requests().size();
    tapButton(popup->acceptButton());
    // Goes on once the accept has reached the server; before that, neither the refusal nor the
    // stall would have touched it.
    ASSERT_TRUE(waitFor([&] {
      const auto services = heardSince(heard);
      return std::count(services.begin(), services.end(), "accept_account_messages") == 1;
    }));
    // The expiry runs on game time, so frames must be stepped for it; waitFor() alone would never
    // bring it about.
    if (c.waitMs) {
      game.stepMs(c.waitMs);
    } else {
      // The condition is never true, so this is a pause of 200 ms that keeps polling the link
      // until the refusal is in. Its result is of no interest.
      waitFor([] { return false; }, 200);
      game.step(2);
    }
    EXPECT_EQ(mail().messages().size(), 1u);
    EXPECT_EQ(popup->content().size(), 1u);
    EXPECT_TRUE(popup->isMessageMarked(*request));
    EXPECT_TRUE(visible(popup->acceptButton()));
    // Accept again: only the accept goes (the answer is sent), and it is processed.
    server.releaseStalls();
    // Taken anew, or the services of the failed press would be counted with those of the second.
    heard = server.requests().size();
    tapButton(popup->acceptButton());
    ASSERT_TRUE(waitFor([&] { return mail().messages().empty(); }));
    EXPECT_EQ(heardSince(heard), std::vector<std::string>{"accept_account_messages"});
    EXPECT_TRUE(popup->content().empty());
    tap(popup->getCloseButton()->skin());
    game.step(40);
  }
}

// The connection is switched off before the popup opens, since SetUp() has switched it on.
TEST_F(MailboxPopupTest, NotConnectedOffersTheConnectButton) {
  SocialManager::instance->setIsSocialConnected(false);
  open();
  EXPECT_TRUE(visible(popup->connectButton()));
  EXPECT_TRUE(visible("mailboxNoFB"));
  EXPECT_FALSE(visible("noMail"));
  EXPECT_FALSE(visible(popup->selectAllButton()));
  tapButton(popup->connectButton());
  ASSERT_TRUE(screens().connectingPopup);
  EXPECT_NE(screens().connectingPopup->popupView()->stage(), nullptr) << "the connecting popup over the mailbox";
  EXPECT_EQ(screens().connectingPopup->state(), ConnectingFBPopup::STATE_CONNECTING);
  // The connecting popup is on the stage right after the tap; the mailbox needs these frames to
  // slide away and leave the stage.
  game.step(40);
  EXPECT_FALSE(popup->shown());
  EXPECT_EQ(popup->popupView()->stage(), nullptr);
  // Connected meanwhile: the record's synchronisation refreshes the mailbox.
  SocialManager::instance->setIsSocialConnected(true);
  // The event is dispatched by hand, with no server involved. The mailbox is hidden by now and
  // still answers it, unlike the removal of a message, which it does not follow after a hide.
  user().dispatchEvent(User::EVENT_SYNCED);
  EXPECT_FALSE(visible("mailboxNoFB"));
  EXPECT_FALSE(popup->connectButton()->visible());
  EXPECT_TRUE(visible("noMail"));
}

TEST_F(MailboxPopupTest, TheHideEndsListeningAndTheNextShowingStartsAfresh) {
  std::vector<std::shared_ptr<MailMessage>> added;
  for (int i = 0; i < 5; ++i) added.push_back(add(REQUEST, LIFE, b, 300 + i));
  open();
  tap(popup->arrowDown()->skin());
  game.step(40);
  ASSERT_EQ(popup->firstShownRow(), 1);
  tapButton(popup->selectAllButton());
  // All five are selected although three rows fit the view, so select-all also reaches the rows
  // outside it.
  ASSERT_EQ(popup->selectedMessages().size(), 5u);
  // While open, a removed message leaves the rows and the selection.
  mail().removeMessage(added[0]);
  EXPECT_EQ(popup->selectedMessages().size(), 4u);
  EXPECT_EQ(popup->content().size(), 4u);
  tap(popup->getCloseButton()->skin());
  game.step(40);
  ASSERT_FALSE(popup->shown());
  // The hide empties the selection but leaves the content as it was, at four rows.
  EXPECT_TRUE(popup->selectedMessages().empty());
  // Closed: a removal reaches the popup no more.
  popup->markMessage(added[1]);
  mail().removeMessage(added[1]);
  // The mark set after the hide survives the removal, and so does the row: 1 selected and 4 in the
  // content, although the mail list is down to 3. The next showing rebuilds both from the list.
  EXPECT_EQ(popup->selectedMessages().size(), 1u);
  EXPECT_EQ(popup->content().size(), 4u);
  open();
  EXPECT_EQ(popup->firstShownRow(), 0);
  EXPECT_TRUE(popup->selectedMessages().empty());
  EXPECT_EQ(popup->content().size(), 3u);
  for (const auto& card : popup->cards()) EXPECT_FALSE(card->part("checkmark")->visible());
}

TEST_F(MailboxPopupTest, EachScreenTypeShowsOnlyItsTitle) {
  const char* titles[] = {"mailboxTitle", "helpFriendsTitle", "inviteFriendsTitle"};
  // The types double as indices into titles, so their values must be 0, 1 and 2 in this order.
  for (int type : {MailboxPopup::SCREEN_GIFTS, MailboxPopup::SCREEN_HELP, MailboxPopup::SCREEN_INVITE}) {
    SCOPED_TRACE(type);
    popup->setScreenType(type);
    for (int other = 0; other < 3; ++other) EXPECT_EQ(visible(titles[other]), other == type) << titles[other];
  }
  // The screen manager always opens the gifts layout.
  screens().showMailboxScreen();
  // The loop ended on the invite type, so the gifts title can show here only if
  // showMailboxScreen() has set the type again.
  EXPECT_TRUE(visible("mailboxTitle"));
  EXPECT_FALSE(visible("inviteFriendsTitle"));
}

}  // namespace
}  // namespace pelloria::test
