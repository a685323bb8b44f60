// The frame-fed countdown: fires at 0, carries the overshoot into the next period.
#include "utils/timers/CustomTimer.h"

#include <algorithm>

namespace pelloria {

// Subtracts each update's elapsed time from the time left and refills it by adding a period. A new
// timer is stopped with no time left, so start has to come before updates count.
CustomTimer::CustomTimer(double periodMs, Callback onFire, int repeats)
    : repeatsCount(repeats), callback(std::move(onFire)), maxTime_(periodMs) {}

void CustomTimer::update(double elapsedMs) {
  if (!isStarted_) return;
  currentTime -= elapsedMs;
  if (currentTime > 0) return;
  if (callback) callback();
  ++currentCount;
  if (repeatsCount == 0 || currentCount < repeatsCount) {
    // Adding keeps the overshoot: with a period of 100, 30 left and 50 elapsed give -20, so the
    // next period begins at 80.
    currentTime += maxTime_;
  } else {
    stop();
  }
}

double CustomTimer::percentsReady() const {
  // Avoids a division by zero; a timer without a period counts as ready.
  if (maxTime_ <= 0) return 1;
  return std::max(0.0, (maxTime_ - currentTime) / maxTime_);
}

void CustomTimer::start() {
  reset();
  isStarted_ = true;
}

void CustomTimer::reset() {
  currentTime = maxTime_;
  currentCount = 0;
}

}  // namespace pelloria
