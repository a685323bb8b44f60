// The sliding list: each page move slides the slots, then refills them in place.
#include "tarnquill/utils/view/PixelListScrollView.h"

#include <cmath>

#include "platform/anim/Tweener.h"
#include "platform/display/DisplayObject.h"

namespace tarnquill {

// Animates page moves by sliding the swipe clip one page's distance before the base class changes
// the index and refills. slideTo starts a tween whose callback is finishSwipe, and the swipe state
// stays set until then. The resting coordinate is read once here, so the clip must already stand
// at its resting place.
PixelListScrollView::PixelListScrollView(Items items, Content content,
                                         std::shared_ptr<platform::DisplayObject> swipeClip, bool horizontal)
    : ListScrollView(std::move(items), std::move(content), std::move(swipeClip), horizontal) {
  if (this->swipeClip()) initCoord_ = horizontal ? this->swipeClip()->x() : this->swipeClip()->y();
  updateScrollDistance();
}

void PixelListScrollView::setSwipeAmount(int value) {
  ListScrollView::setSwipeAmount(value);
  updateScrollDistance();
}

void PixelListScrollView::updateScrollDistance() {
  // Stays 0 when a slot or its view is absent. setItems does not measure again, so call this after
  // replacing slots.
  scrollDistance_ = 0;
  const auto& slots = items();
  const int amount = swipeAmount();
  if (amount < 0 || amount >= static_cast<int>(slots.size()) || !slots[0] || !slots[amount]) return;
  auto first = slots[0]->getViewComponent();
  auto other = slots[amount]->getViewComponent();
  if (!first || !other) return;
  scrollDistance_ = horizontal() ? std::fabs(other->x() - first->x()) : std::fabs(other->y() - first->y());
}

void PixelListScrollView::showCenterPosition() {
  if (!swipeClip()) return;
  if (horizontal()) {
    swipeClip()->setX(initCoord_);
  } else {
    swipeClip()->setY(initCoord_);
  }
}

void PixelListScrollView::slideTo(double coord) {
  if (!swipeClip()) {
    finishSwipe();
    return;
  }
  platform::Tweener::to(*swipeClip(), SCROLL_DURATION, {{horizontal() ? "x" : "y", coord}}, platform::Ease::quadOut,
                        platform::Callback([this] { finishSwipe(); }, lifeToken()));
}

// With slots 120 apart and a rest at 0, this slides to 120 and swipeRight to -120.
void PixelListScrollView::onSwipeLeft() { slideTo(initCoord_ + scrollDistance_); }

void PixelListScrollView::onSwipeRight() { slideTo(initCoord_ - scrollDistance_); }

void PixelListScrollView::onSwipeFinished() {
  // The slots take the new page's content first; then the clip jumps back to rest.
  ListScrollView::onSwipeFinished();
  showCenterPosition();
}

}  // namespace tarnquill
