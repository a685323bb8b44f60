// A popup about one request to friends: its message type, the item asked for and the friends
// not to ask, which last until it closes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screens/AbstractPopupScreen.h"

namespace pelloria {

class FriendRequestPopup : public AbstractPopupScreen {
 public:
  using FriendIds = std::optional<std::vector<std::string>>;

  using AbstractPopupScreen::AbstractPopupScreen;

  int messageType() const { return messageType_; }
  void setMessageType(int value) { messageType_ = value; }
  // The item asked for (a life, a key, or a booster for one level).
  int itemType() const { return itemType_; }
  void setItemType(int value) { itemType_ = value; }
  // The friend ids not to ask; none lets the dialog leave out who cannot be asked again yet.
  const FriendIds& exceptFriends() const { return exceptFriends_; }
  void setExceptFriends(FriendIds value) { exceptFriends_ = std::move(value); }

 protected:
  // The holder emptied and given the item's picture, when it has one; the text field shows the
  // request text.
  void showRequest(const char* holder, std::shared_ptr<platform::DisplayObject> picture, const char* textField);
  // Off the stage: the friends to leave out are forgotten.
  void onHidden() override;

 private:
  int messageType_ = 0;
  int itemType_ = 0;
  FriendIds exceptFriends_;
};

}  // namespace pelloria
