// The player-info popup: the game id the server gave this player's record and, with a social
// account, the player's social id, to quote to support.
#pragma once

#include "screens/AbstractPopupScreen.h"

namespace pelloria {

class UserInfoPopup : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "playerInfoScreenClip";
  // Shown while the server has not given a game id yet.
  static constexpr const char* NO_ID = "-";

  UserInfoPopup();

  void updateView() override;
};

}  // namespace pelloria
