// A chargeable button that charges over a time fed by the frame loop.
#pragma once

#include <memory>

#include "utils/viewmanagers/ChargableButton.h"

namespace pelloria {

class ChargableButtonOverTime : public ChargableButton {
 public:
  static constexpr const char* EVENT_CHARGED = "EVENT_CHARGED";

  explicit ChargableButtonOverTime(std::shared_ptr<platform::Clip> clip);

  virtual void reset();
  void stopCharging();
  // Charges from 0 over `durationMs`.
  virtual void startCharging(double durationMs);
  // Only while charging: adds the elapsed time; a full charge activates and tells EVENT_CHARGED.
  void update(double elapsedMs);

  // Milliseconds of a full charge, and charged so far.
  double duration = 0;
  double timeSpent = 0;

 protected:
  virtual void onCharged();
};

}  // namespace pelloria
