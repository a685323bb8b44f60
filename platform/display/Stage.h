// The stage: the root of what is shown, its size, focus, the input entry points and quitting.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Container.h"

namespace platform {

class Stage : public Container {
 public:
  static constexpr int DEFAULT_WIDTH = 800;
  static constexpr int DEFAULT_HEIGHT = 1280;

  explicit Stage(int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT);
  ~Stage() override;

  // The window's size in pixels (the backend sets it); "resize" goes out when it changes.
  int stageWidth() const { return width_; }
  int stageHeight() const { return height_; }
  void setSize(int width, int height);

  // Key events go to the focused object when it is on this stage, else to the stage.
  std::shared_ptr<DisplayObject> focus() const { return focus_.lock(); }
  void setFocus(const std::shared_ptr<DisplayObject>& object) { focus_ = object; }

  // --- Input, called by the backends (positions in stage pixels) ---
  // Mouse and touch alike: over/out, then "mouseDown" on the object under the pointer.
  void pointerDown(double x, double y, int pointerId = 0);
  // Over/out, then "mouseMove".
  void pointerMove(double x, double y, int pointerId = 0);
  // Over/out, "mouseUp" where released, and "click" when that is where the press began.
  void pointerUp(double x, double y, int pointerId = 0);
  // The pointer left the window: out events and "mouseLeave" on the stage.
  void pointerLeave();
  // "keyDown"; Escape arrives as the back key. An uncancelled back key requests quitting.
  // Returns false when a listener prevented the default.
  bool keyDown(int keyCode, uint32_t charCode = 0);
  bool keyUp(int keyCode, uint32_t charCode = 0);
  // Window focus: "deactivate" and "activate" to every listener (repeats are ignored).
  void focusLost();
  void focusGained();
  bool active() const { return active_; }

  // Quitting: the back key's default action, or the game's own exit.
  void requestQuit();
  bool quitRequested() const { return quitRequested_; }
  // Called once per request, for the backend.
  void setQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }

  // --- Pointer state ---
  Point pointer() const { return pointer_; }
  bool isPointerPressed() const { return pressed_; }
  // The object the pointer is over (the deepest target), or none.
  std::shared_ptr<DisplayObject> objectUnderPointer() const { return over_.lock(); }
  // The target that input at a stage point would reach; none means the stage itself.
  std::shared_ptr<DisplayObject> hitTarget(Point stagePoint) const;
  // Whether the pointer is over something that asks for the hand cursor.
  bool handCursor() const;
  // The last pointer position any stage received (mouseX of objects off the stage).
  static Point lastPointer();
  // Back to none received (the origin), as in a new process.
  static void forgetLastPointer();

 private:
  void movePointer(double x, double y, int pointerId);
  void updateOver(int pointerId);
  void firePointer(std::string_view type, DisplayObject* target, int pointerId,
                   const std::shared_ptr<DisplayObject>& related = nullptr, bool bubbles = true);
  DisplayObject* targetOrStage(const std::shared_ptr<DisplayObject>& t) { return t ? t.get() : this; }
  bool sendKey(std::string_view type, int keyCode, uint32_t charCode);

  int width_;
  int height_;
  std::weak_ptr<DisplayObject> focus_;
  Point pointer_;
  bool pressed_ = false;
  bool pointerInside_ = false;
  std::weak_ptr<DisplayObject> over_;
  std::vector<std::weak_ptr<DisplayObject>> overChain_;  // the over target and its ancestors
  std::weak_ptr<DisplayObject> pressTarget_;
  bool active_ = true;
  bool quitRequested_ = false;
  std::function<void()> quitHandler_;
};

}  // namespace platform
