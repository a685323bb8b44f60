// The cannon: the shot cycle with its rolls, the swap, freezing and thawing, the lock.
#include "game/hamsters/vozuv/cannon/Cannon.h"

#include "platform/anim/Tweener.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/sound/Sound.h"
#include "platform/time/Clock.h"
#include "game/LevelScreenController.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria {

using tarnquill::CustomButton;

namespace {
// Brings queued balls into place and tracks when the cannon is ready. A cycle runs from
// shiftBallsQueue through placeCellWithRoll, where a pipe rolls the ball out, to onCellPlaced and
// becomeReady, which notifies the callback and the listeners. A swap takes the same path for both
// cells. Freezing is kept apart from this state, in isFreeze_, and ends by clicks, by a timer or
// by a reset. cycle_ and freezeSerial_ let a late callback notice that it has been overtaken. The
// helpers for clip parts accept missing ones.
template <class T>
std::shared_ptr<T> part(const std::shared_ptr<platform::Clip>& clip, const char* name) {
  return clip ? clip->getChildByNameAs<T>(name) : nullptr;
}

void deaf(const std::shared_ptr<platform::DisplayObject>& object) {
  if (!object) return;
  object->setMouseEnabled(false);
  if (auto container = std::dynamic_pointer_cast<platform::Container>(object)) container->setMouseChildren(false);
}

void setShown(const std::shared_ptr<platform::DisplayObject>& object, bool on) {
  if (object) object->setVisible(on);
}
}  // namespace

Cannon::Cannon(std::shared_ptr<platform::Clip> cannonClip, std::shared_ptr<platform::Container> shootBallPlace,
               std::function<void()> readyCallBack)
    : AbstractViewManager(std::move(cannonClip)), readyCallBack(std::move(readyCallBack)) {
  if (!viewComponent) viewComponent = std::make_shared<platform::Clip>();
  // Only the clip itself stops taking the mouse; its children are not switched off here, since the
  // arrows and the frozen lid need clicks.
  viewComponent->setMouseEnabled(false);
  queue_ = std::make_unique<BallsQueue>(std::move(shootBallPlace),
                                        part<platform::Container>(viewComponent, "secondBallPlace"));
  pipe1 = std::make_shared<Pipe>(part<platform::Clip>(viewComponent, "pipe1"));
  pipe2 = std::make_shared<Pipe>(part<platform::Clip>(viewComponent, "pipe2"));

  lid = part<platform::Clip>(viewComponent, "lid");
  if (lid) lid->gotoAndStop(1);
  deaf(lid);
  lidSnow = part<platform::Clip>(viewComponent, "lid_snow");
  deaf(lidSnow);
  pipe2Ring = viewComponent->getChildByName("pipe2_ring");
  deaf(pipe2Ring);
  ball2Hole = viewComponent->getChildByName("ball2_hole");
  deaf(ball2Hole);

  if (auto arrows = part<platform::Clip>(viewComponent, "pipe2_arrows")) {
    arrowsButton = std::make_shared<CustomButton>(arrows);
    arrowsButton->addEventListener(
        platform::Event::CLICK, platform::ListenerId{this, "Cannon::swap"}, [this](platform::Event&) { swapBalls(); },
        lifeToken());
  }
  lidFrozen = part<platform::Clip>(viewComponent, "lid_frozen");
  if (lidFrozen) {
    frozenButton = std::make_shared<CustomButton>(lidFrozen);
    frozenButton->soundPress = platform::Sound::create("sfx_cannonFrozen");
    frozenButton->soundClick = nullptr;
    frozenButton->addEventListener(
        platform::Event::CLICK, platform::ListenerId{this, "Cannon::lid"},
        [this](platform::Event&) { onFrozenClick(); }, lifeToken());
  }
  // The frozen lid and the snow are on the cannon only while frozen.
  if (lidFrozen) viewComponent->removeChild(lidFrozen.get());
  // The members keep both clips alive off the display list, ready for showFrozenLid to add them
  // back.
  if (lidSnow) viewComponent->removeChild(lidSnow.get());

  swapSound_ = platform::Sound::create("sfx_ballSwap");
  if (auto keys = stage()) {
    // Remembered so that the destructor can remove the listener from this same stage, if it still
    // exists.
    keyStage_ = keys;
    keys->addEventListener(
        platform::Event::KEY_DOWN, platform::ListenerId{this, "Cannon::key"},
        [this](platform::Event& e) { onKeyDown(e); }, lifeToken());
  }
}

