// A glass crack over the field after a caltrap: it stays for a time of play, then breaks away.
#pragma once

#include <functional>
#include <memory>

#include "utils/helpers/FrameHelper.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class Crack : public AbstractViewManager {
 public:
  static constexpr const char* CLASS_NAME = "glassBroken";
  static constexpr const char* FRAME_REMOVE = "cracks_remove";

  using RemoveCallback = std::function<void(Crack&)>;

  // A new instance of the crack art, stopped on frame 1, deaf to the pointer.
  Crack();
  ~Crack() override;

  // Frame 1 again; counts the duration (ms of play) down; the callback comes with the removal.
  void showCrack(int duration, RemoveCallback callback);
  // The play screen's frame step: at 0 the removal animation runs to the art's last frame.
  void update(int timeDelta);
  // Stops counting, leaves the display and reports once.
  void remove();

  bool isCounting() const { return glassBreakTimer >= 0; }
  bool isRemoved() const { return removed_; }

  // Ms left; negative while not counting.
  int glassBreakTimer = -1;

 private:
  RemoveCallback callback_;
  std::unique_ptr<FrameHelper> frames_;
  bool removed_ = false;
};

}  // namespace pelloria
