// Runner's view: bomb charging, production and expiry, the wish, the fast and furious runs and
// the bomb handed to the cannon.
#include "game/hamsters/runner/HamsterViewRunner.h"

#include "data/achievements/AchievementsManager.h"
#include "data/hamster/HamsterRunner.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/shoot/Bomb.h"
#include "game/gamefield/GameField.h"
#include "game/gamefield/GameFieldView.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/sound/Sound.h"
#include "platform/time/Random.h"
#include "game/LevelScreenController.h"
#include "tarnquill/ui/components/MaskButton.h"

namespace pelloria {

namespace {
// Ties together Runner's charge, bomb stock, wishes and running states. While he is owned, update
// advances the timers; a full charge goes through produceBombs, which holds up charging until the
// store's effect has played. Matching the wished colour leads to the fast state, and a combo to
// the furious one, whose end also goes through produceBombs. requestBomb moves a bomb from the
// stock into the cannon's queue. The methods that change the stock end in or pass through
// showBombs, so that the store agrees with it.
constexpr const char* kSparkleNames[] = {"sparklesIdle", "sparklesFast", "sparklesFurious"};
FrameHelper::Frame label(const char* name) { return FrameHelper::Frame(std::string(name)); }
}  // namespace

HamsterViewRunner::HamsterViewRunner(std::shared_ptr<platform::Clip> hamsterClip,
                                     std::shared_ptr<platform::Clip> bubbleClip,
                                     std::shared_ptr<platform::Clip> containerClip,
                                     std::shared_ptr<platform::Clip> dispenserClip, LevelManager::Shooter* cannon,
                                     std::shared_ptr<tarnquill::MaskButton> areaValue)
    : HamsterView(std::move(hamsterClip), HAMSTER_INDEX), area(std::move(areaValue)), cannon_(cannon) {
  viewComponent->stop();
  wheel = std::make_shared<RunnerWheel>(viewComponent->getChildByNameAs<platform::Clip>("wheel"));
  bubble = std::make_shared<ThinkingBubble>(std::move(bubbleClip));
  bubble->viewComponent->setVisible(false);
  container = std::make_shared<BombsContainer>(std::move(containerClip));
  // The store shows once Runner does, and whenever it holds a bomb.
  container->setVisible(false);
  dispenser = std::make_shared<CookieDispenser>(std::move(dispenserClip));
  if (area) {
    area->addEventListener(
        tarnquill::MaskButton::EVENT_CLICK, tarnquill::ListenerId{this, "HamsterViewRunner::tap"},
        [this](const tarnquill::EventArgs&) { requestBomb(); }, lifeToken());
  }
  key_ = std::make_unique<GadgetInput>(
      stage(), KEY, this, [this] { requestBomb(); }, lifeToken());
  sparkles = viewComponent->getChildByNameAs<platform::Container>("sparkles");
  if (sparkles) {
    // Looked up before the container is emptied; the array then keeps the removed clips alive for
    // showSparkle.
    for (size_t i = 0; i < sparkleClips.size(); ++i) sparkleClips[i] = sparkles->getChildByName(kSparkleNames[i]);
    // One of them at a time.
    sparkles->removeChildren();
  }
  sounds_.wishOff = platform::Sound::create("sfx_wishOff");
  sounds_.wishCompleted = platform::Sound::create("sfx_wishCompleted");
  sounds_.runFast = platform::Sound::create("sfx_runnerRunFast");
  stopWish();
}

HamsterViewRunner::~HamsterViewRunner() { platform::Tweener::killDelayedCallsOf(this); }

HamsterRunner* HamsterViewRunner::hamsterRunner() const { return dynamic_cast<HamsterRunner*>(hamster_); }

bool HamsterViewRunner::owned() const { return hamster_ && hamster_->isBoughtOrBonus(); }

// ---- Charging and bombs ----------------------------------------------------------------------

void HamsterViewRunner::stopCharging() {
  // Charge gathered so far is lost, so the next startCharging begins from zero.
  productionState = PRODUCTION_STOPPED;
  chargeValue = 0;
}

void HamsterViewRunner::update(int elapsedMs) {
  if (!owned()) return;
  // The booster's bombs do not expire. With 3 held and 2 of them the booster's, one goes when the
  // timer runs out, and then the timer stands still.
  if (bombsProduced > boosterBombs_) {
    removalTimer -= elapsedMs;
    if (removalTimer <= 0) {
      removalTimer = removalPeriod;
      removeBomb();
    }
  }
  const HamsterRunner* runner = hamsterRunner();
  if (runner && runner->branch1UpgradeType()) updateThinking(elapsedMs);
  if (productionState == PRODUCTION_CHARGING) {
    const auto* type = runner ? runner->hamsterTypeRunner() : nullptr;
    // With a charging speed of 0.01 and a multiplier of 2, a step of 50 ms adds 1 towards
    // FULL_CHARGE. Without a type nothing is added.
    chargeValue += (type ? type->chargingSpeed() : 0) * speedMultiplier * elapsedMs;
    container->setProgress(chargeValue / FULL_CHARGE);
    if (chargeValue >= FULL_CHARGE) {
      // Any excess is dropped: a charge that reaches 103 starts again from 0, not 3.
      chargeValue = 0;
      produceBombs(1);
      platform::Tweener::delayedCall(
          ACTION_DELAY, platform::ListenerId{this, "HamsterViewRunner::action"}, [this] { onAction(); }, lifeToken());
    }
  }
}

// The order matters: showBombs selects the picture for the new count, then showProduction plays
// that picture and tells how many frames to wait. Until the callback sets the state back to
// charging, update adds no charge, though its removal and thinking timers go on.
void HamsterViewRunner::produceBombs(int amount) {
  bombsProduced += amount;
  platform::trace("Runner: {} bomb(s) charged", bombsProduced);
  showBombs();
  const int frames = container->showProduction();
  productionState = PRODUCTION_PRODUCING;
  platform::Tweener::delayedCallFrames(
      frames, platform::ListenerId{this, "HamsterViewRunner::produced"},
      [this] {
        if (LevelScreenController::instance) LevelScreenController::instance->bombProduced();
        productionState = PRODUCTION_CHARGING;
      },
      lifeToken());
}

void HamsterViewRunner::showBombs() {
  container->setBombsProduced(bombsProduced);
  // A bomb of the booster is held without Runner too, and is tapped on the store.
  container->setVisible(storeShown_ || bombsProduced > 0);
}

void HamsterViewRunner::setBoosterBombs(int bombs) {
  boosterBombs_ = bombs;
  // With 2 bombs held, a count of 3 makes a third one, while a count of 2 makes none and only
  // changes how many are kept from expiring.
  if (boosterBombs_ > bombsProduced) produceBombs(1);
  showBombs();
}

void HamsterViewRunner::removeBomb() {
  if (bombsProduced > 0) --bombsProduced;
  // The booster's share may not exceed the stock. If both of 2 held bombs are the booster's,
  // taking one leaves 1 held and a share of 1.
  if (boosterBombs_ > bombsProduced) boosterBombs_ = bombsProduced;
  showBombs();
}

void HamsterViewRunner::requestBomb() {
  if (!GadgetInput::allowed() || !cannon_ || !cannon_->isReady()) return;
  LevelManager::Queue& queue = cannon_->ballsQueue();
  // A queue that already has a bomb takes no second one, so tapping again does not use up the
  // stock.
  if (bombsProduced > 0 && !queue.hasBomb()) {
    queue.changeBallInCell(0, GameFieldView::createViewFor(std::make_shared<Bomb>()));
    platform::trace("Runner: a bomb goes into the cannon");
    removeBomb();
    // Taking a bomb gives those left a full period before the next one expires.
    removalTimer = removalPeriod;
  }
  if (LevelScreenController::instance) LevelScreenController::instance->updateAimColor();
}

// ---- Wishes ----------------------------------------------------------------------------------

void HamsterViewRunner::updateThinking(int ms) {
  // Neither pointer is checked here: update calls this only when the runner and his first branch
  // both exist.
  const UpgradeTypeRunnerBranch1* thoughts = hamsterRunner()->branch1UpgradeType();
  // One clock serves both the pause between wishes and the wish itself; startWish and stopWish set
  // it back to zero at each change.
  thinkingTime += ms;
  if (wishOn) {
    if (thinkingTime >= thoughts->thinkingDuration()) {
      playSound(sounds_.wishOff);
      stopWish();
    }
  } else if (thinkingTime >= thoughts->delayBetweenThinking()) {
    startWish();
  }
  // The fast run is timed here too, so its countdown advances only while the first branch is
  // present.
  if (speedMultiplier != 1) {
    multiplierResetTimer -= ms;
    if (multiplierResetTimer <= 0) {
      speedMultiplier = 1;
      setState(STATE_IDLE);
    }
  }
}

void HamsterViewRunner::startWish() {
  thinkingTime = 0;
  const GameFieldView* fieldView = GameFieldView::instance;
  const GameField* field = fieldView ? fieldView->gameFieldData().get() : nullptr;
  std::shared_ptr<ColorBall> ball = field ? field->generateRandomColorBall() : nullptr;
  // The clock has already been cleared, so when no ball can be made the next try comes after
  // another full delay.
  if (!ball) return;
  wishColor = ball->color;
  ballsNeeded = WISH_BALLS;
  ballsMatched = 0;
  wishOn = true;
  platform::trace("Runner wishes for {} balls of colour {}", ballsNeeded, wishColor);
  bubble->show();
  bubble->setThinkingBall(ball);
  bubble->setThinkingBallsAmount(ballsNeeded);
}

void HamsterViewRunner::stopWish() {
  ballsMatched = 0;
  thinkingTime = 0;
  wishOn = false;
  bubble->hide();
  bubble->clearThinkingBall();
}

void HamsterViewRunner::onColorBallsMatched(int color, int amount) {
  const HamsterRunner* runner = hamsterRunner();
  if (!runner || !runner->isBoughtOrBonus() || !runner->branch1UpgradeType() || !wishOn) return;
  if (color != wishColor) {
    // The run must not be broken: after 2 of 3 wanted balls, a match of another colour puts the
    // count back to 0. The wish itself stays on until its time is up.
    ballsMatched = 0;
    return;
  }
  ballsMatched += amount;
  AchievementsManager::onThinkBallsPopped(color, ballsMatched);
  // Matching 5 balls for a wish of 3 would give -2, so the bubble is given 0.
  bubble->setThinkingBallsAmount(std::max(0, ballsNeeded - ballsMatched));
  if (ballsMatched >= ballsNeeded) {
    setState(STATE_FAST);
    playSound(sounds_.wishCompleted);
    stopWish();
  }
}

// ---- Fast and furious ------------------------------------------------------------------------

void HamsterViewRunner::onCombo(int combo) {
  const HamsterRunner* runner = hamsterRunner();
  if (!runner || !runner->isBoughtOrBonus() || !runner->isDispenserEnabled() || state == STATE_FURIOUS) return;
  const UpgradeTypeRunnerBranch2* cookies = runner->branch2UpgradeType();
  // Equal, not at least: with a threshold of 5, a combo growing from 5 to 6 sets this off at 5 and
  // not again at 6.
  if (cookies && combo == cookies->combos()) setState(STATE_FURIOUS);
}

void HamsterViewRunner::setState(const std::string& newState) {
  state = newState;
  if (state == STATE_IDLE) {
    viewComponent->gotoAndPlay(FRAME_IDLE);
    showSparkle(0);
  } else if (state == STATE_FAST) {
    const HamsterRunner* runner = hamsterRunner();
    const UpgradeTypeRunnerBranch1* thoughts = runner ? runner->branch1UpgradeType() : nullptr;
    // speedMultiplier raises the charge added in update until updateThinking has counted
    // multiplierResetTimer down; a value of 1 means no fast run is being timed.
    speedMultiplier = thoughts ? thoughts->speedMultiplier() : 1;
    multiplierResetTimer = thoughts ? thoughts->resetMultiplayerTime() : 0;
    viewComponent->gotoAndPlay(STATE_FAST);
    playSound(sounds_.runFast);
    showSparkle(1);
  } else if (state == STATE_FURIOUS) {
    // The state is furious at once, but the run and its sparkle wait until the cookie has dropped.
    // In the meantime onCombo already refuses a second furious run.
    dispenser->dropCookie([this] {
      showSparkle(2);
      playAnimation(label(STATE_FURIOUS), label(FRAME_FURIOUS_END), [this] { onFuriousEnd(); });
      playSound(sounds_.runFast);
    });
  }
}

void HamsterViewRunner::onFuriousEnd() {
  const HamsterRunner* runner = hamsterRunner();
  const UpgradeTypeRunnerBranch2* cookies = runner ? runner->branch2UpgradeType() : nullptr;
  const double chance = cookies ? cookies->twoBombsChance().value_or(0) : 0;
  // With a chance of 0.25, a draw of 0.1 makes two bombs and a draw of 0.6 makes one. A missing
  // chance counts as 0.
  produceBombs(platform::Random::play().next() < chance ? 2 : 1);
  setState(STATE_IDLE);
}

void HamsterViewRunner::showSparkle(int index) {
  if (!sparkles || index < 0 || index >= static_cast<int>(sparkleClips.size())) return;
  const auto& clip = sparkleClips[static_cast<size_t>(index)];
  // A missing clip leaves the present sparkle in place, and one already showing is not removed and
  // added again.
  if (!clip || clip->parent() == sparkles.get()) return;
  sparkles->removeChildren();
  sparkles->addChild(clip);
}

// ---- Upgrades and set-up -----------------------------------------------------------------------

void HamsterViewRunner::onUpgradesUpdated() {
  wheel->setUpgrade(branch1UpgradeLevel());
  dispenser->setUpgrade(branch2UpgradeLevel());
}

void HamsterViewRunner::showHamster() {
  HamsterView::showHamster();
  if (area) area->setMouseEnabled(true);
  // Remembered because showBombs works out the visibility afresh at each change of the stock;
  // without it the store would vanish with its last bomb.
  storeShown_ = true;
  container->setVisible(true);
}

void HamsterViewRunner::reset() {
  setState(STATE_IDLE);
  const HamsterRunner* runner = hamsterRunner();
  if (runner && runner->isBoughtOrBonus() && runner->isDispenserEnabled()) dispenser->showCookie();
  stopWish();
  // Both counts are cleared before showBombs, which would otherwise draw the old stock.
  boosterBombs_ = 0;
  bombsProduced = 0;
  showBombs();
  removalTimer = removalPeriod;
  chargeValue = 0;
  container->setProgress(0);
  // Going to idle does not touch the multiplier, so it is put back separately; at 1,
  // updateThinking also ignores whatever is left on the multiplier's timer.
  speedMultiplier = 1;
}

}  // namespace pelloria