Cannon::~Cannon() {
  // The automatic thaw is scheduled on this raw pointer and must not fire after destruction.
  platform::Tweener::killDelayedCallsOf(this);
  if (lidFrozen) platform::Tweener::killTweensOf(*lidFrozen);
  if (auto keys = keyStage_.lock())
    keys->removeEventListener(platform::Event::KEY_DOWN, platform::ListenerId{this, "Cannon::key"});
}

// ---- The shot cycle ------------------------------------------------------------------------

void Cannon::shiftBallsQueue(bool checkForFieldColors) {
  queue_->generateBalls(checkForFieldColors);
  // Set before the roll, because an empty cell 0 calls onCellPlaced at once, and that checks the
  // state.
  state = STATE_SHIFT_BALLS;
  placeCellWithRoll(0);
}

void Cannon::placeCellWithRoll(int cell) {
  auto view = queue_->getBallInQueue(cell);
  if (!view) {
    // An empty cell counts as placed, so the cycle reaches ready even when no ball was dealt.
    onCellPlaced(cell);
    return;
  }
  auto& pipe = cell == 0 ? pipe1 : pipe2;
  queue_->queueContainers()[static_cast<size_t>(cell)]->removeChildren();
  pipe->setBall(view);
  // A reset raises cycle_, so a roll begun before it ends without effect. The life token is tested
  // first, since cycle_ belongs to the cannon and cannot be read once that is gone.
  pipe->startRollingOut([this, cell, cycle = cycle_, alive = lifeToken()] {
    if (!alive.expired() && cycle == cycle_) onCellPlaced(cell);
  });
}

void Cannon::onCellPlaced(int cell) {
  queue_->updateQueueCellView(cell);
  if (cell == 0) {
    // In a swap, cell 0 only shows its ball; the arrival of cell 1 makes the cannon ready.
    if (state != STATE_SHIFT_BALLS) return;
    // In a shift only cell 0 rolls, so the second ball is put in its place directly.
    if (secondHoleShown()) queue_->updateQueueCellView(1);
    becomeReady();
  } else if (state == STATE_SWAP_BALLS) {
    becomeReady();
  }
}

void Cannon::becomeReady() {
  // Changed first, so the callback and the listeners already find the cannon ready.
  state = STATE_BALLS_READY;
  if (readyCallBack) readyCallBack();
  dispatchEvent(EVENT_READY);
}

bool Cannon::secondHoleShown() const { return ball2Hole && ball2Hole->visible(); }

// ---- Swapping ------------------------------------------------------------------------------

void Cannon::swapBalls() {
  // Swapping starts only from the ready state, so a key press or click during a roll does nothing.
  if (isFreeze_ || !isSwapBallsEnabled || state != STATE_BALLS_READY) return;
  auto* level = LevelScreenController::instance;
  if (!level || !level->isGamePlaying() || level->isPause() || level->popupShown()) return;
  queue_->swapBalls();
  playSound(swapSound_);
  state = STATE_SWAP_BALLS;
  placeCellWithRoll(0);
  placeCellWithRoll(1);
}

void Cannon::onKeyDown(platform::Event& event) {
  if (event.charCode == static_cast<uint32_t>(SWAP_KEY) || event.keyCode == SWAP_KEY) swapBalls();
}

// ---- Freezing ------------------------------------------------------------------------------

void Cannon::freeze(int clickDuration) {
  lockedShooter = false;
  // Read before the flag is set, as it decides whether a thaw timer starts.
  const bool wasFrozen = isFreeze_;
  isFreeze_ = true;
  unfreezeClickDuration = clickDuration;
  lastUnfreezeClickTime = 0;
  unfreezeClicks = 0;
  // Makes the fade callback of an earlier thaw stale, so it cannot take away the lid shown now.
  ++freezeSerial_;
  // A second freeze keeps the first one's ten seconds.
  if (!wasFrozen) platform::Tweener::delayedCall(AUTO_UNFREEZE_SECONDS, this, &Cannon::onAutoUnfreeze);
  showFrozenLid();
}

