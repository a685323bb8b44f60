// The one event object of the display tree: type, target, phase, propagation and its payload.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class DisplayObject;
class EventDispatcher;

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

class Event {
 public:
  // Frame and lifecycle (sent to every dispatcher that listens, on the stage or not).
  static constexpr std::string_view ENTER_FRAME = "enterFrame";
  static constexpr std::string_view ACTIVATE = "activate";
  static constexpr std::string_view DEACTIVATE = "deactivate";
  // Display tree: sent to the object and each of its descendants; they do not bubble.
  static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
  static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
  // The stage changed its size.
  static constexpr std::string_view RESIZE = "resize";
  // Pointer (mouse and touch alike); all bubble except the roll and leave events.
  static constexpr std::string_view MOUSE_DOWN = "mouseDown";
  static constexpr std::string_view MOUSE_UP = "mouseUp";
  static constexpr std::string_view CLICK = "click";
  static constexpr std::string_view MOUSE_MOVE = "mouseMove";
  static constexpr std::string_view MOUSE_OVER = "mouseOver";
  static constexpr std::string_view MOUSE_OUT = "mouseOut";
  static constexpr std::string_view ROLL_OVER = "rollOver";
  static constexpr std::string_view ROLL_OUT = "rollOut";
  static constexpr std::string_view MOUSE_LEAVE = "mouseLeave";
  // Keys, on the focused object or the stage; they bubble and can be cancelled.
  static constexpr std::string_view KEY_DOWN = "keyDown";
  static constexpr std::string_view KEY_UP = "keyUp";

  explicit Event(std::string_view type, bool bubbles = false, bool cancelable = false);
  virtual ~Event() = default;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  bool cancelable() const { return cancelable_; }
  EventPhase eventPhase() const { return phase_; }
  // The object the event was dispatched to, and the one whose listeners run now.
  EventDispatcher* target() const { return target_; }
  EventDispatcher* currentTarget() const { return currentTarget_; }
  template <class T>
  T* targetAs() const {
    return dynamic_cast<T*>(target_);
  }
  template <class T>
  T* currentTargetAs() const {
    return dynamic_cast<T*>(currentTarget_);
  }

  // The remaining listeners of the current object still run; no further object hears it.
  void stopPropagation() { stopped_ = true; }
  // No further listener at all hears it, not even on the current object.
  void stopImmediatePropagation() { stopped_ = stoppedImmediately_ = true; }
  // Cancels the default action (the back key's quit) when the event is cancelable.
  void preventDefault() {
    if (cancelable_) defaultPrevented_ = true;
  }
  bool isDefaultPrevented() const { return defaultPrevented_; }
  bool isPropagationStopped() const { return stopped_; }
  bool isImmediatePropagationStopped() const { return stoppedImmediately_; }

  // Pointer payload: the position on the stage and in the target's own space.
  double stageX = 0;
  double stageY = 0;
  double localX = 0;
  double localY = 0;
  // Over and out: the object the pointer came from or went to (may be none).
  std::shared_ptr<DisplayObject> relatedObject;
  // Which finger or the mouse (0); the game treats them alike.
  int pointerId = 0;
  bool buttonDown = false;

  // Key payload: the key code (the back key is 16777238) and the character typed (0 if none).
  int keyCode = 0;
  uint32_t charCode = 0;

 private:
  friend class EventDispatcher;
  friend class DisplayObject;

  std::string type_;
  bool bubbles_;
  bool cancelable_;
  EventPhase phase_ = EventPhase::None;
  EventDispatcher* target_ = nullptr;
  EventDispatcher* currentTarget_ = nullptr;
  bool stopped_ = false;
  bool stoppedImmediately_ = false;
  bool defaultPrevented_ = false;
};

}  // namespace platform
