// Before a request to friends for help with a level: what is asked, with its picture, and the
// button that leads to the network's request dialog.
#pragma once

#include <memory>

#include "screens/friends/FriendRequestPopup.h"
#include "utils/helpers/HudText.h"

namespace tarnquill {
class CustomButton;
}

namespace pelloria {

class AskForHelpPopup : public FriendRequestPopup {
 public:
  static constexpr const char* CLASS_NAME = "askForHelpScreenClip";

  AskForHelpPopup();

  // The item's picture and the request text (after the texts of the language).
  void updateView() override;
  // Hands the request to the friends' dialog, then closes.
  void onAskFriends();

  const std::shared_ptr<tarnquill::CustomButton>& askFriendsButton() const { return askFriendsButton_; }
  std::shared_ptr<platform::DisplayObject> part(const char* name) const;
  HudText text() const;

 protected:
  void constructView() override;

 private:
  std::shared_ptr<tarnquill::CustomButton> askFriendsButton_;
};

}  // namespace pelloria
