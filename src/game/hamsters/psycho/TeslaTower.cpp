// The Tesla tower's descent, strike and return.
#include "game/hamsters/psycho/TeslaTower.h"

#include <algorithm>

#include "game/gamefield/GameFieldView.h"
#include "platform/anim/Tweener.h"
#include "platform/display/Clip.h"
#include "platform/sound/Sound.h"
#include "game/LevelScreenController.h"

namespace pelloria {

// Runs the tower as a small state machine. destroyRow picks a target and starts the fall, update
// moves the tower by elapsed time, and reaching the target starts the strike. A callback counted
// in frames ends the strike and turns the speed round, after which update carries the tower back
// to its starting height. reset can cut this short at any stage.
TeslaTower::TeslaTower(std::shared_ptr<platform::Clip> clip)
    : UpgradableViewManager(clip ? std::move(clip) : std::make_shared<platform::Clip>()) {
  initialPosition = {viewComponent->x(), viewComponent->y()};
  y_ = initialPosition.y;
  lightning = viewComponent->getChildByNameAs<platform::Clip>("lightning");
  moveSpeed = fieldSpeed();
  shootSound_ = platform::Sound::create("sfx_teslaShoot");
  setUpgrade(upgrade);
  hideSparkles();
  if (lightning) {
    lightning->gotoAndStop(1);
    lightning->setVisible(false);
  }
}

TeslaTower::~TeslaTower() { platform::Tweener::killDelayedCallsOf(this); }

double TeslaTower::fieldSpeed() const {
  const GameFieldView* field = GameFieldView::instance;
  return field ? field->localBounds().height / moveThroughFieldTime : 0;
}

void TeslaTower::setUpgrade(int level) {
  applyUpgrade(level);
  // Forget the previous look's sparkles first, so a look without them leaves both pointers null
  // instead of referring to the old art.
  sparkleLeft.reset();
  sparkleRight.reset();
  if (auto look = std::dynamic_pointer_cast<platform::Container>(currentUpgradeClip)) {
    sparkleLeft = look->getChildByName("sparkle_left");
    sparkleRight = look->getChildByName("sparkle_right");
  }
  // The lightning stays above the look.
  if (lightning) addChild(lightning);
  if (state != STATE_SHOOT) hideSparkles();
}

void TeslaTower::showSparkles() {
  if (sparkleLeft) sparkleLeft->setVisible(true);
  if (sparkleRight) sparkleRight->setVisible(true);
}

void TeslaTower::hideSparkles() {
  if (sparkleLeft) sparkleLeft->setVisible(false);
  if (sparkleRight) sparkleRight->setVisible(false);
}

void TeslaTower::destroyRow(int row) {
  // The last return left the speed negative, so it has to be made positive again before a fall.
  moveSpeed = fieldSpeed();
  double targetY = viewComponent->y();
  const GameFieldView* field = GameFieldView::instance;
  if (field && viewComponent->parent()) {
    const platform::Point local = viewComponent->parent()->globalToLocal(field->getRowPositionGlobal(row));
    // The target is never above the tower: with the tower at y 100 and the row at y 40 it stays
    // 100, and the next update strikes on the spot.
    targetY = std::max(local.y, viewComponent->y());
  }
  targetPosition = {viewComponent->x(), targetY};
  targetRow = row;
  y_ = viewComponent->y();
  if (LevelScreenController::instance) LevelScreenController::instance->onTeslaActivated();
  state = STATE_FALLING;
}

void TeslaTower::update(int time) {
  if (state == STATE_INACTIVE || state == STATE_SHOOT) return;
  y_ += time * moveSpeed;
  if (state == STATE_FALLING) {
    if (y_ >= targetPosition.y) {
      // A long step must not overshoot: from y 190 at 0.6 px per ms, 50 ms would lead to 220, but
      // a target of 200 holds it there.
      y_ = targetPosition.y;
      viewComponent->setY(y_);
      shoot();
      return;
    }
  } else if (state == STATE_RETURNING) {
    if (y_ <= initialPosition.y) {
      y_ = initialPosition.y;
      state = STATE_INACTIVE;
    }
  }
  viewComponent->setY(y_);
}

void TeslaTower::shoot() {
  state = STATE_SHOOT;
  hideSparkles();
  // At least one frame is waited even without a lightning clip, because the tower returns only
  // through this callback.
  int frames = 1;
  if (lightning) {
    lightning->setVisible(true);
    lightning->gotoAndPlay(1);
    frames = std::max(1, lightning->totalFrames());
  }
  playSound(shootSound_);
  // Counted in frames: the strike ends also while the level is paused.
  platform::Tweener::delayedCallFrames(
      frames, platform::ListenerId{this, "TeslaTower::strike"},
      [this, strike = strike_] {
        // reset raises strike_, so a callback that captured the earlier number does nothing and
        // cannot set a resting tower moving.
        if (strike == strike_) onLightningEnd();
      },
      lifeToken());
}

void TeslaTower::onLightningEnd() {
  const int row = targetRow;
  if (lightning) {
    lightning->gotoAndStop(1);
    lightning->setVisible(false);
  }
  moveSpeed = -fieldSpeed();
  state = STATE_RETURNING;
  // Told last, when speed and state are settled, so that nothing the controller does to the tower
  // from here is overwritten afterwards.
  if (LevelScreenController::instance) LevelScreenController::instance->onTeslaShoot(row);
}

void TeslaTower::reset() {
  ++strike_;
  platform::Tweener::killDelayedCallsOf(this);
  hideSparkles();
  if (lightning) {
    lightning->gotoAndStop(1);
    lightning->setVisible(false);
  }
  y_ = initialPosition.y;
  viewComponent->setY(y_);
  state = STATE_INACTIVE;
}

}  // namespace pelloria
