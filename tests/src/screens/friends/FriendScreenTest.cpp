// The friend picker in the real game with the build platform 3: who is listed, the invitation
// entry, the arrows, the cards, asking one friend, the invitation dialog, and the phone build's
// ask-for-help popup that this build does not have.
#include <gtest/gtest.h>

#include "data/level/LevelProgress.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "data/restrictions/Restriction.h"
#include "fb/FBSocialManager.h"
#include "platform/time/Clock.h"
#include "screens/friends/FriendListView.h"
#include "screens/friends/FriendScreen.h"
#include "screens/friends/FriendSelectorCard.h"
#include "screens/lang/LanguagePopup.h"
#include "screens/profiles/ProfileScreen.h"
#include "screens/start/ScreenStartEnd.h"
#include "src/screens/friends/FriendsGame.h"
#include "system/SystemProperties.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/view/PixelListScrollView.h"

using namespace pelloria;
using pelloria::test::LoopbackGameServer;

namespace {

constexpr int64_t kHour = 3'600'000;

// The social layer of the game, counting its invitation dialogs.
class InvitingSocialManager : public FBSocialManager {
 public:
  using FBSocialManager::FBSocialManager;
  // Static, so the tests can read it without reaching the manager that the game owns. It therefore
  // outlives each test and SetUp has to reset it.
  static inline int invites = 0;
  // Only counts and does not call the base, so no invitation dialog is opened.
  void showInviteDialog() override { ++invites; }
};

// The game built as build platform 3 before its screens are made.
class PickerPelloria : public Pelloria {
 public:
  using Pelloria::Pelloria;

