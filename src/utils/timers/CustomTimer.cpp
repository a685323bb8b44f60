// The frame-fed countdown: fires at 0, carries the overshoot into the next period.
#include "utils/timers/CustomTimer.h"

#include <algorithm>

namespace pelloria {

CustomTimer::CustomTimer(double periodMs, Callback onFire, int repeats)
    : repeatsCount(repeats), callback(std::move(onFire)), _maxTime(periodMs) {}

void CustomTimer::update(double elapsedMs) {
  if (!_isStarted) return;
  currentTime -= elapsedMs;
  if (currentTime > 0) return;
  if (callback) callback();
  ++currentCount;
  if (repeatsCount == 0 || currentCount < repeatsCount) {
    currentTime += _maxTime;
  } else {
    stop();
  }
}

double CustomTimer::percentsReady() const {
  if (_maxTime <= 0) return 1;
  return std::max(0.0, (_maxTime - currentTime) / _maxTime);
}

void CustomTimer::start() {
  reset();
  _isStarted = true;
}

void CustomTimer::reset() {
  currentTime = _maxTime;
  currentCount = 0;
}

}  // namespace pelloria
