// A friend's or the player's photo in a clip: the default picture until the photo has loaded,
// then the photo.
#pragma once

#include <memory>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class Friend;

class UserIcon : public AbstractViewManager {
 public:
  // The holder of the photo inside the clip.
  static constexpr const char* PHOTO_HOLDER = "friendIconClip";

  explicit UserIcon(std::shared_ptr<platform::Clip> clip);
  ~UserIcon() override;

  Friend* user() const { return user_; }
  // The same friend again changes nothing; none empties the holder. The friend must outlive
  // the icon or be replaced before it goes (the icon stops listening to it then).
  void setUser(Friend* value);

  const std::shared_ptr<platform::DisplayObject>& photo() const { return photo_; }

 private:
  void onPhotoLoaded();
  void stopListening();
  void redraw();

  Friend* user_ = nullptr;
  std::weak_ptr<void> userAlive_;
  bool listening_ = false;
  std::shared_ptr<platform::Container> holder_;
  std::shared_ptr<platform::DisplayObject> photo_;
};

}  // namespace pelloria
