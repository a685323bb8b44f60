// The time left of a time limit: MM:SS, a bar with its danger, the +5 s notice, the wait for
// the end of the time-out warning, and the count of the seconds left into points at a win.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "screens/level/hud/restrictions/RestrictionAmountView.h"

namespace pelloria {

class FrameHelper;
class FrameSoundPlayer;
class ProgressClip;

class RestrictionTimeView : public RestrictionAmountView {
 public:
  static constexpr const char* FRAME_NORMAL = "normal";
  static constexpr const char* FRAME_DANGER = "danger_effect";
  static constexpr const char* FRAME_DANGER_END = "danger_effect_end";
  static constexpr const char* FRAME_WIN = "win_anim";
  static constexpr const char* FRAME_WIN_REWARD = "win_reward";
  static constexpr const char* FRAME_WIN_CLOSE = "win_close";
  static constexpr const char* FRAME_WIN_END = "win_end";
  // Labels of the bar and of the +5 s clip.
  static constexpr const char* BAR_START = "start";
  static constexpr const char* BAR_END = "timeOver";
  static constexpr const char* BAR_DANGER = "danger";
  static constexpr const char* ADD_TIME_LABEL = "add";
  static constexpr int POINTS_PER_SECOND = 10;

  explicit RestrictionTimeView(std::shared_ptr<platform::Clip> clip);
  ~RestrictionTimeView() override;

  // As the base; then the +5 s clip goes, the text shows and the view rests on frame 1.
  void setRestriction(Restriction* value) override;
  // As the base, then the bar and its danger.
  void updateView() override;
  // Nothing while the +5 s notice holds the display.
  void onUpdate() override;
  std::string convertToString(int value) const override;

  // The +5 s notice: the display stands until the clip's "add".
  void showAddTimeAnimation();
  // Calls back when the view shows "danger_effect_end" (at once when it stands there).
  void waitForDangerAnimationFinish(std::function<void()> callback);
  // At a win: each second left (a begun one whole) becomes 10 points, one a frame; the
  // callback runs once at "win_end".
  void playWinAnimation(std::function<void()> callback);

  bool isDangerState() const { return isDangerState_; }
  bool isAddTimeMode() const { return isAddTimeMode_; }
  bool isDangerPlaying() const { return isDangerPlaying_; }
  bool isWinCounting() const { return winCounting_; }

  std::shared_ptr<ProgressClip> progressBar;
  std::shared_ptr<platform::Clip> add5Seconds;
  int dangerFrame = 0;

 protected:
  void constructView() override;

 private:
  void updateBar();
  void onAddTimeLabel();
  void removeAddTimeClip();
  void onWinReward();
  void winStep();
  void onWinEnd();

  bool isAddTimeMode_ = false;
  bool isDangerPlaying_ = false;
  bool isDangerState_ = false;
  bool winCounting_ = false;
  // Each +5 s notice; the frame-counted removal of an older one leaves a newer one alone.
  uint64_t addTimeSerial_ = 0;
  std::function<void()> winCallback_;
  std::function<void()> dangerWait_;
  std::unique_ptr<FrameHelper> viewFrames_;
  std::unique_ptr<FrameHelper> addTimeFrames_;
  std::unique_ptr<FrameSoundPlayer> barSounds_;
};

}  // namespace pelloria
