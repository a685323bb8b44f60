// The photo view: the friend's photo, or the default picture until it has loaded.
#include "screens/main/UserIcon.h"

#include "data/user/Friend.h"
#include "platform/display/Clip.h"

namespace pelloria {

namespace {
tarnquill::ListenerId photoId(const void* owner) { return {owner, "UserIcon::onPhotoLoaded"}; }
}  // namespace

UserIcon::UserIcon(std::shared_ptr<platform::Clip> clip) : AbstractViewManager(std::move(clip)) {
  if (viewComponent) holder_ = viewComponent->getChildByNameAs<platform::Container>(PHOTO_HOLDER);
}

UserIcon::~UserIcon() { listenToPhoto(false); }

Friend* UserIcon::user() const { return userAlive_.expired() ? nullptr : user_; }

void UserIcon::setUser(Friend* value) {
  if (value == user() && (value || !photo_)) return;
  listenToPhoto(false);
  photo_.reset();
  user_ = value;
  userAlive_ = value ? value->lifeToken() : std::weak_ptr<void>();
  if (value) {
    if (!value->isPhotoLoaded()) listenToPhoto(true);
    photo_ = value->createNewPhoto();
  }
  redraw();
}

void UserIcon::listenToPhoto(bool on) {
  Friend* current = user();
  if (on == listening_ || !current) {
    if (!on) listening_ = false;
    return;
  }
  if (on) {
    current->addEventListener(Friend::EVENT_PHOTO_LOADED, photoId(this),
                              [this](const tarnquill::EventArgs&) { onPhotoLoaded(); }, lifeToken());
  } else {
    current->removeEventListener(Friend::EVENT_PHOTO_LOADED, photoId(this));
  }
  listening_ = on;
}

void UserIcon::onPhotoLoaded() {
  listenToPhoto(false);
  if (Friend* current = user()) photo_ = current->createNewPhoto();
  redraw();
}

void UserIcon::redraw() {
  if (!holder_) return;
  holder_->removeChildren();
  if (photo_) holder_->addChild(photo_);
}

}  // namespace pelloria
