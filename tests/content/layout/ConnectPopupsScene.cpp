// The layout check's looks of the connect prompt, in each of its types, and of the connecting
// popup, in each of its states.
#include "content/layout/LayoutScene.h"

#include <string>

#include "fb/ConnectFBPopup.h"
#include "fb/ConnectingFBPopup.h"
#include "screens/ScreenManager.h"

namespace pelloria::test {

PELLORIA_LAYOUT_SCENE(connect_popups) {
  auto& screens = run.screens();
  screens.showProfileScreen();
  for (const int type :
       {ConnectFBPopup::SCREEN_LIVES_HELP, ConnectFBPopup::SCREEN_UNLOCK_HELP, ConnectFBPopup::SCREEN_TROPHY_BOAST}) {
    screens.showConnectPopup(type);
    run.settle();
    run.look("connect-prompt-" + std::to_string(type));
  }
  screens.showConnectingPopup();
  run.settle();
  for (const int state :
       {ConnectingFBPopup::STATE_CONNECTING, ConnectingFBPopup::STATE_CONNECTED, ConnectingFBPopup::STATE_ERROR}) {
    screens.connectingPopup->setState(state);
    run.settle();
    run.look("connecting-" + std::to_string(state));
  }
  screens.connectingPopup->hide();
  screens.connectPopup->hide();
  run.settle();
}

}  // namespace pelloria::test
