// The glass crack: its play-time countdown and its removal animation.
#include "screens/level/effects/Crack.h"

#include "platform/display/Clip.h"
#include "screens/PopupArt.h"

namespace pelloria {

Crack::Crack() : AbstractViewManager(popupArt(CLASS_NAME, "glass crack")) {
  viewComponent->gotoAndStop(1);
  viewComponent->setMouseEnabled(false);
  viewComponent->setMouseChildren(false);
  frames_ = std::make_unique<FrameHelper>(viewComponent);
}

Crack::~Crack() = default;

void Crack::showCrack(int duration, RemoveCallback callback) {
  frames_->destroy();
  viewComponent->gotoAndStop(1);
  glassBreakTimer = duration < 0 ? 0 : duration;
  callback_ = std::move(callback);
  removed_ = false;
}

void Crack::update(int timeDelta) {
  if (glassBreakTimer < 0 || removed_) return;
  glassBreakTimer -= timeDelta;
  if (glassBreakTimer > 0) return;
  glassBreakTimer = -1;
  const int last = viewComponent->totalFrames();
  if (FrameHelper::getClipFrameNumber(*viewComponent, FRAME_REMOVE) < 0 || last <= 1) {
    remove();
    return;
  }
  frames_->waitForFrame(FrameHelper::Frame(last), [this] { remove(); });
  viewComponent->gotoAndPlay(FRAME_REMOVE);
}

void Crack::remove() {
  if (removed_) return;
  removed_ = true;
  glassBreakTimer = -1;
  frames_->destroy();
  viewComponent->stop();
  removeFromParent();
  // The callback may drop the last owner of this crack: keep it alive until it returns.
  auto self = shared_from_this();
  auto callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback(*this);
}

}  // namespace pelloria
