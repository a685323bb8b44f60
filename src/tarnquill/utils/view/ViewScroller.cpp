// The map's drag: follow the pointer, measure the speed, glide after a flick, stay in bounds.
#include "tarnquill/utils/view/ViewScroller.h"

#include <cmath>

#include "platform/anim/Tweener.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/time/Clock.h"
#include "tarnquill/utils/view/ViewScrollerListener.h"

namespace tarnquill {

using platform::Event;
using platform::Point;

namespace {
// Moves a view with the pointer and lets it glide on horizontally after a flick. A press on the
// view records where pointer and view are and attaches stage listeners. From then on a frame event
// either places the view from those two records or, with inertionMode_ set, advances the glide.
// Release chooses between tap, stop and glide, and a glide keeps the frame listener attached.
// stopScrolling ends drags and glides alike, while frame moves and centerToPoint finish in clamp,
// which has no effect until both viewport and bounds are set.
platform::ListenerId id(const void* owner, const char* what) { return {owner, what}; }
}  // namespace

ViewScroller::ViewScroller(std::shared_ptr<platform::DisplayObject> scrollableView, ViewScrollerListener* listener,
                           std::optional<platform::Rect> bounds)
    : scrollableView_(std::move(scrollableView)), scrollerListener_(listener), boundRect_(bounds) {
  enableScrolling();
}

ViewScroller::~ViewScroller() {
  platform::Tweener::killDelayedCallsOf(this);
  listenToStage(false);
  if (scrollableView_) {
    scrollableView_->removeEventListener(Event::MOUSE_DOWN, id(this, "press"));
    scrollableView_->removeEventListener(Event::REMOVED_FROM_STAGE, id(this, "removed"));
  }
}

void ViewScroller::enableScrolling() {
  scrollingEnabled_ = true;
  if (!scrollableView_) return;
  scrollableView_->addEventListener(
      Event::MOUSE_DOWN, id(this, "press"), [this](Event& e) { onPress(e); }, lifeToken());
}

void ViewScroller::disableScrolling() {
  scrollingEnabled_ = false;
  if (scrollableView_) scrollableView_->removeEventListener(Event::MOUSE_DOWN, id(this, "press"));
}

Point ViewScroller::pointer() const {
  if (auto stage = stage_.lock()) return stage->pointer();
  return platform::Stage::lastPointer();
}

// Attaching does nothing while the view is off the stage. Detaching uses the stage remembered at
// the press, because a view that has left the display tree may no longer lead to it.
void ViewScroller::listenToStage(bool on) {
  if (!on) {
    if (auto stage = stage_.lock()) {
      stage->removeEventListener(Event::MOUSE_UP, id(this, "release"));
      stage->removeEventListener(Event::MOUSE_LEAVE, id(this, "leave"));
      stage->removeEventListener(Event::ENTER_FRAME, id(this, "frame"));
    }
    if (scrollableView_) scrollableView_->removeEventListener(Event::REMOVED_FROM_STAGE, id(this, "removed"));
    stageListening_ = false;
    return;
  }
  platform::Stage* stage = scrollableView_ ? scrollableView_->stage() : nullptr;
  if (!stage) return;
  stage_ = std::static_pointer_cast<platform::Stage>(stage->shared_from_this());
  stage->addEventListener(
      Event::MOUSE_UP, id(this, "release"), [this](Event& e) { onRelease(e); }, lifeToken());
  stage->addEventListener(
      Event::MOUSE_LEAVE, id(this, "leave"), [this](Event&) { onLeaveStage(); }, lifeToken());
  stage->addEventListener(
      Event::ENTER_FRAME, id(this, "frame"), [this](Event&) { onFrame(); }, lifeToken());
  scrollableView_->addEventListener(
      Event::REMOVED_FROM_STAGE, id(this, "removed"), [this](Event&) { onRemovedFromStage(); }, lifeToken());
  stageListening_ = true;
}

void ViewScroller::onPress(Event& event) {
  if (!scrollableView_ || !scrollableView_->stage()) return;
  isMousePressed_ = true;
  pressedPoint_ = {event.stageX, event.stageY};
  pressedPosition_ = {scrollableView_->x(), scrollableView_->y()};
  listenToStage(true);
  if (!inertionMode_) {
    // Zero means there is no earlier sample, so measure stores this one and clears the speed left
    // by the last gesture.
    prevTime_ = 0;
    measure(pressedPoint_.x, platform::Clock::millis());
  } else {
    // A press does not stop a gliding view at once: until cancelGlide runs, pointer movement adds
    // to the glide. It is counted from this x, while prevTime_ runs on from the last glide frame.
    prevX_ = pressedPoint_.x;
    platform::Tweener::killDelayedCallsTo(this, &ViewScroller::cancelGlide);
    platform::Tweener::delayedCallFrames(GLIDE_CANCEL_FRAMES, this, &ViewScroller::cancelGlide);
  }
}

// Turns a glide under a held pointer into a plain drag. Both press records are taken anew because
// the view has moved since the press; with the old ones it would jump on the next frame.
void ViewScroller::cancelGlide() {
  if (!scrollableView_) return;
  pressedPoint_ = pointer();
  pressedPosition_ = {scrollableView_->x(), scrollableView_->y()};
  inertionMode_ = false;
}

// Averages the old speed with the newest one, which smooths jitter. From a speed of 0, 10 pixels
// in 20 ms are 500 pixels per second and give (0 + 500) / 2 = 250; the same step again gives 375.
void ViewScroller::measure(double pointerX, int64_t now) {
  if (prevTime_ == 0) {
    // No earlier measurement: no speed, and no glide either.
    inertionSpeed_ = 0;
    inertionMode_ = false;
  } else {
    const int64_t dt = now - prevTime_;
    // A frame without time passing says nothing about the speed.
    if (dt == 0) return;
    inertionSpeed_ = (inertionSpeed_ + (pointerX - prevX_) * 1000.0 / static_cast<double>(dt)) / 2;
  }
  prevX_ = pointerX;
  prevTime_ = now;
}

void ViewScroller::onFrame() {
  if (!scrollableView_) return;
  const Point p = pointer();
  const int64_t now = platform::Clock::millis();
  if (!inertionMode_) {
    if (!isMousePressed_) return;
    // Computed from the press records and not from the last frame, so corrections by clamp do not
    // add up: past an edge the view waits until the pointer has come back.
    if (horizontalEnabled_) scrollableView_->setX(pressedPosition_.x + p.x - pressedPoint_.x);
    if (verticalEnabled_) scrollableView_->setY(pressedPosition_.y + p.y - pressedPoint_.y);
    if (scrollerListener_ && !scrollingStarted_ &&
        (std::fabs(p.x - pressedPoint_.x) >= MOVING_DETECTION_PIXELS ||
         std::fabs(p.y - pressedPoint_.y) >= MOVING_DETECTION_PIXELS)) {
      // Stays set until stopScrolling, through a glide too, so a pointer that returns to its
      // starting point still counts as dragging and not as a tap.
      scrollingStarted_ = true;
      scrollerListener_->scrollingStarted();
    }
    measure(p.x, now);
  } else {
    const int64_t dt = now - prevTime_;
    if (dt <= 0) return;
    // Friction applies per frame, but the distance follows the elapsed time. With friction 0.05, a
    // speed of 400 becomes 380 and moves the view 7.6 pixels in 20 ms; with no edge or press in
    // the way it drops below 4 on the 90th frame.
    inertionSpeed_ *= 1 - inertionFriction;
    if (isMousePressed_) {
      inertionSpeed_ += (p.x - prevX_) * 1000.0 / static_cast<double>(dt) / 2;
      prevX_ = p.x;
    }
    scrollableView_->setX(scrollableView_->x() + inertionSpeed_ * static_cast<double>(dt) / 1000.0);
    prevTime_ = now;
    if (std::fabs(inertionSpeed_) < INERTION_STOP_VALUE) {
      inertionSpeed_ = 0;
      clamp(true, verticalEnabled_);
      stopScrolling();
      return;
    }
  }
  clamp(true, verticalEnabled_);
}

void ViewScroller::onRelease(Event&) {
  isMousePressed_ = false;
  if (auto stage = stage_.lock()) {
    stage->removeEventListener(Event::MOUSE_UP, id(this, "release"));
    stage->removeEventListener(Event::MOUSE_LEAVE, id(this, "leave"));
  }
  platform::Tweener::killDelayedCallsTo(this, &ViewScroller::cancelGlide);
  if (!scrollingStarted_) {
    // A tap.
    listenToStage(false);
    if (scrollerListener_) scrollerListener_->mouseClick();
    return;
  }
  // The press caught a glide and ended before cancelGlide ran. Without movement it stops the view;
  // otherwise the glide goes on with the speed the pointer added.
  if (inertionMode_) {
    const Point p = pointer();
    if (std::fabs(p.x - pressedPoint_.x) < MOVING_DETECTION_PIXELS &&
        std::fabs(p.y - pressedPoint_.y) < MOVING_DETECTION_PIXELS)
      stopScrolling();
  } else if (std::fabs(inertionSpeed_) < INERTION_STOP_VALUE) {
    stopScrolling();
  } else {
    inertionMode_ = true;
    prevTime_ = platform::Clock::millis();
  }
}

void ViewScroller::onLeaveStage() { stopScrolling(); }

void ViewScroller::onRemovedFromStage() { stopScrolling(); }

void ViewScroller::stopScrolling() {
  platform::Tweener::killDelayedCallsTo(this, &ViewScroller::cancelGlide);
  listenToStage(false);
  inertionMode_ = false;
  isMousePressed_ = false;
  // Remembered because the flags are reset before the listener is told, so a callback that reads
  // them finds no gesture under way.
  const bool wasDragging = scrollingStarted_;
  scrollingStarted_ = false;
  if (wasDragging && scrollerListener_) scrollerListener_->scrollingStopped();
}

// Limits each axis on its own and leaves the view itself untouched. With bounds from 0 to 2000 at
// scale 1 and a window from 0 to 800, x may run from -1200 to 0: 50 becomes 0, and -1500 becomes
// 800 - 2000 = -1200. With bounds only 300 wide, x runs from 0 to 500.
Point ViewScroller::clampPosition(Point position, bool* xCorrected) const {
  if (xCorrected) *xCorrected = false;
  if (!viewPort_ || !boundRect_ || !scrollableView_) return position;
  const double sx = scrollableView_->scaleX(), sy = scrollableView_->scaleY();
  const double bx = boundRect_->x * sx, bw = boundRect_->width * sx;
  const double by = boundRect_->y * sy, bh = boundRect_->height * sy;
  auto clampAxis = [](double pos, double boundStart, double boundSize, double viewStart, double viewSize, bool* fixed) {
    const double start = boundStart + pos;
    const double viewEnd = viewStart + viewSize;
    double out = pos;
    if (boundSize > viewSize) {
      // Wider than the window: never a gap at either side.
      if (start > viewStart) {
        out = viewStart - boundStart;
      } else if (start + boundSize < viewEnd) {
        out = viewEnd - boundSize - boundStart;
      }
    } else {
      // Narrower: it stays inside.
      if (start < viewStart) {
        out = viewStart - boundStart;
      } else if (start + boundSize > viewEnd) {
        out = viewEnd - boundSize - boundStart;
      }
    }
    if (fixed) *fixed = out != pos;
    return out;
  };
  Point out = position;
  out.x = clampAxis(position.x, bx, bw, viewPort_->x, viewPort_->width, xCorrected);
  out.y = clampAxis(position.y, by, bh, viewPort_->y, viewPort_->height, nullptr);
  return out;
}

void ViewScroller::clamp(bool horizontalToo, bool verticalToo) {
  if (!viewPort_ || !boundRect_ || !scrollableView_) return;
  bool xCorrected = false;
  const Point clamped = clampPosition({scrollableView_->x(), scrollableView_->y()}, &xCorrected);
  if (horizontalToo && xCorrected) {
    scrollableView_->setX(clamped.x);
    // At a side the speed is gone, so the next glide frame stops unless a held pointer adds some.
    // During a drag this keeps a release at the edge from starting a glide.
    inertionSpeed_ = 0;
  }
  if (verticalToo && clamped.y != scrollableView_->y()) scrollableView_->setY(clamped.y);
}

// A content point appears at view position plus point times scale, and solving that for the centre
// gives the position. With the centre at 400 and scale 0.5, point 1000 needs x = 400 - 500 = -100.
void ViewScroller::centerToPoint(Point contentPoint) {
  if (!scrollableView_ || !viewPort_) return;
  const double cx = viewPort_->x + viewPort_->width / 2, cy = viewPort_->y + viewPort_->height / 2;
  scrollableView_->setX(cx - contentPoint.x * scrollableView_->scaleX());
  if (verticalEnabled_) scrollableView_->setY(cy - contentPoint.y * scrollableView_->scaleY());
  clamp(true, verticalEnabled_);
}

Point ViewScroller::getCenterPoint(Point contentPoint) const {
  if (!scrollableView_ || !viewPort_) return {};
  const double cx = viewPort_->x + viewPort_->width / 2, cy = viewPort_->y + viewPort_->height / 2;
  const Point wanted{cx - contentPoint.x * scrollableView_->scaleX(), cy - contentPoint.y * scrollableView_->scaleY()};
  return clampPosition(wanted, nullptr);
}

void ViewScroller::moveToCenterPoint(Point contentPoint, double seconds) {
  if (!scrollableView_) return;
  const Point target = getCenterPoint(contentPoint);
  platform::Tweener::to(*scrollableView_, seconds, {{"x", target.x}, {"y", 0}}, platform::Ease::quadOut);
}

Point ViewScroller::getViewCenterPoint() const {
  if (!scrollableView_ || !viewPort_) return {};
  return {viewPort_->x + viewPort_->width / 2 - scrollableView_->x(),
          viewPort_->y + viewPort_->height / 2 - scrollableView_->y()};
}

}  // namespace tarnquill
