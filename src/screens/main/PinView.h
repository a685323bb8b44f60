// The pin beside a level card: the kind of the level's limit, and the lock that falls off when
// the level opens.
#pragma once

#include <memory>

#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class FrameHelper;

class PinView : public AbstractViewManager {
 public:
  static constexpr const char* LABEL_LOCKED = "locked";
  static constexpr const char* LABEL_CHANGE = "change";
  static constexpr const char* LABEL_DONE = "done";

  // The pin takes no input.
  explicit PinView(std::shared_ptr<platform::Clip> clip);
  ~PinView() override;

  // Shows the view of that kind of limit (0 laser only, 1 balls, 2 time). At once: the pin rests
  // on "done" without its lock; otherwise it plays its change and loses the lock at "done".
  void setRestriction(int kind, bool atOnce = true);
  // The lock shown, the pin resting on "locked".
  void setLocked();

  bool isLockShown() const;
  // The kind shown last, -1 before any.
  int restriction() const { return restriction_; }

 private:
  void showKind(int kind);
  void hideLock();

  std::shared_ptr<platform::DisplayObject> unlim_;
  std::shared_ptr<platform::DisplayObject> puzzle_;
  std::shared_ptr<platform::DisplayObject> time_;
  std::shared_ptr<platform::DisplayObject> lock_;
  std::unique_ptr<FrameHelper> frames_;
  int restriction_ = -1;
};

}  // namespace pelloria
