// The darkness of a level that asks for it: light for 7 to 10 s of play, darkening, dark for 2
// to 4 s, lightening, and again, until it is hidden.
#pragma once

#include <memory>
#include <string>

#include "utils/helpers/FrameHelper.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class LightOut : public AbstractViewManager {
 public:
  static constexpr const char* STATE_NONE = "STATE_NONE";
  static constexpr const char* STATE_IDLE = "STATE_IDLE";
  static constexpr const char* STATE_DARK_SHOW = "STATE_DARK_SHOW";
  static constexpr const char* STATE_DARK = "STATE_DARK";
  static constexpr const char* STATE_DARK_HIDE = "STATE_DARK_HIDE";
  static constexpr const char* FRAME_IDLE = "idle";
  static constexpr const char* FRAME_DARK_START = "dark_start";
  static constexpr const char* FRAME_DARK = "dark";
  static constexpr const char* FRAME_DARK_END = "dark_end";

  // The play screen's "lightOut" clip (none: an empty one).
  explicit LightOut(std::shared_ptr<platform::Clip> clip);
  ~LightOut() override;

  // Light, with a new wait, then visible.
  void show() override;
  // Invisible at once, and no cycle.
  void hide() override;
  // Ms of play: the light and dark waits run down.
  void update(int time);

  const std::string& state() const { return state_; }
  int timer = 0;

 private:
  void setState(const char* state);

  std::string state_ = STATE_NONE;
  std::unique_ptr<FrameHelper> frames_;
};

}  // namespace pelloria
