// The 8-ball's view: it smiles or frowns at a colour shot landing next to it, then plays its
// face back to rest. It never turns black and white.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/balls/BallView.h"

namespace platform {
class Clip;
}

namespace pelloria {

class Ball8;
class FrameHelper;

class Ball8View : public BallView {
 public:
  static constexpr const char* STATE_IDLE = "STATE_IDLE";
  static constexpr const char* STATE_SMILE = "STATE_SMILE";
  static constexpr const char* STATE_SAD = "STATE_SAD";
  static constexpr const char* STATE_SMILE_RETURN = "STATE_SMILE_RETURN";
  static constexpr const char* STATE_SAD_RETURN = "STATE_SAD_RETURN";

  using Callback = std::function<void(Ball8View&)>;

  explicit Ball8View(std::shared_ptr<Ball8> ball);
  ~Ball8View() override;

  // Plays the face from its label and calls back with this view at its end label.
  void playSmile(Callback callback);
  void playSad(Callback callback);
  // Plays the face backwards to where it began, then rests on "idle"; only after a face.
  void playReturnAnimation();

  void updateView() override {}
  void activateDesaturation() override {}
  void deactivateDesaturation() override {}

  const std::string& state() const { return state_; }
  const std::shared_ptr<platform::Clip>& mainClip() const { return mainClip_; }

 private:
  void playFace(const char* label, const char* endLabel, const char* state, Callback callback);
  void listenFrames(bool on);
  void onReturnFrame();

  std::string state_ = STATE_IDLE;
  std::shared_ptr<platform::Clip> mainClip_;
  std::unique_ptr<FrameHelper> frameHelper_;
  Callback callback_;
  bool listening_ = false;
};

}  // namespace pelloria
