// Drags a large picture (the map) inside a viewport, glides after a flick and keeps it in bounds.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/Lifetime.h"
#include "platform/display/Point.h"
#include "platform/display/Rect.h"

namespace platform {
class DisplayObject;
class Event;
class Stage;
}  // namespace platform

namespace tarnquill {

class ViewScrollerListener;

class ViewScroller : public platform::Lifetime {
 public:
  // Glide speeds below this (stage pixels per second) stop.
  static constexpr double INERTION_STOP_VALUE = 4;
  // Pointer travel (stage pixels, either axis) that turns a press into a drag.
  static constexpr double MOVING_DETECTION_PIXELS = 2;
  // Frames a finger rests on a gliding picture before the glide is cancelled.
  static constexpr int GLIDE_CANCEL_FRAMES = 5;

  // The listener is not owned; it must outlive the scroller or be cleared.
  ViewScroller(std::shared_ptr<platform::DisplayObject> scrollableView, ViewScrollerListener* listener,
               std::optional<platform::Rect> bounds = std::nullopt);
  ~ViewScroller() override;

  // Start or stop hearing presses on the view (a gesture under way goes on).
  void enableScrolling();
  void disableScrolling();
  bool isScrollingEnabled() const { return scrollingEnabled_; }

  // The content's bounds in the view's own space (scaled with the view when used).
  void setBoundRect(std::optional<platform::Rect> rect) { boundRect_ = rect; }
  const std::optional<platform::Rect>& boundRect() const { return boundRect_; }
  // The visible window, in the space of the view's parent.
  void setViewPort(std::optional<platform::Rect> rect) { viewPort_ = rect; }
  const std::optional<platform::Rect>& getViewPort() const { return viewPort_; }

  bool horizontalEnabled() const { return horizontalEnabled_; }
  void setHorizontalEnabled(bool value) { horizontalEnabled_ = value; }
  bool verticalEnabled() const { return verticalEnabled_; }
  void setVerticalEnabled(bool value) { verticalEnabled_ = value; }

  // Puts a content point at the viewport's centre at once, within the bounds.
  void centerToPoint(platform::Point contentPoint);
  // The view position, within the bounds, that puts the content point at the centre.
  platform::Point getCenterPoint(platform::Point contentPoint) const;
  // Tweens the view to the x of getCenterPoint and to y 0 (quadratic ease-out).
  void moveToCenterPoint(platform::Point contentPoint, double seconds);
  // The content point now at the viewport's centre.
  platform::Point getViewCenterPoint() const;

  void setListener(ViewScrollerListener* listener) { scrollerListener_ = listener; }
  const std::shared_ptr<platform::DisplayObject>& scrollableView() const { return scrollableView_; }

  // State of the gesture, for the screens and tests.
  bool isMousePressed() const { return isMousePressed_; }
  bool isGliding() const { return inertionMode_; }
  bool isDragging() const { return scrollingStarted_; }
  // Horizontal glide speed in stage pixels per second.
  double inertionSpeed() const { return inertionSpeed_; }

  // The glide loses this part of its speed each frame.
  double inertionFriction = 0.05;

 private:
  void onPress(platform::Event& event);
  void onRelease(platform::Event& event);
  void onLeaveStage();
  void onFrame();
  void onRemovedFromStage();
  void cancelGlide();
  void measure(double pointerX, int64_t now);
  void stopScrolling();
  void clamp(bool horizontalToo, bool verticalToo);
  platform::Point clampPosition(platform::Point position, bool* xCorrected) const;
  platform::Point pointer() const;
  void listenToStage(bool on);

  std::shared_ptr<platform::DisplayObject> scrollableView_;
  ViewScrollerListener* scrollerListener_ = nullptr;
  std::optional<platform::Rect> boundRect_;
  std::optional<platform::Rect> viewPort_;
  bool scrollingEnabled_ = false;
  bool horizontalEnabled_ = true;
  bool verticalEnabled_ = true;
  platform::Point pressedPoint_;
  platform::Point pressedPosition_;
  bool scrollingStarted_ = false;
  bool isMousePressed_ = false;
  bool inertionMode_ = false;
  double inertionSpeed_ = 0;
  double prevX_ = 0;
  int64_t prevTime_ = 0;
  bool stageListening_ = false;
  std::weak_ptr<platform::Stage> stage_;
};

}  // namespace tarnquill
