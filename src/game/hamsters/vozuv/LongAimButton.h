// Vozuv's long-aim button on the cannon: charges over play time; once charged, a tap turns the
// long aiming line on for a number of shots, after which it charges again.
#pragma once

#include <memory>
#include <string>

#include "utils/helpers/HudText.h"
#include "utils/viewmanagers/ChargableButtonOverTime.h"

namespace platform {
class Sound;
}

namespace pelloria {

class LongAimButton : public ChargableButtonOverTime {
 public:
  static constexpr const char* EVENT_DEACTIVATED = "EVENT_DEACTIVATED";

  // The button clip (the cannon's "upgrade3") and the wires shown in its place while it is hidden.
  LongAimButton(std::shared_ptr<platform::Clip> buttonClip, std::shared_ptr<platform::Clip> wires);
  ~LongAimButton() override;

  // The button shown (on its first frame) and the wires hidden, or the other way round.
  void setEnabled(bool on);
  bool enabled() const;
  // Nothing charged, no shots, "inactive".
  void reset() override;
  // A charge from 0 over that many ms.
  void startCharging(double ms) override;
  void setTotalShots(int n) { totalShots = n; }
  // "pressed" and "active" give the full shots and the aim-on sound; the count shows while pressed.
  void setState(const std::string& newState, double charge = 0) override;
  // A ball has left: one long-aim shot less; the last one ends the long aim and charges again.
  void onShoot();

  std::shared_ptr<platform::Clip> wiresClip;
  double chargingDuration = 0;
  int totalShots = 0;
  int shotsLeft = 0;
  HudText shotsLeftText;

 protected:
  void onCharged() override;

 private:
  void updateShotsText();

  std::shared_ptr<platform::Sound> chargedSound_;
  std::shared_ptr<platform::Sound> aimOnSound_;
  std::shared_ptr<platform::Sound> aimOffSound_;
};

}  // namespace pelloria
