// The shaped tap area: the clip's picture drawn once, taps tested against its pixels.
#include "tarnquill/ui/components/MaskButton.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Container.h"
#include "platform/events/Event.h"

namespace tarnquill {

using platform::Event;

namespace {
// Turns a clip into an invisible tap area by drawing it into a bitmap and listening for clicks on
// its container. The constructor measures, draws, registers and then removes the clip, in that
// order, since the measuring needs the clip in its container. A click is converted to the
// container's space, checked against the bounds and then against one pixel, and a hit is stopped
// and dispatched. Without a container nothing is set up, and insideArea answers false.
platform::ListenerId tapId(const void* owner) { return {owner, "MaskButton::onTap"}; }
}  // namespace

MaskButton::MaskButton(std::shared_ptr<platform::DisplayObject> clip) : viewComponent_(std::move(clip)) {
  if (!viewComponent_) return;
  if (platform::Container* parent = viewComponent_->parent()) parent_ = parent->sharedAs<platform::Container>();
  if (!parent_) {
    platform::trace("tap area {}: the clip has no container, no taps are heard", viewComponent_->name());
    return;
  }
  bounds_ = viewComponent_->getBounds(parent_.get());
  // Rounded up so that a partly covered last column or row keeps its pixels: a width of 40.2 gives
  // 41. The minimum of 1 covers an empty clip.
  const int width = std::max(1, static_cast<int>(std::ceil(bounds_.width)));
  const int height = std::max(1, static_cast<int>(std::ceil(bounds_.height)));
  bitmap_ = std::make_shared<platform::BitmapData>(width, height, false, EMPTY_PIXEL);
  platform::Matrix placed = viewComponent_->matrix();
  // Moves the top left corner of the bounds to pixel 0,0. With bounds starting at 120 and the clip
  // placed at 130, it is drawn from 10.
  placed.tx -= bounds_.x;
  placed.ty -= bounds_.y;
  bitmap_->draw(*viewComponent_, placed);

  // Capture: the area decides before the object under the pointer sees the tap. A tap on
  // the container's own drawing reaches it at the target instead.
  auto onTapEvent = [this](Event& e) { onTap(e); };
  parent_->addEventListener(Event::CLICK, tapId(this), onTapEvent, lifeToken(), true);
  parent_->addEventListener(
      Event::CLICK, tapId(this),
      [this](Event& e) {
        if (e.target() == parent_.get()) onTap(e);
      },
      lifeToken(), false);
  parent_->removeChild(viewComponent_.get());
}

MaskButton::~MaskButton() {
  if (!parent_) return;
  // Both registrations share one id and differ only in the capture flag, so each needs its own
  // removal.
  parent_->removeEventListener(Event::CLICK, tapId(this), true);
  parent_->removeEventListener(Event::CLICK, tapId(this), false);
}

bool MaskButton::insideArea(double x, double y) const {
  if (!bitmap_ || !bounds_.contains({x, y})) return false;
  const int px = static_cast<int>(std::floor(x - bounds_.x));
  const int py = static_cast<int>(std::floor(y - bounds_.y));
  // With bounds starting at 120, x 125.7 tests column 5. Pure white parts of the picture count as
  // empty too.
  return bitmap_->getPixel32(px, py) != EMPTY_PIXEL;
}

void MaskButton::onTap(Event& event) {
  if (!mouseEnabled_ || !parent_) return;
  const platform::Point local = parent_->globalToLocal({event.stageX, event.stageY});
  if (!insideArea(local.x, local.y)) return;
  event.stopPropagation();
  dispatchEvent(EVENT_CLICK);
}

}  // namespace tarnquill
