// The long-aim button: charge, activation, the shots of one long aim and the recharge.
#include "game/hamsters/vozuv/LongAimButton.h"

#include "platform/display/Clip.h"
#include "platform/sound/Sound.h"

namespace pelloria {

// Runs a repeating cycle of charging, active and pressed. The charge duration is remembered, so
// onShoot can start the next charge by itself after the last shot. The count is refilled from
// totalShots on entering active or pressed, and goes down only while pressed. A reset clears
// totalShots, so the owner has to set it again for the next aim.
LongAimButton::LongAimButton(std::shared_ptr<platform::Clip> buttonClip, std::shared_ptr<platform::Clip> wires)
    : ChargableButtonOverTime(buttonClip ? std::move(buttonClip) : std::make_shared<platform::Clip>()),
      wiresClip(std::move(wires)) {
  shotsLeftText =
      HudText::find(viewComponent->getChildByNameAs<platform::Container>("shootsNumberContainer"), "shotsNumberText");
  chargedSound_ = platform::Sound::create("sfx_aimCharged");
  aimOnSound_ = platform::Sound::create("sfx_aimOn");
  aimOffSound_ = platform::Sound::create("sfx_aimOff");
  updateShotsText();
}

LongAimButton::~LongAimButton() = default;

void LongAimButton::setEnabled(bool on) {
  viewComponent->setVisible(on);
  viewComponent->gotoAndStop(1);
  if (wiresClip) wiresClip->setVisible(!on);
}

bool LongAimButton::enabled() const { return viewComponent->visible(); }

void LongAimButton::reset() {
  ChargableButtonOverTime::reset();
  shotsLeft = 0;
  totalShots = 0;
  setState(STATE_INACTIVE);
}

void LongAimButton::startCharging(double ms) {
  chargingDuration = ms;
  ChargableButtonOverTime::startCharging(ms);
}

void LongAimButton::setState(const std::string& newState, double charge) {
  ChargableButtonOverTime::setState(newState, charge);
  if (newState == STATE_PRESSED || newState == STATE_ACTIVE) {
    shotsLeft = totalShots;
    playSound(aimOnSound_);
  }
  updateShotsText();
}

void LongAimButton::onCharged() {
  ChargableButtonOverTime::onCharged();
  playSound(chargedSound_);
}

void LongAimButton::onShoot() {
  if (state != STATE_PRESSED) return;
  // With totalShots 3 the count goes 2, 1, 0 and the third shot ends the aim. With 0 it goes to
  // -1, so the first shot ends it.
  --shotsLeft;
  updateShotsText();
  if (shotsLeft > 0) return;
  playSound(aimOffSound_);
  // Sent before the recharge begins, while the state is still pressed.
  dispatchEvent(EVENT_DEACTIVATED);
  startCharging(chargingDuration);
}

void LongAimButton::updateShotsText() {
  if (!shotsLeftText) return;
  const bool pressed = state == STATE_PRESSED;
  shotsLeftText.setVisible(pressed);
  if (pressed) shotsLeftText.setText(std::to_string(shotsLeft));
}

}  // namespace pelloria
