// The player-info popup.
#include "screens/options/UserInfoPopup.h"

#include "data/user/Friend.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "network/NetworkManager.h"
#include "platform/display/Clip.h"
#include "utils/helpers/HudText.h"
#include "social/SocialManager.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

// Fills in the player's ids anew at each refresh, so an id that arrives later appears the next
// time updateView runs. The game id is shown in any case, with a dash while there is none. The
// social id and its title appear only while a social account is connected.
UserInfoPopup::UserInfoPopup()
    : AbstractPopupScreen(tarnquill::ClassHelper::createClipByName(CLASS_NAME),
                          tarnquill::ClassHelper::createClipByName(ANIMATION_CENTER),
                          ScreenConfigs::userInfoScreenTexts) {}

void UserInfoPopup::updateView() {
  AbstractPopupScreen::updateView();
  std::string gameId = NO_ID;
  if (NetworkManager::instance) gameId = Friend::idText(NetworkManager::instance->gameId()).value_or(NO_ID);
  HudText::find(viewComponent, "gameIdText").setText(gameId);

  const bool connected = SocialManager::instance && SocialManager::instance->isSocialConnected();
  HudText::find(viewComponent, "fbIdTitle").setVisible(connected);
  HudText fbId = HudText::find(viewComponent, "fbIdText");
  fbId.setVisible(connected);
  User* user = ProfileManager::currentUser;
  // Connected but without a usable id gives the dash; not connected, or with no current user, the
  // text is emptied.
  fbId.setText(connected && user ? Friend::idText(user->id()).value_or(NO_ID) : std::string());
}

}  // namespace pelloria