 protected:
  // The platform is set after the base step, so this value is the one in force when the step ends.
  void constructApplication() override {
    Pelloria::constructApplication();
    SystemProperties::platformId = 3;
  }
  // Replaces the base step entirely: the game gets this counting manager and no other.
  void initSocialManager(const LaunchParameters&) override { own(std::make_unique<InvitingSocialManager>(stage_)); }
};

// Starts each test past the language choice and the start screen, with the friend Beta in the
// list, and gives short ways to the picker, its list and its cards.
class FriendScreenTest : public test::FriendsGame<PickerPelloria> {
 protected:
  void SetUp() override {
    InvitingSocialManager::invites = 0;
    offersPlay = false;
    FriendsGame::SetUp();
    // Synchronised, the start screen goes on by itself once the language is chosen.
    ASSERT_TRUE(game->stepUntil([&] {
      // The condition also acts: on every frame in which the language popup and its OK button are
      // shown it taps that button. If no such popup comes, it only waits.
      if (auto language = screens().languagePopup();
          language && language->shown() && language->okButton() && language->okButton()->isShown())
        game->tapOn(language->okButton()->button()->skin());
      // Both parts matter: the picker must have been made, and the profile screen must have been
      // left.
      return screens().friendScreen && screens().currentScreen().get() != game->profileScreen();
    }));
  }
  FriendScreen& picker() { return *screens().friendScreen; }
  FriendListView& list() { return *picker().listView(); }
  bool onStage() { return picker().popupView()->stage() != nullptr; }
  // The first names listed, "+" for the invitation entry.
  std::vector<std::string> listed() {
    std::vector<std::string> out;
    for (const auto& entry : list().content()) {
      const auto* f = std::any_cast<std::shared_ptr<Friend>>(&entry);
      out.push_back(f ? (*f)->firstName() : std::string("+"));
    }
    return out;
  }
  // Without a value for except nobody is left out by name. The thirty frames let the picker appear
  // before the caller reads it.
  void showPicker(int item, std::optional<std::vector<std::string>> except = std::nullopt) {
    screens().showFriendScreen(MessageTypes::REQUEST, item, std::move(except));
    game->step(30);
  }
  // The card in the first slot in view.
  FriendSelectorCard& firstCard() { return *list().cards().at(1); }
  // A part that the card does not have counts as not shown, so a check for false also holds when
  // the part is missing.
  static bool shown(const FriendSelectorCard& card, const char* name) {
    auto part = card.part(name);
    return part && part->visible();
  }
};

struct ListCase {
  const char* what;
  int item;
  std::optional<std::vector<std::string>> except;
  std::vector<std::string> listed;
};

TEST_F(FriendScreenTest, ListsTheFriendsThisRequestMayGoToThenTheInvitation) {
  const int key = MessageItemTypes::encodeKeyId(1);
  // The 23 hours apply to the life request only, so Gamma is missing for a life but listed for
  // both keys.
  addFriend("1003", "Gamma")
      ->updateSentMessageTime(MessageTypes::REQUEST, MessageItemTypes::LIFE_ITEM,
                              platform::Clock::wallMillis() - 23 * kHour);
  // 900 hours are more than 37 days, yet Delta is still left out for this key: a key is not asked
  // for twice, however long ago. For a life and for another key Delta is listed.
  addFriend("1004", "Delta")
      ->updateSentMessageTime(MessageTypes::REQUEST, key, platform::Clock::wallMillis() - 900 * kHour);
  addFriend("1005", "Epsilon");
  const std::vector<ListCase> cases = {
      {"a life: not Gamma, asked 23 hours ago; not Epsilon, in the list",
       MessageItemTypes::LIFE_ITEM,
       std::vector<std::string>{"1005"},
       {"Beta", "Delta", "+"}},
      {"a key: not Delta, ever asked for it", key, std::nullopt, {"Beta", "Gamma", "Epsilon", "+"}},
      {"another key: everyone",
       MessageItemTypes::encodeKeyId(2),
       std::nullopt,
       {"Beta", "Gamma", "Delta", "Epsilon", "+"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    showPicker(c.item, c.except);
    ASSERT_TRUE(onStage());
    EXPECT_EQ(listed(), c.listed);
    // Each row closes the picker, because the names to leave out are given up only then; Epsilon,
    // left out in the first row, must be back in the second.
    picker().hide();
    game->step(40);
    EXPECT_FALSE(picker().exceptFriends().has_value()) << "the list to leave out lasts until the picker closes";
  }
}

TEST_F(FriendScreenTest, AnEmptyFriendListShowsTheInvitationAlone) {
  // Takes away Beta as well, whom the other tests find in the list from the start.
  user().clearFriends();
  showPicker(MessageItemTypes::LIFE_ITEM);
  EXPECT_EQ(listed(), (std::vector<std::string>{"+"}));
  FriendSelectorCard& card = firstCard();
  EXPECT_TRUE(card.getViewComponent()->visible());
  EXPECT_TRUE(shown(card, "btnInvite"));
  EXPECT_TRUE(shown(card, "needHelpQ"));
  EXPECT_FALSE(shown(card, "askButton"));
  EXPECT_FALSE(shown(card, "friendName"));
  // The slots after the invitation exist but are hidden, and with a single entry there is nothing
  // to scroll to on either side.
  EXPECT_FALSE(list().cards().at(2)->getViewComponent()->visible());
  EXPECT_FALSE(list().arrowLeft()->visible());
  EXPECT_FALSE(list().arrowRight()->visible());
  game->tapOn(card.part("btnInvite"));
  EXPECT_EQ(InvitingSocialManager::invites, 1);
}

TEST_F(FriendScreenTest, TheArrowsStepOneSlotAndThePlaceIsKeptBetweenShowings) {
  // Each name serves as the friend's id too, which keeps the ids distinct.
  for (const char* n : {"Gamma", "Delta", "Epsilon", "Zeta", "Eta"}) addFriend(n, n);
  showPicker(MessageItemTypes::LIFE_ITEM);
  ASSERT_EQ(list().content().size(), 7u);  // six friends and the invitation, six slots in view
  EXPECT_FALSE(list().arrowLeft()->visible());
  EXPECT_TRUE(list().arrowRight()->visible());
  // Calls the arrow's handler directly; what is tested is the step, not the tap.
  list().onArrowRight();
  // The index and the cards are read only once the scrolling has come to rest.
  ASSERT_TRUE(game->stepUntil([&] { return !list().list()->isScrolling(); }, 120));
  // Seven entries in six slots leave room for one step, so index 1 is already the end: the right
  // arrow goes and the left one appears.
  EXPECT_EQ(list().list()->centralContentIndex(), 1);
  EXPECT_TRUE(list().arrowLeft()->visible());
  EXPECT_FALSE(list().arrowRight()->visible());
  // Beta has moved out of view and Gamma stands in the first slot.
  EXPECT_EQ(firstCard().getFriend()->firstName(), "Gamma");
  picker().hide();
  game->step(40);
  // Opening the picker again must not scroll back to the start, so index 1 and Gamma are expected
  // once more.
  showPicker(MessageItemTypes::LIFE_ITEM);
  EXPECT_EQ(list().list()->centralContentIndex(), 1);
  EXPECT_EQ(firstCard().getFriend()->firstName(), "Gamma");
}

TEST_F(FriendScreenTest, ACardRefreshesOnlyForAnotherFriend) {
  auto gamma = addFriend("1003", "Gamma");
  showPicker(MessageItemTypes::LIFE_ITEM);
  FriendSelectorCard& card = firstCard();
  ASSERT_EQ(card.text("friendName").text(), "Beta");
  EXPECT_TRUE(shown(card, "askButton"));
  EXPECT_FALSE(shown(card, "btnInvite"));
  // Renames the friend behind the card's back, so the card's text tells whether it was filled
  // again.
  beta->setFirstName("Bettina");
  card.updateContent(std::any(beta), 0);
  // The same friend is given again, so the card keeps its old text. Only after Gamma has been in
  // it does giving Beta back count as a change, and the new name appears.
  EXPECT_EQ(card.text("friendName").text(), "Beta");
  card.updateContent(std::any(gamma), 0);
  EXPECT_EQ(card.text("friendName").text(), "Gamma");
  card.updateContent(std::any(beta), 0);
  EXPECT_EQ(card.text("friendName").text(), "Bettina");
}

struct AskCase {
  const char* what;
  // Sets up the server for this case before anything is asked; the confirmed case needs nothing.
  std::function<void(LoopbackGameServer&)> prepare;
  bool confirmed;
};

// Each case asks two friends in turn and waits for both outcomes. A failed or refused request
// leaves Beta in the list without a dialog; a confirmed one opens the dialog with the message's id
// and removes Beta.
TEST_F(FriendScreenTest, AFriendTheServerConfirmsGetsTheDialogAndLeavesTheList) {
  // Gamma is asked right after Beta each time and always confirmed: its command waits behind
  // Beta's, so once Gamma has left the list Beta's outcome is in.
  addFriend("1003", "Gamma");
  // Each case asks for another key: a confirmed request is never asked again.
  const std::vector<AskCase> cases = {
      {"failed",
       [](LoopbackGameServer& s) { s.failNext("send_account_messages", LoopbackGameServer::Fault::httpError()); },
       false},
      {"confirmed", [](LoopbackGameServer&) {}, true},
      {"refused", [](LoopbackGameServer& s) { s.setUnprocessedTo("1002"); }, false},
  };
  int experiment = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fault must be in place before the taps, since it is meant for Beta's command, the first
    // to be sent.
    c.prepare(server);
    // Keys 1, 2 and 3 in turn, so that Beta and Gamma are both listed again at the start of each
    // case.
    const int key = MessageItemTypes::encodeKeyId(++experiment);
    showPicker(key);
    ASSERT_EQ(listed(), (std::vector<std::string>{"Beta", "Gamma", "+"}));
    // Dialogs of earlier cases stay in the journal, so only the increase is checked.
    const int dialogs = socialLinesWith("apprequests");
    game->tapOn(firstCard().part("askButton"));
    // Beta is still in the first slot at this moment, because no answer has been handled yet, so
    // Gamma is found in the second.
    game->tapOn(list().cards().at(2)->part("askButton"));
    // At most two entries are left and Gamma is not the first of them: either Beta and the
    // invitation or the invitation alone. The last condition rules out the moment when Beta has
    // gone but Gamma has not.
    ASSERT_TRUE(waitFor([&] { return listed().back() == "+" && listed().size() <= 2 && listed().front() != "Gamma"; }));
    game->step(10);
    EXPECT_TRUE(onStage()) << "the picker stays open";
    // One dialog always comes from Gamma, and a second only if Beta was confirmed.
    EXPECT_EQ(socialLinesWith("apprequests"), dialogs + 1 + (c.confirmed ? 1 : 0));
    const std::vector<std::string> left =
        c.confirmed ? std::vector<std::string>{"+"} : std::vector<std::string>{"Beta", "+"};
    EXPECT_EQ(listed(), left);
    // Zero stands for no message found. The search goes by the key as well as by the friend, since
    // messages of earlier cases may still be on the server.
    int betaMessage = 0;
    for (const auto& m : server.messages())
      if (m.to == "1002" && m.item == key) betaMessage = m.id;
    EXPECT_EQ(betaMessage != 0, c.confirmed);
    if (c.confirmed) {
      // The dialog must carry the id that the server gave this message, exactly once; this ties
      // the dialog to Beta and not to Gamma.
      EXPECT_EQ(socialLinesWith("\"data\":\"msgId=" + std::to_string(betaMessage) + "\""), 1);
    }
    picker().hide();
    game->step(40);
  }
}

TEST_F(FriendScreenTest, ThisBuildHasNoAskForHelpPopupAndTheThirdLossAsksNothing) {
  EXPECT_EQ(screens().askForHelpPopup, nullptr);
  LevelProgress& level = *user().getLevelProgress(2, 0);
  for (int loss = 0; loss < 3; ++loss) {
    // Each loss gets a new restriction of the level's own type, so nothing used up in one loss is
    // carried into the next.
    screens().showLostScreen(level, std::make_shared<Restriction>(level.restriction().type()));
    game->step(40);
  }
  // Makes sure that three losses were really counted; otherwise the missing popup would prove
  // nothing.
  ASSERT_EQ(screens().screenStart->looseTimes(), 3);
  EXPECT_FALSE(onStage());
  // Only the loss popup and the friends' high scores beneath it.
  for (const auto& popup : screens().popupsOnStage())
    EXPECT_TRUE(popup == screens().currentPopupScreen() || popup == screens().highscoreScreen) << typeid(*popup).name();
}

}  // namespace
