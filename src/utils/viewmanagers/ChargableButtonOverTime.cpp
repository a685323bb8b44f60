// The time-charged button: fed by the frame loop, activates and reports once fully charged.
#include "utils/viewmanagers/ChargableButtonOverTime.h"

#include <algorithm>

namespace pelloria {

ChargableButtonOverTime::ChargableButtonOverTime(std::shared_ptr<platform::Clip> clip)
    : ChargableButton(std::move(clip)) {
  stopCharging();
}

void ChargableButtonOverTime::reset() { timeSpent = 0; }

void ChargableButtonOverTime::stopCharging() { setState(STATE_INACTIVE); }

void ChargableButtonOverTime::startCharging(double durationMs) {
  duration = durationMs;
  timeSpent = 0;
  setState(STATE_CHARGING, 0);
}

void ChargableButtonOverTime::update(double elapsedMs) {
  if (state != STATE_CHARGING) return;
  timeSpent += elapsedMs;
  // No duration is charged at once.
  const double charge = duration > 0 ? std::min(timeSpent / duration, 1.0) : 1.0;
  setState(STATE_CHARGING, charge);
  if (timeSpent >= duration) {
    setState(STATE_ACTIVATE);
    onCharged();
  }
}

void ChargableButtonOverTime::onCharged() {
  dispatchEvent(EVENT_CHARGED);
  timeSpent = 0;
}

}  // namespace pelloria
