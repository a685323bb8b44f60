// Vozuv's view: his upgrades on the cannon, his poses and the long aim.
#include "game/hamsters/vozuv/HamsterViewVozuv.h"

#include "data/hamster/HamsterVozuv.h"
#include "data/user/User.h"
#include "platform/display/Clip.h"
#include "platform/events/Event.h"
#include "game/LevelScreenController.h"

namespace pelloria {

// Ties the hamster's upgrades to the cannon and the long-aim button. onUpgradesUpdated reads the
// upgrade data and pushes it into the cannon, its queue and the button, while startCharging hands
// the button its duration and shot count. A click on the active button turns the level's long aim
// on; the button's deactivation event or a reset turns it off. The hamster's own clip is looked up
// inside the cannon's, and is null without one.
std::shared_ptr<platform::Clip> HamsterViewVozuv::vozuvClip(const std::shared_ptr<Cannon>& cannon) {
  if (!cannon || !cannon->viewComponent) return nullptr;
  return cannon->viewComponent->getChildByNameAs<platform::Clip>("vozuv");
}

// The base is built before the member, so vozuvClip still reads a whole cannonValue. In the body
// the parameter has been moved from, and only the member may be used.
HamsterViewVozuv::HamsterViewVozuv(std::shared_ptr<Cannon> cannonValue)
    : HamsterView(vozuvClip(cannonValue), HAMSTER_INDEX), cannon(std::move(cannonValue)) {
  std::shared_ptr<platform::Clip> cannonClip = cannon ? cannon->viewComponent : nullptr;
  auto child = [&cannonClip](const char* name) {
    return cannonClip ? cannonClip->getChildByNameAs<platform::Clip>(name) : nullptr;
  };
  longAimButton = std::make_shared<LongAimButton>(child("upgrade3"), child("wires"));
  longAimButton->addEventListener(LongAimButton::EVENT_DEACTIVATED, this, &HamsterViewVozuv::onLongAimDeactivated);
  longAimButton->viewComponent->addEventListener(
      platform::Event::CLICK, platform::ListenerId{this, "Vozuv::longAim"},
      [this](platform::Event&) { onLongAimClick(); }, lifeToken());
  upgrade4Decor = child("upgrade4");
  upgrade5Clip = child("upgrade5");
}

HamsterViewVozuv::~HamsterViewVozuv() = default;

HamsterVozuv* HamsterViewVozuv::hamsterVozuv() const { return dynamic_cast<HamsterVozuv*>(hamster_); }

void HamsterViewVozuv::onUpgradesUpdated() {
  const HamsterVozuv* vozuv = hamsterVozuv();
  // Without hamster data this is false, and every upgrade below is switched off.
  const bool owned = vozuv && vozuv->isBoughtOrBonus();
  const bool secondBall = owned && vozuv->secondBallSeen();
  const bool swap = owned && vozuv->swapBallsEnabled();
  longAimButton->setEnabled(owned && vozuv->longAimEnabled());
  if (cannon) {
    // Going from 2 cells to 1 empties the whole queue, the ball in cell 0 included; an unchanged
    // size keeps the balls.
    cannon->ballsQueue().setSize(secondBall ? 2 : 1);
    cannon->setSecondBallEnabled(secondBall);
    cannon->setPipe2State(swap);
    cannon->setSwapBallsState(swap);
  }
  // Level 2 shows only the first decoration and level 3 only the second; other levels show
  // neither.
  const int level = branch1UpgradeLevel();
  if (upgrade4Decor) upgrade4Decor->setVisible(level == 2);
  if (upgrade5Clip) upgrade5Clip->setVisible(level == 3);
}

void HamsterViewVozuv::reset() {
  // The button's own reset code sends no deactivation event, so the level's aim is turned off
  // here.
  if (auto* level = LevelScreenController::instance) level->setLongAim(false);
  longAimButton->reset();
  if (cannon) cannon->reset();
}

void HamsterViewVozuv::startCharging() {
  const HamsterVozuv* vozuv = hamsterVozuv();
  if (!vozuv || !vozuv->isBoughtOrBonus() || !vozuv->longAimEnabled()) return;
  const UpgradeTypeVozuv* upgrade = vozuv->branch1UpgradeType();
  if (!upgrade) return;
  longAimButton->startCharging(upgrade->aimCooldown());
  // Only stored here; the button copies it into shotsLeft on becoming active or pressed.
  longAimButton->setTotalShots(upgrade->aimShots());
}

void HamsterViewVozuv::update(int elapsedMs) {
  if (hamster_ && hamster_->isBoughtOrBonus()) longAimButton->update(elapsedMs);
}

void HamsterViewVozuv::onShoot() {
  setState(STATE_SHOOT);
  longAimButton->onShoot();
}

void HamsterViewVozuv::setState(const std::string& newState) {
  HamsterView::setState(newState);
  if (newState == STATE_SHOOT) {
    playAnimation(FrameHelper::Frame(std::string(FRAME_SHOOT_START)), FrameHelper::Frame(std::string(FRAME_SHOOT_END)),
                  [this] { setState(STATE_IDLE); });
  } else if (newState == STATE_FROZEN) {
    // Entering this state again while frozen restarts the cannon's click count but not its thaw
    // timer.
    if (cannon) cannon->freeze(shooterFreezeClickTime);
    setFrame(FrameHelper::Frame(std::string(FRAME_FROZEN)));
  }
}

void HamsterViewVozuv::onLongAimClick() {
  auto* level = LevelScreenController::instance;
  if (!level || !level->isGamePlaying() || level->isPause() || level->popupShown()) return;
  // A tap during a running aim is ignored, so it cannot refill the shots.
  if (longAimButton->state != ChargableButton::STATE_ACTIVE) return;
  longAimButton->setState(ChargableButton::STATE_PRESSED);
  level->setLongAim(true);
}

void HamsterViewVozuv::onLongAimDeactivated() {
  if (auto* level = LevelScreenController::instance) level->setLongAim(false);
}

}  // namespace pelloria
