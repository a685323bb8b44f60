// The ask-for-help popup in the real game (the phone build): the picture and text of each item,
// its button handing its three values to the network's dialog, and the third loss in a row
// that opens it.
#include <gtest/gtest.h>

#include "data/level/LevelProgress.h"
#include "data/restrictions/Restriction.h"
#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "resources/StringsLibrary.h"
#include "screens/friends/askforhelp/AskForHelpPopup.h"
#include "src/screens/friends/FriendsGame.h"

using namespace pelloria;

namespace {

// Drives the running game's own popup by the calls play would make, showAskFriendScreen and
// showLostScreen, and reads the result from the popup's parts, the social journal and the loopback
// server. The popup belongs to the ScreenManager and is reused, so what one showing leaves behind
// would be seen by the next. Being on the stage is the measure of open and closed, and game steps
// have to pass after a call before that is read.
class AskForHelpPopupTest : public test::FriendsGame<> {
 protected:
  AskForHelpPopup& popup() { return *screens().askForHelpPopup; }
  bool onStage() { return popup().popupView()->stage() != nullptr; }
  // An id without a string gives "?", so a missing text shows up as a failed comparison.
  static std::string text(const char* id) { return StringsLibrary::getString(id).value_or("?"); }
};

struct ItemCase {
  const char* what;
  int item;
  const char* picture;
  const char* textId;  // none: the literal fallback
};

// The popup is not closed between the cases. Each showing therefore has to replace the picture:
// one left from the item before would make two children, and pictureIn would return "?". Item 7
// checks the same from the other side, as its holder must end up empty.
TEST_F(AskForHelpPopupTest, EachItemShowsItsPictureAndRequestText) {
  const std::vector<ItemCase> cases = {
      {"a life", MessageItemTypes::LIFE_ITEM, "askHeart", "lifeRequestText"},
      {"a key", MessageItemTypes::encodeKeyId(2), "giftKey", "keyRequestText"},
      {"balls for 1-4", MessageItemTypes::encodeBoosterLevelId(100, 0, 3), "askMoves", "ballsRequestText"},
      {"time for 3-1", MessageItemTypes::encodeBoosterLevelId(101, 2, 0), "askTime", "timeRequestText"},
      {"another item", 7, "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    screens().showAskFriendScreen(MessageTypes::REQUEST, c.item);
    game->step(30);
    ASSERT_TRUE(onStage());
    EXPECT_EQ(popup().itemType(), c.item);
    EXPECT_EQ(pictureIn(popup().part("imageContainer")), c.picture);
    EXPECT_EQ(popup().text().text(), c.textId ? text(c.textId) : std::string("Unknown Gift Message"));
  }
}

TEST_F(AskForHelpPopupTest, ItsButtonHandsItsValuesToTheDialogThenClosesAndForgetsWhoToLeaveOut) {
  addFriend("1003", "Gamma");
  const int item = MessageItemTypes::encodeBoosterLevelId(100, 0, 3);
  screens().showAskFriendScreen(MessageTypes::REQUEST, item, std::vector<std::string>{"1003"});
  game->step(30);
  ASSERT_TRUE(popup().exceptFriends().has_value());
  // Counted before the tap, so that the check measures the one line added by the button whatever
  // the journal already held.
  const int dialogs = socialLinesWith("apprequests");
  game->tapOn(popup().part("askFriendsButton"));
  EXPECT_EQ(socialLinesWith("apprequests"), dialogs + 1);
  EXPECT_EQ(socialLinesWith("\"exclude_ids\":[\"1003\"]"), 1);
  EXPECT_GE(socialLinesWith("\"title\":\"" + text("ballsRequestText") + "\""), 1);
  ASSERT_TRUE(game->stepUntil([&] { return !onStage(); }, 120));
  EXPECT_FALSE(popup().exceptFriends().has_value());
  // The chosen friend's request reaches the server for that very item.
  ASSERT_TRUE(waitFor([&] { return !server.messages().empty(); }));
  EXPECT_EQ(server.messages().back().item, item);
}

// The loop expects closed, closed, open. The check after each loss is what shows that the first
// two do not open the popup early.
TEST_F(AskForHelpPopupTest, TheThirdLossInARowOfATimeLevelAsksForTimeForIt) {
  LevelProgress& level = *user().getLevelProgress(2, 0);
  ASSERT_EQ(level.restriction().type(), RestrictionType::TYPE_TIME);
  for (int loss = 1; loss <= 3; ++loss) {
    SCOPED_TRACE(loss);
    screens().showLostScreen(level, std::make_shared<Restriction>(RestrictionType::TYPE_TIME));
    game->step(40);
    EXPECT_EQ(onStage(), loss == 3);
  }
  EXPECT_EQ(popup().messageType(), MessageTypes::REQUEST);
  EXPECT_EQ(popup().itemType(), 40440);
  EXPECT_EQ(pictureIn(popup().part("imageContainer")), "askTime");
}

}  // namespace
