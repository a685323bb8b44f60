// A countdown in milliseconds fed by the frame loop, with a callback and a repeat count.
#pragma once

#include <functional>

namespace pelloria {

class CustomTimer {
 public:
  using Callback = std::function<void()>;

  // `repeats` 0 fires without end.
  explicit CustomTimer(double periodMs, Callback callback = nullptr, int repeats = 0);

  // While started: counts down; at 0 or below fires once, then starts the next period with
  // the overshoot carried over, or stops after the last repeat.
  void update(double elapsedMs);
  // The part of the period gone: 1 before the first start.
  double percentsReady() const;
  void start();
  void stop() { isStarted_ = false; }
  // A full period left and no firing counted; does not start or stop.
  void reset();
  // Used from the next reset or period on.
  void setMaxTime(double periodMs) { maxTime_ = periodMs; }
  double maxTime() const { return maxTime_; }
  bool isStarted() const { return isStarted_; }

  double currentTime = 0;
  int repeatsCount = 0;
  int currentCount = 0;
  Callback callback;

 private:
  double maxTime_;
  bool isStarted_ = false;
};

}  // namespace pelloria
