// The connect prompt in the real game: the parts of each type, its connect button opening the
// connecting popup over it, when it hides after that popup, and the back key.
#include "fb/ConnectFBPopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/fb/ConnectPopupsFixture.h"

namespace pelloria::test {
namespace {

using nlohmann::json;

// Names of the parts that differ between types. shownTypeParts reports in this order, so the
// expected lists must follow it as well; parts common to the types are checked separately.
const std::vector<std::string> kTypeParts = {"btnTextAskFriends", "tellFriendsText", "livesHelpText",
                                             "picklocksHelpText", "trophiesBoastText"};

std::vector<std::string> shownTypeParts(const ConnectFBPopup& popup) {
  std::vector<std::string> out;
  for (const auto& name : kTypeParts) {
    if (ConnectGame::shows(popup.part(name))) out.push_back(name);
  }
  return out;
}

// Shows the prompt of a type and steps until its connect button has appeared.
bool showPrompt(ConnectGame& g, int type) {
  g.game->screens()->showConnectPopup(type);
  if (!g.game->stepUntil([&] { return g.prompt().shown(); }, 120)) return false;
  // The prompt counts as shown before its button can be tapped, hence the extra steps. Leaving
  // them out would let a following tap miss.
  g.game->step(30);
  return true;
}

TEST(ConnectFBPopupTypes, EachTypeShowsItsOwnParts) {
  struct Case {
    int type;
    std::vector<std::string> parts;
  };
  // One game shows the types in turn, so a part left over from the previous type would appear in
  // the next list. An unknown type shows none of the parts, and the repeated first type proves
  // that they come back after it.
  const std::vector<Case> cases = {
      {ConnectFBPopup::SCREEN_LIVES_HELP, {"btnTextAskFriends", "livesHelpText"}},
      {ConnectFBPopup::SCREEN_UNLOCK_HELP, {"btnTextAskFriends", "picklocksHelpText"}},
      {ConnectFBPopup::SCREEN_TROPHY_BOAST, {"tellFriendsText", "trophiesBoastText"}},
      {5, {}},
      {ConnectFBPopup::SCREEN_LIVES_HELP, {"btnTextAskFriends", "livesHelpText"}},
  };
  ConnectGame g(nullptr);
  ASSERT_TRUE(g.ready);
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    ASSERT_TRUE(showPrompt(g, c.type));
    EXPECT_EQ(shownTypeParts(g.prompt()), c.parts);
    EXPECT_TRUE(ConnectGame::shows(g.prompt().part("connectButton")));
    EXPECT_TRUE(ConnectGame::shows(g.prompt().part("btnClose")));
    g.prompt().hide();
    // The prompt must have left the stage before the next type is shown, otherwise two showings
    // would overlap.
    ASSERT_TRUE(g.game->stepUntil([&] { return !ConnectGame::onStage(g.prompt()); }, 120));
    EXPECT_EQ(g.prompt().currentScreenType(), AbstractScreen::ScreenType(c.type))
        << "the type stays until the next showing";
  }
}

TEST(ConnectFBPopupConnect, ItHidesAfterTheConnectingPopupHasEnded) {
  struct Case {
    const char* answer;
    int state;
  };
  for (const Case& c :
       {Case{"success", ConnectingFBPopup::STATE_CONNECTED}, Case{"cancel", ConnectingFBPopup::STATE_ERROR}}) {
    SCOPED_TRACE(c.answer);
    // A new game for each answer, because the login's outcome is fixed in the social section when
    // the game is built.
    ConnectGame g(json{{"account", kConnectAccount}, {"openSession", c.answer}});
    ASSERT_TRUE(g.ready);
    ASSERT_TRUE(showPrompt(g, ConnectFBPopup::SCREEN_LIVES_HELP));
    g.game->tapOn(g.prompt().part("connectButton"));
    ASSERT_TRUE(g.game->stepUntil([&] { return g.connecting().shown(); }, 120));
    // The login answer arrives in real time, so this wait lets real time pass, unlike the plain
    // stepping used for the animations.
    ASSERT_TRUE(g.waitFor([&] { return g.connecting().state() != ConnectingFBPopup::STATE_CONNECTING; }));
    EXPECT_EQ(g.connecting().state(), c.state);
    EXPECT_TRUE(ConnectGame::onStage(g.prompt())) << "the prompt stays beneath";
    const auto& stage = g.game->stage();
    // A higher child index is drawn later, so the connecting popup lies on top of the prompt.
    EXPECT_GT(stage.getChildIndex(g.connecting().popupView().get()), stage.getChildIndex(g.prompt().popupView().get()));
    g.game->step(40);
    g.game->tapOn(g.connecting().part("okButton"));
    // A single tap on the upper popup has to take both away: its end is what makes the prompt
    // hide.
    EXPECT_TRUE(g.game->stepUntil(
        [&] { return !ConnectGame::onStage(g.connecting()) && !ConnectGame::onStage(g.prompt()); }, 120));
  }
}

TEST(ConnectFBPopupConnect, ItStaysWhenTheConnectingPopupWasClosedWhileConnecting) {
  // The login answers only after a long while: the connecting popup is still connecting.
  ConnectGame g(json{{"account", kConnectAccount}, {"openSession", "success"}, {"delayMs", 60'000}});
  ASSERT_TRUE(g.ready);
  ASSERT_TRUE(showPrompt(g, ConnectFBPopup::SCREEN_UNLOCK_HELP));
  g.game->tapOn(g.prompt().part("connectButton"));
  ASSERT_TRUE(g.game->stepUntil([&] { return g.connecting().shown(); }, 120));
  ASSERT_EQ(g.connecting().state(), ConnectingFBPopup::STATE_CONNECTING);
  g.connecting().hide();
  ASSERT_TRUE(g.game->stepUntil([&] { return !ConnectGame::onStage(g.connecting()); }, 120));
  // Time for the prompt to start hiding, if the early close were taken for an ended login. Without
  // these steps the next check could pass too soon.
  g.game->step(30);
  EXPECT_TRUE(g.prompt().shown());
  // Its connect button opens the connecting popup again.
  g.game->tapOn(g.prompt().part("connectButton"));
  EXPECT_TRUE(g.game->stepUntil([&] { return g.connecting().shown(); }, 120));
}

TEST(ConnectFBPopupKeys, TheBackKeyClosesIt) {
  ConnectGame g(nullptr);
  ASSERT_TRUE(g.ready);
  ASSERT_TRUE(showPrompt(g, ConnectFBPopup::SCREEN_TROPHY_BOAST));
  // back() returns false when something on screen has used the key, so the game must not ask to
  // quit either.
  EXPECT_FALSE(g.game->back()) << "the prompt takes the key";
  EXPECT_TRUE(g.game->stepUntil([&] { return !ConnectGame::onStage(g.prompt()); }, 120));
  EXPECT_FALSE(g.game->quitRequested());
}

TEST(ConnectFBPopupKeys, ClosedBeneathAConnectingPopupItIgnoresThatPopupsEnd) {
  // Two seconds leave room to close the prompt while the login is still open; the later step of
  // 2.5 seconds then carries the game past the answer.
  ConnectGame g(json{{"account", kConnectAccount}, {"openSession", "cancel"}, {"delayMs", 2'000}});
  ASSERT_TRUE(g.ready);
  ASSERT_TRUE(showPrompt(g, ConnectFBPopup::SCREEN_LIVES_HELP));
  g.game->tapOn(g.prompt().part("connectButton"));
  ASSERT_TRUE(g.game->stepUntil([&] { return g.connecting().shown(); }, 120));
  // The connecting popup has no close button: the key passes to the prompt beneath.
  EXPECT_FALSE(g.game->back());
  ASSERT_TRUE(g.game->stepUntil([&] { return !ConnectGame::onStage(g.prompt()); }, 120));
  EXPECT_TRUE(ConnectGame::onStage(g.connecting()));
  g.game->stepMs(2'500);
  ASSERT_EQ(g.connecting().state(), ConnectingFBPopup::STATE_ERROR);
  g.game->step(40);
  g.game->tapOn(g.connecting().part("okButton"));
  ASSERT_TRUE(g.game->stepUntil([&] { return !ConnectGame::onStage(g.connecting()); }, 120));
  // The connecting popup's end would normally hide the prompt. These steps give a late reaction
  // time to show before the prompt is checked to be neither on the stage nor marked as shown.
  g.game->step(30);
  EXPECT_FALSE(ConnectGame::onStage(g.prompt()));
  EXPECT_FALSE(g.prompt().shown());
}

}  // namespace
}  // namespace pelloria::test
