// A friend's or the player's photo.
#include "screens/main/UserIcon.h"

#include "data/user/Friend.h"
#include "platform/display/Clip.h"

namespace pelloria {

namespace {
// Keeps one picture in the holder and replaces it when the friend changes or that friend's photo
// arrives. setUser takes a picture at once and listens only if the photo has not loaded yet; the
// event then ends the listening and takes a new picture.
tarnquill::ListenerId photoId(const void* owner) { return {owner, "UserIcon::onPhotoLoaded"}; }
}  // namespace

UserIcon::UserIcon(std::shared_ptr<platform::Clip> clip) : AbstractViewManager(std::move(clip)) {
  if (viewComponent) holder_ = viewComponent->getChildByNameAs<platform::Container>(PHOTO_HOLDER);
}

UserIcon::~UserIcon() { stopListening(); }

void UserIcon::setUser(Friend* value) {
  // The same address counts as the same friend only while its life token holds, since a new friend
  // may occupy the memory of a dead one.
  if (value == user_ && (!value || !userAlive_.expired())) return;
  stopListening();
  photo_.reset();
  user_ = value;
  userAlive_ = value ? value->lifeToken() : std::weak_ptr<void>();
  if (user_) {
    if (!user_->isPhotoLoaded()) {
      user_->addEventListener(
          Friend::EVENT_PHOTO_LOADED, photoId(this), [this](const tarnquill::EventArgs&) { onPhotoLoaded(); },
          lifeToken());
      listening_ = true;
    }
    photo_ = user_->createNewPhoto();
  }
  redraw();
}

void UserIcon::onPhotoLoaded() {
  stopListening();
  if (!user_) return;
  photo_ = user_->createNewPhoto();
  redraw();
}

void UserIcon::stopListening() {
  // Removal touches the friend, so an expired token skips it.
  if (listening_ && user_ && !userAlive_.expired())
    user_->removeEventListener(Friend::EVENT_PHOTO_LOADED, photoId(this));
  listening_ = false;
}

void UserIcon::redraw() {
  if (!holder_) return;
  holder_->removeChildren();
  if (photo_) holder_->addChild(photo_);
}

}  // namespace pelloria
