// The friend picker's list: the friends to ask, then the invitation entry, through the slots
// "item0".. of its clip, one slot per step by the arrows or a swipe.
#pragma once

#include <memory>
#include <vector>

#include "tarnquill/utils/view/ListScrollView.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace tarnquill {
class CustomButton;
class PixelListScrollView;
}  // namespace tarnquill

namespace pelloria {

class Friend;
class FriendSelectorCard;
struct FriendInvite;

class FriendListView : public AbstractViewManager {
 public:
  // A card's ask button was pressed; the argument is its std::shared_ptr<Friend>.
  static constexpr const char* EVENT_FRIEND_SELECTED = "EVENT_FRIEND_SELECTED";
  static constexpr int MAX_SLOTS = 8;

  using Friends = std::vector<std::shared_ptr<Friend>>;

  FriendListView(std::shared_ptr<platform::Clip> slots, std::shared_ptr<platform::Clip> arrowLeft,
                 std::shared_ptr<platform::Clip> arrowRight);
  ~FriendListView() override;

  // The friends, then the invitation entry; the slots are refreshed.
  void setFriends(const Friends& friends);
  // The friend leaves the list; the slots are refreshed when it was there.
  void removeFriend(const std::shared_ptr<Friend>& friendRecord);
  // Each entry a std::shared_ptr<Friend> or, last, the std::shared_ptr<FriendInvite>.
  const tarnquill::ListScrollView::Content& content() const { return content_; }
  // The friends listed, in order.
  Friends friends() const;

  void onArrowLeft();
  void onArrowRight();

  tarnquill::PixelListScrollView* list() const { return list_.get(); }
  const std::vector<std::shared_ptr<FriendSelectorCard>>& cards() const { return cards_; }
  const std::shared_ptr<tarnquill::CustomButton>& arrowLeft() const { return arrowLeftButton_; }
  const std::shared_ptr<tarnquill::CustomButton>& arrowRight() const { return arrowRightButton_; }

 protected:
  void constructView() override;

 private:
  void refresh();
  void updateArrows();
  void onCardClicked(const tarnquill::EventArgs& args);

  std::shared_ptr<platform::Clip> arrowLeftClip_;
  std::shared_ptr<platform::Clip> arrowRightClip_;
  std::shared_ptr<tarnquill::CustomButton> arrowLeftButton_;
  std::shared_ptr<tarnquill::CustomButton> arrowRightButton_;
  std::vector<std::shared_ptr<FriendSelectorCard>> cards_;
  std::unique_ptr<tarnquill::PixelListScrollView> list_;
  std::shared_ptr<FriendInvite> invite_;
  tarnquill::ListScrollView::Content content_;
};

}  // namespace pelloria
