// Psycho's view: the button's charge, the press and its refusal, the hit and his looks.
#include "game/hamsters/psycho/HamsterViewPsycho.h"

#include "data/hamster/HamsterPsycho.h"
#include "game/LevelManager.h"
#include "game/gamefield/GameField.h"
#include "platform/display/Clip.h"
#include "platform/sound/Sound.h"
#include "platform/time/Random.h"
#include "game/LevelScreenController.h"
#include "tarnquill/ui/components/MaskButton.h"
#include "tarnquill/utils/EnumCodes.h"

namespace pelloria {

namespace {
// Charges the button, lets the player press it and sends the tower to a row. After startCharging,
// update counts play time until onButtonCharged makes the button active; onPress then checks
// button and level and plays the hit, and onHitEnd presses the button, gives the tower its row and
// returns to idle. hitInProgress blocks further presses from the accepted press until setState
// enters idle. setState also refreshes the brows and eyes, and in the negative state the eyes'
// animation leads back to idle.
FrameHelper::Frame label(const std::string& name) { return FrameHelper::Frame(name); }
}  // namespace

HamsterViewPsycho::HamsterViewPsycho(std::shared_ptr<platform::Clip> hamsterClip,
                                     std::shared_ptr<platform::Clip> buttonClip,
                                     std::shared_ptr<platform::Clip> upgradesClip,
                                     std::shared_ptr<TeslaTower> towerValue,
                                     std::shared_ptr<tarnquill::MaskButton> areaValue)
    : HamsterView(std::move(hamsterClip), HAMSTER_INDEX), tower(std::move(towerValue)), area(std::move(areaValue)) {
  housing = std::make_shared<PsychoButton>(std::move(buttonClip));
  towerUpgrades = std::make_shared<UpgradableViewManager>(upgradesClip ? std::move(upgradesClip)
                                                                       : std::make_shared<platform::Clip>());
  // A missing tower is replaced by one without a clip, so the later calls on it need no null
  // check.
  if (!tower) tower = std::make_shared<TeslaTower>(nullptr);
  eyes = viewComponent->getChildByNameAs<platform::Clip>("psychoEyes");
  eyebrows = viewComponent->getChildByName("eyebrows");
  eyebrowL = viewComponent->getChildByName("eyebrowL");
  eyebrowR = viewComponent->getChildByName("eyebrowR");
  if (area) {
    area->addEventListener(
        tarnquill::MaskButton::EVENT_CLICK, tarnquill::ListenerId{this, "HamsterViewPsycho::tap"},
        [this](const tarnquill::EventArgs&) { onPress(); }, lifeToken());
  }
  key_ = std::make_unique<GadgetInput>(
      stage(), KEY, this, [this] { onPress(); }, lifeToken());
  sounds_.charged = platform::Sound::create("sfx_buttonCharged");
  sounds_.negative = platform::Sound::create("sfx_buttonNegative");
  sounds_.push = platform::Sound::create("sfx_buttonPush");
  sounds_.ready = platform::Sound::create("sfx_teslaReady");
  // Comes last because entering idle already uses the eyes and brows found above.
  setState(STATE_IDLE);
}

HamsterViewPsycho::~HamsterViewPsycho() = default;

HamsterPsycho* HamsterViewPsycho::hamsterPsycho() const { return dynamic_cast<HamsterPsycho*>(hamster_); }

bool HamsterViewPsycho::owned() const { return hamster_ && hamster_->isBoughtOrBonus(); }

// ---- Charging --------------------------------------------------------------------------------

void HamsterViewPsycho::startCharging() {
  if (button()->state == ChargableButton::STATE_ACTIVE) return;
  chargeTimer = 0;
  chargingOn = true;
  button()->setState(ChargableButton::STATE_CHARGING, 0);
}

void HamsterViewPsycho::stopChargeTimer() {
  chargeTimer = 0;
  chargingOn = false;
  button()->setState(ChargableButton::STATE_CHARGING, 0);
}

void HamsterViewPsycho::update(int elapsedMs) {
  if (!owned() || !chargingOn) return;
  chargeTimer += elapsedMs;
  const HamsterPsycho* psycho = hamsterPsycho();
  const int duration = psycho ? psycho->buttonChargeDuration() : 0;
  // Comparing first also guards the division below: with a duration of 0 this branch is taken at
  // once. Otherwise 5000 ms of 20000 sets the bar to 0.25.
  if (chargeTimer >= duration) {
    onButtonCharged();
  } else if (button()->state == ChargableButton::STATE_CHARGING) {
    button()->setState(ChargableButton::STATE_CHARGING, static_cast<double>(chargeTimer) / duration);
  }
}

void HamsterViewPsycho::onButtonCharged() {
  // Must precede the next lines: it puts the button back to charging at 0, which would undo the
  // active state if it came later.
  stopChargeTimer();
  setState(STATE_WORRIED);
  button()->setState(ChargableButton::STATE_ACTIVE);
  playSound(sounds_.charged);
  tower->showSparkles();
  onAction();
}

// ---- The press -------------------------------------------------------------------------------

void HamsterViewPsycho::onPress() {
  // allowed() is false without a level screen, so level can be used unchecked below.
  if (hitInProgress || !GadgetInput::allowed()) return;
  const auto* level = LevelScreenController::instance;
  const GameField* field = level->gameField();
  const HamsterPsycho* psycho = hamsterPsycho();
  const int shootRows = psycho ? psycho->shootRows() : 1;
  const bool waitsForShot = level->levelState() == tarnquill::toCode(LevelManager::STATE_WAITING_FOR_USER_ACTION);
  // A refused press leaves the button's charge as it was. The row count matters because onHitEnd
  // subtracts shootRows from it: 2 rows with shootRows 3 would give row -1, while 3 rows give row
  // 0.
  if (button()->state != ChargableButton::STATE_ACTIVE || !waitsForShot || !field || field->rows() < shootRows) {
    setState(STATE_NEGATIVE);
    return;
  }
  // The button stays active until onHitEnd, so this flag is what stops a second press during the
  // hit.
  hitInProgress = true;
  playAnimation(label(FRAME_HIT_START), label(FRAME_HIT_END), [this] { onHitEnd(); });
  playSound(sounds_.push);
}

void HamsterViewPsycho::onHitEnd() {
  button()->pressButton();
  const auto* level = LevelScreenController::instance;
  // Level and field are looked up again, since the hit animation took time and either may have
  // changed. With 10 rows and shootRows 3 the tower gets 7.
  const GameField* field = level ? level->gameField() : nullptr;
  const HamsterPsycho* psycho = hamsterPsycho();
  if (field && psycho) tower->destroyRow(field->rows() - psycho->shootRows());
  playSound(sounds_.ready);
  setState(STATE_IDLE);
}

// ---- States and looks ------------------------------------------------------------------------

void HamsterViewPsycho::setState(const std::string& newState) {
  state = newState;
  if (state == STATE_IDLE) {
    hitInProgress = false;
    // Starting the idle animation replaces a pending wait for the hit's end, so a reset during the
    // hit cancels onHitEnd.
    playIdle(1);
  } else if (state == STATE_WORRIED) {
    viewComponent->gotoAndPlay(FRAME_WORRIED);
  }
  updateBrows();
  startEyes();
}

void HamsterViewPsycho::playIdle(int n) {
  // The callback draws the next idle itself, so the loop runs until another playAnimation replaces
  // the wait: a draw below 0.8 gives "idle1", otherwise "idle2".
  playAnimation(label("idle" + std::to_string(n)), label(FRAME_IDLE_END),
                [this] { playIdle(platform::Random::looks().next() < 0.8 ? 1 : 2); });
}

void HamsterViewPsycho::updateBrows() {
  if (!eyebrows) return;
  const bool frown = state == STATE_NEGATIVE;
  eyebrows->setVisible(frown);
  if (eyebrowL) eyebrowL->setVisible(!frown);
  if (eyebrowR) eyebrowR->setVisible(!frown);
}

void HamsterViewPsycho::startEyes() {
  if (!eyes) return;
  if (!eyesFrames_) {
    eyesFrames_ = std::make_unique<FrameHelper>(eyes);
  } else {
    eyesFrames_->setViewComponent(eyes);
  }
  if (state == STATE_IDLE) {
    eyesFrames_->waitForFrame(label("blink_end"), [this] { startEyes(); });
    eyes->gotoAndPlay(platform::Random::looks().next() < 0.8 ? "blink" : "look");
  } else if (state == STATE_NEGATIVE) {
    // The refusal lasts until the eyes' clip shows frame 1; this callback, not the hamster's own
    // clip, brings idle back.
    eyesFrames_->waitForFrame(FrameHelper::Frame(1), [this] { setState(STATE_IDLE); });
    eyes->gotoAndPlay("negative");
    playSound(sounds_.negative);
  } else {
    eyesFrames_->destroy();
  }
}

void HamsterViewPsycho::onUpgradesUpdated() {
  housing->setHamsterBought(owned());
  housing->setUpgrade(branch1UpgradeLevel());
  // New upgrades discard the charge, ready or partial; update then counts nothing until the next
  // startCharging.
  stopChargeTimer();
  tower->setUpgrade(branch2UpgradeLevel());
  towerUpgrades->setUpgrade(branch2UpgradeLevel());
}

void HamsterViewPsycho::reset() {
  tower->reset();
  stopChargeTimer();
  setState(STATE_IDLE);
}

void HamsterViewPsycho::showHamster() {
  if (area) area->setMouseEnabled(true);
  HamsterView::showHamster();
}

void HamsterViewPsycho::hideHamster() {
  HamsterView::hideHamster();
  if (area) area->setMouseEnabled(false);
}

}  // namespace pelloria
