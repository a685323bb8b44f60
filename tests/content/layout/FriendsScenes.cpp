// The layout check's looks of the requests to friends: the ask-for-help popup with the longest
// request text, and the friend picker (built here: the game is built for the phone) with long
// first names and the invitation entry.
#include "content/layout/LayoutScene.h"

#include <memory>

#include "data/messages/MessageItemTypes.h"
#include "data/messages/MessageTypes.h"
#include "data/user/Friend.h"
#include "data/user/User.h"
#include "screens/ScreenManager.h"
#include "screens/friends/FriendScreen.h"
#include "screens/friends/askforhelp/AskForHelpPopup.h"

namespace pelloria::test {

PELLORIA_LAYOUT_SCENE(ask_for_help) {
  auto& screens = run.screens();
  screens.showMainScreen(false);
  for (const int item : {MessageItemTypes::encodeKeyId(1), MessageItemTypes::encodeBoosterLevelId(100, 0, 3)}) {
    screens.showAskFriendScreen(MessageTypes::REQUEST, item);
    run.settle();
    run.look("ask-for-help-" + std::to_string(item));
  }
  if (screens.askForHelpPopup) screens.askForHelpPopup->hide();
  run.settle();
}

PELLORIA_LAYOUT_SCENE(friend_picker) {
  auto& screens = run.screens();
  for (const char* name : {"Christopher", "Maximiliano"}) {
    auto friendRecord = std::make_shared<Friend>(std::string("92") + name);
    friendRecord->setFirstName(name);
    run.user().addFriend(friendRecord);
  }
  auto picker = AbstractViewManager::create<FriendScreen>();
  picker->setMessageType(MessageTypes::REQUEST);
  picker->setItemType(MessageItemTypes::encodeKeyId(1));
  screens.showMainScreen(false);
  screens.showPopupScreen(picker, true);
  run.settle();
  run.look("friend-picker");
  picker->hide();
  run.settle();
  run.user().clearFriends();
}

}  // namespace pelloria::test