void Cannon::showFrozenLid() {
  if (lidFrozen) {
    platform::Tweener::killTweensOf(*lidFrozen);
    // A fade cut short may have left the lid partly transparent.
    lidFrozen->setAlpha(1);
    viewComponent->addChild(lidFrozen);
    if (frozenButton) frozenButton->activate();
  }
  if (lidSnow) {
    viewComponent->addChild(lidSnow);
    lidSnow->gotoAndPlay(1);
  }
}

void Cannon::onFrozenClick() {
  if (!isFreeze_) return;
  const int64_t now = platform::Clock::millis();
  // The gap runs from the previous click. With 1000 ms, clicks at 5000, 5900 and 6800 count as 3;
  // one at 7900 comes 1100 later and starts again at 1.
  if (now - lastUnfreezeClickTime > unfreezeClickDuration) unfreezeClicks = 0;
  ++unfreezeClicks;
  lastUnfreezeClickTime = now;
  if (unfreezeClicks >= unfreezeClicksNeeded) unfreeze();
}

void Cannon::onAutoUnfreeze() {
  if (isFreeze_) unfreeze();
}

void Cannon::unfreeze() {
  // After a thaw by clicks the timer is still pending and would end a later freeze early.
  platform::Tweener::killDelayedCallsTo(this, &Cannon::onAutoUnfreeze);
  isFreeze_ = false;
  if (lidSnow && lidSnow->parent()) lidSnow->parent()->removeChild(lidSnow.get());
  removeFrozenLid();
  // Has to follow the clearing of isFreeze_, since unlock does nothing while frozen.
  unlock();
  if (LevelScreenController::instance) LevelScreenController::instance->onUnfrozen();
}

void Cannon::removeFrozenLid() {
  if (!lidFrozen || !lidFrozen->parent()) return;
  if (frozenButton) frozenButton->deactivate();
  const uint64_t serial = freezeSerial_;
  platform::Tweener::to(*lidFrozen, LID_FADE_SECONDS, {{"alpha", 0}}, platform::Ease::linear,
                        [this, serial, alive = lifeToken()] {
                          if (alive.expired() || serial != freezeSerial_ || isFreeze_) return;
                          if (lidFrozen->parent()) lidFrozen->parent()->removeChild(lidFrozen.get());
                        });
}

void Cannon::unlock() {
  if (!isFreeze_) lockedShooter = false;
}

// ---- Set-up --------------------------------------------------------------------------------

void Cannon::reset() {
  queue_->reset();
  // Runs even when the cannon is not frozen, so a reset also reports onUnfrozen to the level.
  unfreeze();
  // A reset takes the lid off at once.
  if (lidFrozen) {
    platform::Tweener::killTweensOf(*lidFrozen);
    if (lidFrozen->parent()) lidFrozen->parent()->removeChild(lidFrozen.get());
  }
  // Raised before the pipes stop, so a completion callback from a stopped roll no longer matches.
  ++cycle_;
  pipe1->stopRolling();
  pipe2->stopRolling();
  lockedShooter = false;
  // Swaps are refused from here until the next shift has made the cannon ready.
  state = STATE_NONE;
  if (lid) lid->gotoAndStop(1);
}

// The hole's visibility doubles as the flag that secondHoleShown reads during a shift.
void Cannon::setSecondBallEnabled(bool on) { setShown(ball2Hole, on); }

// Changes the look only; swapBalls tests isSwapBallsEnabled for permission.
void Cannon::setPipe2State(bool on) {
  setShown(pipe2->viewComponent, on);
  setShown(pipe2Ring, on);
  if (arrowsButton) arrowsButton->setVisible(on);
}

void Cannon::updateBallsView() { queue_->updateBallsView(); }

}  // namespace pelloria
