// Before a request to friends for help with a level: what is asked, with its picture, and the
// button that leads to the network's request dialog.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screens/AbstractPopupScreen.h"
#include "utils/helpers/HudText.h"

namespace tarnquill {
class CustomButton;
}

namespace pelloria {

class AskForHelpPopup : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "askForHelpScreenClip";

  using FriendIds = std::optional<std::vector<std::string>>;

  AskForHelpPopup();

  void setMessageType(int value) { messageType_ = value; }
  int messageType() const { return messageType_; }
  // The item asked for (a life, a key, or a booster for one level).
  void setItemType(int value) { itemType_ = value; }
  int itemType() const { return itemType_; }
  // The friends not to ask; none lets the dialog leave out who cannot be asked again yet.
  void setExceptFriends(FriendIds value) { exceptFriends_ = std::move(value); }
  const FriendIds& exceptFriends() const { return exceptFriends_; }

  // The item's picture and the request text (after the texts of the language).
  void updateView() override;
  // Hands the request to the friends' dialog, then closes.
  void onAskFriends();

  const std::shared_ptr<tarnquill::CustomButton>& askFriendsButton() const { return askFriendsButton_; }
  std::shared_ptr<platform::DisplayObject> part(const char* name) const;
  HudText text() const;

 protected:
  void constructView() override;
  void onHidden() override;

 private:
  int messageType_ = 0;
  int itemType_ = 0;
  FriendIds exceptFriends_;
  std::shared_ptr<tarnquill::CustomButton> askFriendsButton_;
};

}  // namespace pelloria
