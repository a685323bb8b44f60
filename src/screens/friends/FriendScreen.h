// The friend picker: asks one friend at a time for a life, a key or a booster for a level,
// through the game server and then the network's request dialog to that friend; its last
// entry invites new friends.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screens/friends/FriendRequestPopup.h"
#include "utils/helpers/HudText.h"

namespace pelloria {

class Friend;
class FriendListView;

class FriendScreen : public FriendRequestPopup {
 public:
  static constexpr const char* CLASS_NAME = "FriendsScreenClip";

  FriendScreen();
  ~FriendScreen() override;

  // The list filled anew, then the popup's show.
  void show() override;
  // The item's picture and the request text (after the texts of the language).
  void updateView() override;
  // The friends this request may go to now, in the record's order.
  void updateFriends();
  // Sends the request to the friend, alone; once the server has it, the network's dialog to
  // that friend shows and the friend leaves the list.
  void askFriend(const std::shared_ptr<Friend>& friendRecord);

  const std::shared_ptr<FriendListView>& listView() const { return listView_; }
  std::shared_ptr<platform::DisplayObject> part(const char* name) const;
  HudText text() const;

 protected:
  void constructView() override;

 private:
  std::shared_ptr<FriendListView> listView_;
};

}  // namespace pelloria
