// The paged list: slots filled around a central content index, swipes measured per frame.
#include "tarnquill/utils/view/ListScrollView.h"

#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"

namespace tarnquill {

using platform::Event;

namespace {
// Shows a long content list through a fixed set of slots and turns drags on the swipe clip into
// page moves. A press starts listening for release and frames; each frame compares the travel with
// the threshold and may call swipeLeft or swipeRight. These set the state, stop the gesture
// listeners and call a virtual hook, which has to lead to finishSwipe. That moves the central
// index, clears the state and refills the slots through onSwipeFinished. Until then the state
// blocks further presses and swipes.
platform::ListenerId id(const void* owner, const char* what) { return {owner, what}; }
}  // namespace

ListScrollView::ListScrollView(Items items, Content content, std::shared_ptr<platform::DisplayObject> swipeClip,
                               bool horizontal)
    : swipeClip_(std::move(swipeClip)), horizontal_(horizontal) {
  setItems(std::move(items));
  setContent(std::move(content));
  updateView();
  if (swipeClip_) {
    swipeClip_->addEventListener(
        Event::MOUSE_DOWN, id(this, "press"), [this](Event& e) { onPress(e); }, lifeToken());
  }
}

ListScrollView::~ListScrollView() {
  listenToGesture(false);
  if (swipeClip_) swipeClip_->removeEventListener(Event::MOUSE_DOWN, id(this, "press"));
}

void ListScrollView::setItems(Items items) {
  items_ = std::move(items);
  const int count = static_cast<int>(items_.size());
  // Slot numbers run around 0 in the middle: five slots start at -2, four start at -1 and end at
  // 2.
  firstSlot_ = count > 0 ? -((count - 1) / 2) : 0;
  // Invisible slots are counted per side, so five slots with one invisible leave three visible.
  visibleSlots_ = count - 2 * invisibleSlots_;
}

void ListScrollView::setContent(Content content) { content_ = std::move(content); }

void ListScrollView::setInvisibleSlots(int value) {
  invisibleSlots_ = value;
  visibleSlots_ = static_cast<int>(items_.size()) - 2 * invisibleSlots_;
}

std::shared_ptr<IListItem> ListScrollView::activeItem() const {
  // Slot number 0 sits at this place in the vector: 2 of five slots, 1 of four.
  const int index = -firstSlot_;
  return index >= 0 && index < static_cast<int>(items_.size()) ? items_[index] : nullptr;
}

void ListScrollView::updateView() {
  const int count = static_cast<int>(items_.size());
  const int contentCount = static_cast<int>(content_.size());
  for (int s = 0; s < count; ++s) {
    auto& item = items_[s];
    if (!item) continue;
    // With five slots and central index 7, a centered list shows items 5 to 9. Otherwise the
    // central index belongs to the first visible slot, so one invisible slot gives items 6 to 10.
    const int index = centered_ ? centralContentIndex_ + firstSlot_ + s : centralContentIndex_ - invisibleSlots_ + s;
    auto view = item->getViewComponent();
    if (index < 0 || index >= contentCount) {
      if (view) view->setVisible(false);
      continue;
    }
    if (view) view->setVisible(true);
    item->updateContent(content_[index], s + firstSlot_);
    if (isScrolling()) item->onSwipeStarted();
  }
}

void ListScrollView::showContent(int contentIndex) {
  centralContentIndex_ = contentIndex;
  updateView();
}

std::shared_ptr<IListItem> ListScrollView::getCentralPageItem() const {
  // For an even count this is the slot after activeItem's: index 2 of four, not 1.
  const size_t index = items_.size() / 2;
  return index < items_.size() ? items_[index] : nullptr;
}

bool ListScrollView::isFirstItemShown() const { return centralContentIndex_ == 0; }

bool ListScrollView::isLastItemShown() const {
  const int contentCount = static_cast<int>(content_.size());
  if (centered_) return centralContentIndex_ >= contentCount - 1;
  // At the end once the items from the central index onward fit the visible slots: with 10 items,
  // index 7 and three visible, 10 - 7 <= 3.
  return contentCount - centralContentIndex_ <= visibleSlots_;
}

void ListScrollView::swipeLeft() {
  if (isScrolling() || isFirstItemShown()) return;
  // Set before the hook runs, because finishSwipe reads the direction from the state and the
  // default hook calls it at once.
  state = STATE_SWIPE_LEFT;
  listenToGesture(false);
  onSwipeLeft();
}

void ListScrollView::swipeRight() {
  if (isScrolling() || isLastItemShown()) return;
  state = STATE_SWIPE_RIGHT;
  listenToGesture(false);
  onSwipeRight();
}

void ListScrollView::onSwipeLeft() { finishSwipe(); }

void ListScrollView::onSwipeRight() { finishSwipe(); }

void ListScrollView::finishSwipe() {
  if (state == STATE_SWIPE_LEFT) {
    centralContentIndex_ -= swipeAmount_;
  } else if (state == STATE_SWIPE_RIGHT) {
    centralContentIndex_ += swipeAmount_;
  } else {
    return;
  }
  // Cleared before the refill, so updateView does not tell the slots that a swipe is running and
  // listeners may start the next one.
  state = STATE_NONE;
  onSwipeFinished();
}

void ListScrollView::onSwipeFinished() {
  updateView();
  dispatchEvent(EVENT_SCROLL_FINISHED);
}

double ListScrollView::pointerCoord() const {
  if (!swipeClip_) return 0;
  return horizontal_ ? swipeClip_->mouseX() : swipeClip_->mouseY();
}

void ListScrollView::onPress(Event&) {
  if (state != STATE_NONE) return;
  pressedX = pointerCoord();
  listenToGesture(true);
  state = STATE_PRESSED;
}

void ListScrollView::onRelease(Event&) {
  // The release is listened for on both the clip and the stage; the state test makes a second call
  // harmless.
  if (state != STATE_PRESSED) return;
  listenToGesture(false);
  state = STATE_NONE;
}

void ListScrollView::onFrame() {
  if (state != STATE_PRESSED) return;
  const double d = pointerCoord() - pressedX;
  if (d == 0 || std::fabs(d) < SWIPE_ACTIVATION_PIXELS) return;
  // Dragging toward larger coordinates brings the previous page: from 100 to 112 is 12, past the
  // threshold of 10. At an end of the list the swipe call returns without a change and the press
  // stays open.
  if (d > 0) {
    swipeLeft();
  } else {
    swipeRight();
  }
}

void ListScrollView::listenToGesture(bool on) {
  // Also keeps the code below from using a null swipe clip, since only a press on that clip turns
  // listening on.
  if (on == gestureListening_) return;
  gestureListening_ = on;
  auto release = [this](Event& e) { onRelease(e); };
  if (on) {
    swipeClip_->addEventListener(Event::MOUSE_UP, id(this, "release"), release, lifeToken());
    swipeClip_->addEventListener(
        Event::ENTER_FRAME, id(this, "frame"), [this](Event&) { onFrame(); }, lifeToken());
    // A release outside the clip ends the press too.
    if (platform::Stage* stage = swipeClip_->stage()) {
      stage->addEventListener(Event::MOUSE_UP, id(this, "release"), release, lifeToken());
      // The stage is remembered so the listener is removed from the same one even if the clip has
      // left it; the weak pointer does not keep it alive.
      releaseStage_ = stage->weak_from_this();
    }
  } else {
    swipeClip_->removeEventListener(Event::MOUSE_UP, id(this, "release"));
    swipeClip_->removeEventListener(Event::ENTER_FRAME, id(this, "frame"));
    if (auto stage = releaseStage_.lock()) stage->removeEventListener(Event::MOUSE_UP, id(this, "release"));
    releaseStage_.reset();
  }
}

}  // namespace tarnquill
