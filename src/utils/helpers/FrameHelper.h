// Calls back when a clip's playhead reaches a labelled or numbered frame, or after a number
// of frames: how views chain their animations.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/core/Lifetime.h"

namespace platform {
class Clip;
}

namespace pelloria {

class FrameHelper : public platform::Lifetime {
 public:
  using Callback = std::function<void()>;
  // A label or a frame number.
  using Frame = std::variant<std::string, int>;

  explicit FrameHelper(std::shared_ptr<platform::Clip> clip);
  ~FrameHelper() override;
  FrameHelper(const FrameHelper&) = delete;
  FrameHelper& operator=(const FrameHelper&) = delete;

  // Waits for the clip to show the frame (checked from the next frame event on, never at the
  // call), replacing any pending wait; then calls back once.
  void waitForFrame(const Frame& frame, Callback callback);
  void waitForFrame(const char* label, Callback callback) {
    waitForFrame(Frame(std::string(label)), std::move(callback));
  }
  // The same for a wait that something waits on and that must end: a clip that cannot show
  // the frame (no clip, no such label, a number outside its frames), or that stands still on
  // another frame when checked, calls back on the next frame event instead of never.
  void awaitFrame(const Frame& frame, Callback callback);
  void awaitFrame(const char* label, Callback callback) { awaitFrame(Frame(std::string(label)), std::move(callback)); }
  // Calls back after that many frame events (at once for 0, on the first for fewer).
  void delayCall(int frames, Callback callback);
  // Cancels the pending wait without calling back.
  void destroy();

  // The frame of the first label of that name in the clip, or -1.
  static int getClipFrameNumber(const platform::Clip& clip, const std::string& label);
  int getFrameNumber(const std::string& label) const;

  // Watch another clip from now on, a pending wait included.
  void setViewComponent(std::shared_ptr<platform::Clip> clip);
  const std::shared_ptr<platform::Clip>& viewComponent() const { return viewComponent_; }

  bool waiting() const { return state_ != State::Idle; }
  // The frame waited for (none while idle or counting).
  std::optional<Frame> targetFrame;
  // Frames left of a counted wait.
  int delayCounter = 0;

  // Whether the clip can show the frame at all.
  bool canShow(const Frame& frame) const;

 private:
  enum class State { Idle, WaitingForFrame, CountingFrames };
  void listen(bool on);
  void onFrame();
  void finish();

  std::shared_ptr<platform::Clip> viewComponent_;
  State state_ = State::Idle;
  Callback callback_;
  bool listening_ = false;
  // The pending wait ends also when the clip stands still elsewhere.
  bool mustEnd_ = false;
};

}  // namespace pelloria
