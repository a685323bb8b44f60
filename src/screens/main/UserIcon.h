// A photo of the player or of a friend in a clip: the default picture until the photo has loaded.
#pragma once

#include <memory>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace platform {
class Container;
}

namespace pelloria {

class Friend;

class UserIcon : public AbstractViewManager {
 public:
  // The clip's holder of the photo.
  static constexpr const char* PHOTO_HOLDER = "friendIconClip";

  explicit UserIcon(std::shared_ptr<platform::Clip> clip);
  ~UserIcon() override;

  // The friend shown; none once that record has gone.
  Friend* user() const;
  // Shows the friend's photo (the player's record is a friend too); none empties the holder.
  // The same friend again changes nothing.
  void setUser(Friend* user);
  // The photo display now in the holder, or none.
  const std::shared_ptr<platform::DisplayObject>& photo() const { return photo_; }

 private:
  void listenToPhoto(bool on);
  void onPhotoLoaded();
  void redraw();

  std::shared_ptr<platform::Container> holder_;
  Friend* user_ = nullptr;
  // The record's liveness: a record that has gone is never touched.
  std::weak_ptr<void> userAlive_;
  bool listening_ = false;
  std::shared_ptr<platform::DisplayObject> photo_;
};

}  // namespace pelloria
