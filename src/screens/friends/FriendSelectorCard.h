// One slot of the friend picker: a friend's photo, first name and ask button, or the
// invitation entry with its invite button.
#pragma once

#include <any>
#include <memory>

#include "tarnquill/utils/view/IListItem.h"
#include "utils/helpers/HudText.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace tarnquill {
class CustomButton;
}

namespace pelloria {

class Friend;
class UserIcon;

// The picker's last entry, which invites new friends.
struct FriendInvite {};

class FriendSelectorCard : public AbstractViewManager, public tarnquill::IListItem {
 public:
  // The ask button was pressed; the argument is the card.
  static constexpr const char* EVENT_CLICK = "EVENT_CLICK";

  explicit FriendSelectorCard(std::shared_ptr<platform::Clip> clip);
  ~FriendSelectorCard() override;

  std::shared_ptr<platform::DisplayObject> getViewComponent() override;
  // The item is a std::shared_ptr<Friend> or a std::shared_ptr<FriendInvite>. The friend shown
  // already changes nothing.
  void updateContent(const std::any& item, int slot) override;
  void onSwipeStarted() override {}

  const std::shared_ptr<Friend>& getFriend() const { return friend_; }
  // Shows the friend (none: the invitation entry) and refreshes.
  void setFriend(std::shared_ptr<Friend> value);
  // The friend's parts or the invitation's.
  void updateView();

  void onAsk();
  void onInvite();

  const std::shared_ptr<tarnquill::CustomButton>& askButton() const { return askButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& inviteButton() const { return inviteButton_; }
  const std::shared_ptr<UserIcon>& friendIcon() const { return friendIcon_; }
  std::shared_ptr<platform::DisplayObject> part(const char* name) const;
  HudText text(const char* name) const;

 protected:
  void constructView() override;

 private:
  void setShown(const char* name, bool on) const;

  std::shared_ptr<Friend> friend_;
  std::shared_ptr<tarnquill::CustomButton> askButton_;
  std::shared_ptr<tarnquill::CustomButton> inviteButton_;
  std::shared_ptr<UserIcon> friendIcon_;
};

}  // namespace pelloria
