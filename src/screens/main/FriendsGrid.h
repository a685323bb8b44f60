// The friends' photos at one spot of the map (a level card or a safe): three stacked while
// closed, up to nine in a grid of three by three while open; a tap toggles them.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/display/Point.h"

namespace platform {
class Clip;
class Container;
class DisplayObject;
}  // namespace platform

namespace pelloria {

class Friend;
class UserIcon;

class FriendsGrid : public platform::Lifetime {
 public:
  static constexpr int MAX_FRIENDS = 9;
  static constexpr int COLUMNS = 3;
  // Units between the stacked photos of a closed grid.
  static constexpr double CLOSED_STEP = 3;
  // Photos shown while closed.
  static constexpr int CLOSED_PHOTOS = 3;
  // Seconds the photos take to move.
  static constexpr double MOVE_TIME = 0.2;
  // The art of the further photos.
  static constexpr const char* PHOTO_CLASS = "FriendIconClip";

  // The spot's own photo clip is slot 0: its place, its container and its depth there are
  // where the photos go.
  explicit FriendsGrid(std::shared_ptr<platform::Clip> firstClip);
  ~FriendsGrid() override;
  FriendsGrid(const FriendsGrid&) = delete;
  FriendsGrid& operator=(const FriendsGrid&) = delete;

  // Photos of the first nine friends in that order (none: every photo goes); closes at once.
  void setFriends(const std::vector<std::shared_ptr<Friend>>& friends);
  // Lays the photos out open or closed, moving them in MOVE_TIME or at once.
  void showFriendAnimation(bool open, bool atOnce = false);

  bool isOpen() const { return open_; }
  // Slots holding a photo (the first empty slot ends them).
  int photosAmount() const;
  // The photo clip of a slot, or none.
  std::shared_ptr<platform::Clip> photoClip(int slot) const;
  // The friend of a slot, or none.
  Friend* friendAt(int slot) const;
  // Where the first photo stands, in its container.
  platform::Point firstPlace() const { return first_; }

 private:
  struct Slot {
    std::shared_ptr<platform::Clip> clip;
    std::shared_ptr<UserIcon> icon;
    bool listening = false;
  };

  void listenToTaps(Slot& slot, bool on);
  void onPhotoTap();
  // Puts the slot's clip into the container at the first place's depth, beneath the photos there.
  void insert(Slot& slot);
  void removeFromContainer(Slot& slot);

  std::array<Slot, MAX_FRIENDS> slots_;
  std::weak_ptr<platform::Container> container_;
  platform::Point first_;
  int depth_ = 0;
  bool open_ = false;
};

}  // namespace pelloria
