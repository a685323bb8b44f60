// Dizeviruvizo's view: the helmet's charge, the taps, his looks and the field sequence.
#include "game/hamsters/dizeviruvizo/HamsterViewDizeviruvizo.h"

#include "data/hamster/HamsterDizeviruvizo.h"
#include "game/gamefield/GameFieldView.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/sound/Sound.h"
#include "platform/time/Random.h"
#include "tarnquill/ui/components/MaskButton.h"

namespace pelloria {

namespace {
// Runs the helmet from charging to the end of its effect on the field. update feeds play time to
// the charge timer, whose callback starts the "activate" state; the helmet's animation then leads
// to "ready", where a tap starts "initiate" and "thinking". Thinking calls activateHelmet, and
// from there stepField moves fieldState through rewind, stop and slow-down until endSequence
// restores the speed, restarts the charge and plays the way back to idle. The string state drives
// the looks and fieldState the field.
FrameHelper::Frame label(const char* name) { return FrameHelper::Frame(std::string(name)); }
// The charge timer's first period, replaced by the hamster's charge time with the upgrades.
constexpr double kFirstPeriod = 10000;
}  // namespace

HamsterViewDizeviruvizo::HamsterViewDizeviruvizo(std::shared_ptr<platform::Clip> hamsterClip,
                                                 std::shared_ptr<platform::Clip> helmetClip,
                                                 std::shared_ptr<platform::Clip> baseClip,
                                                 std::shared_ptr<tarnquill::MaskButton> areaValue)
    : HamsterView(std::move(hamsterClip), HAMSTER_INDEX),
      area(std::move(areaValue)),
      chargeTimer(kFirstPeriod, nullptr, 1) {
  chargeTimer.callback = [this] { setState(STATE_ACTIVATE); };
  helmet = std::make_shared<Helmet>(std::move(helmetClip));
  base = std::make_shared<HamsterBase>(std::move(baseClip));
  progressBar = std::make_shared<ChargableButton>(base->viewComponent->getChildByNameAs<platform::Clip>("progress"));
  eyes = viewComponent->getChildByNameAs<platform::Clip>("wiseEyes");
  if (area) {
    area->addEventListener(
        tarnquill::MaskButton::EVENT_CLICK, tarnquill::ListenerId{this, "HamsterViewDizeviruvizo::tap"},
        [this](const tarnquill::EventArgs&) { onTap(); }, lifeToken());
  }
  key_ = std::make_unique<GadgetInput>(
      stage(), KEY, this, [this] { onTap(); }, lifeToken());
  sounds_.negative = platform::Sound::create("sfx_helmetNegative");
  sounds_.used = platform::Sound::create("sfx_helmetUsed");
  sounds_.charged = platform::Sound::create("sfx_helmetCharged");
}

HamsterViewDizeviruvizo::~HamsterViewDizeviruvizo() = default;

HamsterDizeviruvizo* HamsterViewDizeviruvizo::hamsterDizeviruvizo() const {
  // Null both for no hamster and for one of another type, so the callers each carry a fallback.
  return dynamic_cast<HamsterDizeviruvizo*>(hamster_);
}

bool HamsterViewDizeviruvizo::owned() const { return hamster_ && hamster_->isBoughtOrBonus(); }

// ---- Charging --------------------------------------------------------------------------------

void HamsterViewDizeviruvizo::update(int elapsedMs) {
  // For a hamster not owned, both the charge and a running field sequence stand still.
  if (!owned()) return;
  chargeTimer.update(elapsedMs);
  if (chargeTimer.isStarted()) progressBar->setState(ChargableButton::STATE_CHARGING, chargeTimer.percentsReady());
  stepField(elapsedMs);
}

void HamsterViewDizeviruvizo::onUpgradesUpdated() {
  const bool shown = owned();
  base->setVisible(shown);
  helmet->setVisible(shown);
  base->setUpgrade(branch1UpgradeLevel());
  base->setHelmetUpgrade(branch2UpgradeLevel());
  const HamsterDizeviruvizo* wise = hamsterDizeviruvizo();
  // The period is set before the start below, so the new charge runs with the upgraded time.
  if (wise) chargeTimer.setMaxTime(wise->helmetChargeDuration());
  chargeTimer.start();
}

// ---- Taps and states -------------------------------------------------------------------------

void HamsterViewDizeviruvizo::onTap() {
  if (!GadgetInput::allowed()) return;
  // Two states answer a tap; in the others, such as "activate" or "thinking", it is ignored, so a
  // running sequence is not started twice.
  if (state == STATE_ACTIVE) {
    setState(STATE_INITIATE);
  } else if (state == STATE_IDLE) {
    platform::trace("helmet: not charged yet");
    setState(STATE_NEGATIVE);
  }
}

void HamsterViewDizeviruvizo::setState(const std::string& newState) {
  state = newState;
  if (state == STATE_IDLE) {
    viewComponent->gotoAndPlay(FRAME_IDLE);
    helmet->reset();
  } else if (state == STATE_NEGATIVE) {
    // A charge that arrived meanwhile keeps its state.
    playAnimation(label(STATE_NEGATIVE), label(FRAME_IDLE), [this] {
      if (state == STATE_NEGATIVE) setState(STATE_IDLE);
    });
    playSound(sounds_.negative);
  } else if (state == STATE_ACTIVATE) {
    helmet->activate([this] { setState(STATE_ACTIVE); });
    playSound(sounds_.charged);
  } else if (state == STATE_ACTIVE) {
    helmet->makeActive();
    onAction();
  } else if (state == STATE_INITIATE) {
    // The field is left alone until this animation reaches its "thinking" frame; that callback
    // enters the state which calls activateHelmet.
    playAnimation(label(STATE_INITIATE), label(STATE_THINKING), [this] { setState(STATE_THINKING); });
    helmet->initiate();
    playSound(sounds_.used);
  } else if (state == STATE_THINKING) {
    activateHelmet();
  } else if (state == STATE_TERMINATE) {
    viewComponent->gotoAndPlay(STATE_TERMINATE);
    helmet->terminate([this] { setState(STATE_IDLE); });
  }
  startEyes();
}

void HamsterViewDizeviruvizo::startEyes() {
  if (!eyes) return;
  if (!eyesFrames_) {
    eyesFrames_ = std::make_unique<FrameHelper>(eyes);
  } else {
    eyesFrames_->setViewComponent(eyes);
  }
  // In these two states the eyes hold a pose whose label equals the state's name. The pending
  // blink wait is dropped first, so that its callback cannot call startEyes again.
  if (state == STATE_NEGATIVE || state == STATE_THINKING) {
    eyesFrames_->destroy();
    eyes->gotoAndStop(state);
    return;
  }
  const double r = platform::Random::looks().next();
  // The eyes loop through this callback: when "blink_end" shows, a new look is drawn. A draw of
  // 0.5 gives "blink", 0.8 gives "look" and 0.9 gives "look2".
  eyesFrames_->waitForFrame(label("blink_end"), [this] { startEyes(); });
  eyes->gotoAndPlay(r < 0.7 ? "blink" : r < 0.85 ? "look" : "look2");
}

// ---- The field sequence ----------------------------------------------------------------------

void HamsterViewDizeviruvizo::setFieldSpeed(double speed) {
  if (GameFieldView::instance) GameFieldView::instance->setMoveDownSpeed(speed);
}

void HamsterViewDizeviruvizo::activateHelmet() {
  GameFieldView* field = GameFieldView::instance;
  // Remembered before the speed is first changed, because endSequence puts it back.
  originalSlowDownSpeed = field ? field->movementDownSpeed() : 0;
  const HamsterDizeviruvizo* wise = hamsterDizeviruvizo();
  const double rows = wise ? wise->rewindRows() : 0;
  const double speed = wise ? wise->rewindSpeed() : 0;
  timeElapsed = 0;
  // A rewind speed of 0 rewinds nothing.
  if (rows > 0 && speed > 0) {
    const int cellHeight = field ? field->cellHeight : 52;
    // Distance over speed gives the time in the milliseconds that stepField counts: 2 rows of 52
    // at speed 0.5 take 2 * 52 / 0.5 = 208. The cast drops any fraction.
    rewindDuration = static_cast<int>(rows * cellHeight / speed);
    platform::trace("helmet: the field rolls back {} rows", rows);
    setFieldSpeed(-speed);
    fieldState = FIELDSTATE_REWIND;
  } else if (wise && wise->stopsDuration() > 0) {
    // Reached without a rewind, and then only if the stop lasts. After a rewind the stop is
    // entered even with a duration of 0, and the next step passes on to the slow-down.
    startStop();
  } else {
    startSlowDown();
  }
}

void HamsterViewDizeviruvizo::startStop() {
  timeElapsed = 0;
  platform::trace("helmet: the field stands still");
  setFieldSpeed(0);
  fieldState = FIELDSTATE_STOPPED;
}

void HamsterViewDizeviruvizo::startSlowDown() {
  timeElapsed = 0;
  const HamsterDizeviruvizo* wise = hamsterDizeviruvizo();
  const auto* type = wise ? wise->hamsterTypeDizeviruvizo() : nullptr;
  platform::trace("helmet: the field lowers slowly");
  setFieldSpeed(type ? type->slowDownSpeed() : 0);
  fieldState = FIELDSTATE_SLOWDOWN;
}

void HamsterViewDizeviruvizo::stepField(int ms) {
  if (fieldState == FIELDSTATE_NONE) return;
  // The next phase zeroes timeElapsed as it starts, so a frame's overshoot is not carried on: a
  // rewind of 208 ms stepped by 50 ms ends at 250, and the stop counts from 0.
  timeElapsed += ms;
  const HamsterDizeviruvizo* wise = hamsterDizeviruvizo();
  if (fieldState == FIELDSTATE_REWIND) {
    if (timeElapsed >= rewindDuration) startStop();
  } else if (fieldState == FIELDSTATE_STOPPED) {
    if (timeElapsed >= (wise ? wise->stopsDuration() : 0)) startSlowDown();
  } else if (fieldState == FIELDSTATE_SLOWDOWN) {
    if (timeElapsed >= (wise ? wise->slowDuration() : 0)) endSequence();
  }
}

void HamsterViewDizeviruvizo::endSequence() {
  setState(STATE_TERMINATE);
  chargeTimer.start();
  platform::trace("helmet: the field lowers at its own speed again");
  setFieldSpeed(originalSlowDownSpeed);
  fieldState = FIELDSTATE_NONE;
}

void HamsterViewDizeviruvizo::reset() {
  helmet->reset();
  progressBar->setState(ChargableButton::STATE_CHARGING, 0);
  setState(STATE_IDLE);
  // Clearing the field state keeps stepField from carrying on an interrupted sequence. The charge
  // timer is not started here; startChargeTimer does that.
  fieldState = FIELDSTATE_NONE;
  timeElapsed = 0;
}

void HamsterViewDizeviruvizo::showHamster() {
  HamsterView::showHamster();
  // The tap area is a separate object that the base class does not know, so its input is switched
  // here.
  if (area) area->setMouseEnabled(true);
}

void HamsterViewDizeviruvizo::hideHamster() {
  HamsterView::hideHamster();
  if (area) area->setMouseEnabled(false);
}

}  // namespace pelloria
