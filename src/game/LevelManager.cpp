// The level controller: set-up, the opening, the frame step, the finish, win and loss.
#include "game/LevelManager.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "system/AudioManager.h"
#include "system/PlatformHooks.h"
#include "system/SystemProperties.h"
#include "data/JsonFields.h"
#include "data/achievements/AchievementsManager.h"
#include "data/boosters/Booster.h"
#include "data/level/LevelProgress.h"
#include "data/level/LevelsData.h"
#include "data/restrictions/Restriction.h"
#include "data/tasks/TaskType.h"
#include "data/tutorial/TutorialManager.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/balls/BallViewCreator.h"
#include "data/boosters/BoosterType.h"
#include "game/balls/BallBonusTypes.h"
#include "game/balls/DesaturatableClip.h"
#include "game/balls/BallColors.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/other/DesaturatorBall.h"
#include "game/balls/other/SpikeBall.h"
#include "game/balls/shoot/Bomb.h"
#include "game/balls/shoot/ColorBomb.h"
#include "game/balls/shoot/RainbowBall.h"
#include "game/balls/special/Ball8.h"
#include "game/balls/special/Ball8View.h"
#include "game/balls/special/CaltrapBall.h"
#include "game/balls/special/FixedBall.h"
#include "game/balls/special/MetalBall.h"
#include "game/balls/special/PoisonBall.h"
#include "game/balls/special/SnowBall.h"
#include "game/balls/special/SpecialBall.h"
#include "game/balls/special/StoneBall.h"
#include "game/gamefield/BallItemSpawner.h"
#include "game/gamefield/GameField.h"
#include "platform/time/Random.h"
#include "game/balls/BallColorsValue.h"
#include "game/movers/LinearMover.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/sound/Sound.h"
#include "platform/time/Clock.h"
#include "tarnquill/events/CallbackEventDispatcher.h"
#include "utils/viewmanagers/AbstractViewManager.h"
#include "game/movers/MoversManager.h"

namespace pelloria {
namespace {

// Runs one level from set-up to win or loss, over a screen it borrows and a field view it shares
// with that screen. During play a frame moves the hamster corners, the movers and the field, then
// takes one step chosen by checkState_: judge the landed shot, drop what hangs loose, or test the
// finish rules. The separate state value gates presses and holds back a release until the cannon
// is ready. Endings go through stopGame and may wait for balls still falling. Each set-up raises
// attempt_, and callbacks bound to an older attempt do nothing.
constexpr const char* EVENT_HIDDEN_POST_LOGIC = "EVENT_HIDDEN_POST_LOGIC";

// A reason of a loss that is not the level's own limit.
std::shared_ptr<Restriction> reason(RestrictionType::Kind type) { return std::make_shared<Restriction>(type); }

}  // namespace

// Builds the field view and hands it to the screen before init() makes the hamster corners. The
// shot speed scales with the height of the field, so a shot takes the same time to cross it at any
// size. The hooks set at the end are static slots holding a raw pointer to this object, which is
// why the destructor empties them.
LevelManager::LevelManager(Screen& screen, Screens* screens, Analytics* analytics)
    : scoresManager(screen.scoresBar()), screen_(screen), screens_(screens), analytics_(analytics) {
  gameFieldView = std::make_shared<GameFieldView>(cellDiameter);
  gameFieldView->setController(this);
  gameFieldView->setScreen(&screen_);
  screen_.setGameFieldView(gameFieldView);
  scoresManager.onComboChanged = [this](int value) { onComboChanged(value); };
  shootSpeed_ = shootSpeedThroughField * screen_.gameFieldBounds().height;
  init();
  PlatformHooks::levelManagerDeactivate = [this] { onDeactivate(); };
  PlatformHooks::levelManagerBlindModeToggle = [this] { onBlindModeToggle(); };
  DesaturatableClip::levelDesaturated = [this] { return desaturationEnabled; };
}

// Cuts the ties that could call back into a dead object: movers, delayed calls, the view's
// controller pointer and the static hooks. The field view is shared with the screen and may
// outlive the manager, so its controller has to be nulled here.
LevelManager::~LevelManager() {
  MoversManager::destroyAllMovers();
  platform::Tweener::killDelayedCallsOf(this);
  if (gameFieldView) gameFieldView->setController(nullptr);
  PlatformHooks::levelManagerDeactivate = nullptr;
  PlatformHooks::levelManagerBlindModeToggle = nullptr;
  DesaturatableClip::levelDesaturated = nullptr;
}

// Called from the constructor only. The life token ties the button's listener to this manager, and
// a screen without a pause button is accepted.
void LevelManager::init() {
  if (platform::EventDispatcher* button = screen_.pauseButton()) {
    button->addEventListener(
        platform::Event::CLICK, platform::ListenerId{this, "LevelManager::onPauseClick"},
        [this](platform::Event&) { onPauseClick(); }, lifeToken());
  }
  createHamsterViews();
}

void LevelManager::createHamsterViews() { screen_.createHamsterViews(*this); }

// The application stage is held weakly, so the result may be null and callers test it before use.
std::shared_ptr<platform::Stage> LevelManager::stage() const { return AbstractViewManager::applicationStage.lock(); }

User* LevelManager::user() const { return ProfileManager::currentUser; }

void LevelManager::initHamsterProgress() {
  // The corners are numbered 0 to 3, and the rest of the class addresses them by these numbers.
  for (int i = 0; i < 4; ++i) screen_.hamsterView(i).updateHamsterProgress();
}

// ---- Building a level ----------------------------------------------------------------------

void LevelManager::initNewLevel(LevelProgress& level) {
  // Raised before anything else, so callbacks bound by forThisAttempt during the previous run are
  // already dead when the clean-up below stirs them. A restart of the same level counts as a new
  // attempt too.
  ++attempt_;
  state = STATE_NOT_STARTED;
  tutorialShown_ = false;
  currentLevelProgress = &level;
  level.reset();
  screen_.setExperiment(level.experiment());
  // A negative level number means the level is already in memory, so the loaded data is used and
  // nothing is looked up by number.
  std::shared_ptr<nlohmann::json> file = level.levelNumber() >= 0
                                             ? LevelsData::loadLevel(level.experiment(), level.levelNumber())
                                             : LevelsData::loadedLevel();

  currentTask_ = &level.task();
  currentRestriction_ = &level.restriction();
  // The limit is reset before the gifts are added; the other order would put the gifts at the
  // mercy of the reset.
  currentRestriction_->reset();
  // Friends' gifts for this level: once per entry, whatever its count.
  for (const auto& entry : level.levelBoosters()) {
    const BoosterType* kind = entry && entry->object() ? entry->object()->boosterType() : nullptr;
    if (!kind) continue;
    if (currentRestriction_->type() == RestrictionType::TYPE_BALLS) {
      currentRestriction_->addLimit(kind->giftsAmount());
    } else if (currentRestriction_->type() == RestrictionType::TYPE_TIME) {
      // Time limits are kept in milliseconds while gifts are given in seconds: a gift of 5 adds
      // 5000.
      currentRestriction_->addLimit(kind->giftsAmount() * 1000);
    }
  }

  initUpgradeLevels(level);
  // Must come before the level file is decoded. reset() hides the light-out and resets the cannon,
  // so running it later would undo the light-out and the queue settings that decodeLevelConfig
  // applies.
  reset();
  // The rows point into the JSON document, which the local file pointer keeps alive while the
  // field is built from them.
  const nlohmann::json* rows = decodeLevelConfig(file.get());
  gameField = std::make_shared<GameField>(rows, level);
  gameFieldView->setGameFieldData(gameField);
  gameFieldView->setVisible(true);
  // Set after reset(), which puts the count back to zero, so that keys the level record already
  // holds are counted from the start.
  keysGot = level.keysAmount();
  screen_.updateLevelData();
}

void LevelManager::initUpgradeLevels(const LevelProgress& level) {
  // Psycho, Runner, Dizeviruvizo, Vozuv.
  for (int index : {2, 1, 3, 0}) screen_.hamsterView(index).updateUpgrades(level.bonusHamsterId() == index);
  // Corner 0 is left out: it gets its upgrades above, but its action event has no listener here.
  // The index is captured because one handler serves the three corners.
  for (int index : {2, 1, 3}) {
    screen_.hamsterView(index).dispatcher().addEventListener(
        HamsterCorner::EVENT_ACTION, tarnquill::ListenerId{this, "LevelManager::onHamsterAction"},
        [this, index](const tarnquill::EventArgs&) { onHamsterAction(index); }, lifeToken());
  }
}

// Applies the level's settings to the view, the screen and the queue, and returns the rows of the
// field. The result points inside config, so it is valid only as long as config lives. Null comes
// back when config is no object or has no gameField array.
const nlohmann::json* LevelManager::decodeLevelConfig(const nlohmann::json* config) {
  if (!config || !config->is_object()) return nullptr;
  const auto speed = config->find("scrollSpeed");
  // A scroll speed that is absent or not a number counts as 0.
  fieldMovingSpeed_ = speed != config->end() && speed->is_number() ? speed->get<double>() : 0.0;
  gameFieldView->setMoveDownSpeed(fieldMovingSpeed_);
  if (currentLevelProgress) screen_.setTargetScores(currentLevelProgress->targetScores());
  const auto lightOut = config->find("lightOut");
  // Only a JSON true turns the light-out on; a number or a string is ignored.
  if (lightOut != config->end() && lightOut->is_boolean() && lightOut->get<bool>()) screen_.showLightOut();

  Queue& queue = cannon().ballsQueue();
  const auto chance = config->find("rainbowChance");
  queue.setRainbowChance(chance != config->end() ? JsonFields::asInt(*chance).value_or(0) : 0);
  // Emptied first, so the prepared balls of the previous level cannot run ahead of this level's
  // own.
  queue.clearFirstBalls();
  const auto firstBalls = config->find("firstBalls");
  if (firstBalls != config->end() && firstBalls->is_array()) {
    for (const auto& record : *firstBalls) queue.addFirstBall(GameField::createBallByData(record));
  }
  const auto field = config->find("gameField");
  if (field == config->end() || !field->is_array()) return nullptr;
  return &*field;
}

// Brings the manager, the screen, the corners and the cannon back to the state before a level.
// initNewLevel calls it with the new attempt number already set. It leaves the field view hidden,
// and initNewLevel shows it again once the new field is in place.
void LevelManager::reset() {
  AchievementsManager::clearStatistics();
  aboutToLooseCounter_ = 0;
  isPoisonActivated_ = false;
  didUserAction_ = false;
  // An empty optional means that no start boosters were handed over, which differs from an empty
  // list of them.
  startBoosters_.reset();
  shotsCombo5_ = 0;
  shotsFired_ = 0;
  keysGot = 0;
  fliesCollected_ = 0;
  activeBall8_.clear();
  // Goes through the full method and not just the flag, because the pending end timer has to be
  // killed and the view and the queue recoloured.
  deactivateDesaturation();
  gameFieldView->setVisible(false);
  keysGotPositions_.clear();
  MoversManager::destroyAllMovers();
  activeSpikes_.clear();
  // A wait left from the last ending would otherwise run its win or loss method in the new level.
  stopWaitingForFallingBalls();
  // The flag tells whether the win sequence still listens to the cannon; left in place, the
  // listener would stay on after the level it belongs to.
  if (cannonReadyListening_) {
    cannon().dispatcher().removeEventListener(Shooter::EVENT_READY,
                                              tarnquill::ListenerId{this, "LevelManager::onCannonReadyForBallOut"});
    cannonReadyListening_ = false;
  }
  lossCounted_ = false;
  needSpeedUp_ = false;
  looseRestriction_.reset();
  checkBall_.reset();
  screen_.reset();
  screen_.hideLazer();
  screen_.hideLightOut();
  removeShotBall();
  screen_.hamsterView(0).reset();
  cannon().reset();
  screen_.hamsterView(2).reset();
  screen_.hamsterView(1).reset();
  screen_.hamsterView(3).reset();
  scoresManager.reset();
  checkState_ = CHECKSTATE_NONE;
  initSounds();
  // Play has not started at this point on a restart, since stopGame cleared isGamePlaying, so this
  // lifts the pause without showing the aim.
  unpauseGame();
}

// Each common event gets three variants, from which one is picked at random when it is played. The
// bomb shot has a single sound.
void LevelManager::initSounds() {
  sounds_.shot = {platform::Sound::create("sfx_ballShot1"), platform::Sound::create("sfx_ballShot2"),
                  platform::Sound::create("sfx_ballShot3")};
  sounds_.collision = {platform::Sound::create("sfx_ballAim1"), platform::Sound::create("sfx_ballAim2"),
                       platform::Sound::create("sfx_ballAim3")};
  sounds_.popped = {platform::Sound::create("sfx_ballPopped1"), platform::Sound::create("sfx_ballPopped2"),
                    platform::Sound::create("sfx_ballPopped3")};
  sounds_.bombShot = platform::Sound::create("sfx_bombShot");
}

// Called from stopGame, so a hamster unlocked as a bonus stays unlocked no longer than the play it
// was given for.
void LevelManager::clearHamsterBonuses() {
  if (User* player = user()) {
    for (const auto& hamster : player->hamsters()) {
      if (hamster) hamster->bonusUnlock = false;
    }
  }
}

namespace {
// Without an audio manager the request is dropped silently, so the game rules may call it freely.
void playOneOf(const std::vector<std::shared_ptr<platform::Sound>>& sounds) {
  if (AudioManager::instance) AudioManager::instance->playRandomSound(sounds);
}
void playSound(const std::shared_ptr<platform::Sound>& sound) {
  if (AudioManager::instance && sound) AudioManager::instance->playSfx(sound);
}
}  // namespace

void LevelManager::playBallPoppedSound() { playOneOf(sounds_.popped); }
void LevelManager::playShotSound() { playOneOf(sounds_.shot); }
void LevelManager::playBallCollisionSound() { playOneOf(sounds_.collision); }

// Sets the level up again and then places the field, in this order because the set-up installs a
// new field in the view.
void LevelManager::prepareNewGame() {
  screen_.hideLazer();
  restartLevel();
  // Back where a newly built field hangs, under the plank.
  gameFieldView->setFieldY(GameFieldView::PLANK_SHIFT);
}

// Stops the old run first: that removes its input listeners and destroys its flying spikes before
// the new attempt begins. Without a current level it only stops.
void LevelManager::restartLevel() {
  stopGame();
  if (currentLevelProgress) initNewLevel(*currentLevelProgress);
}

// ---- The brief and the opening ---------------------------------------------------------------

void LevelManager::showBriefScreen(LevelProgress* level) {
  // A null level keeps the current one, so the brief can be shown again without naming the level.
  // With no level at all nothing happens.
  if (level) currentLevelProgress = level;
  if (!currentLevelProgress) return;
  screen_.deactivatePauseButton();
  doStartLevelLogic();
}

// Shows a brief tutorial if one is due, otherwise the start screen. After a tutorial closes,
// onTutorialHidden calls this again, so several tutorials can follow one another, and the start
// screen comes when no further one is found. It needs currentLevelProgress to be set.
void LevelManager::doStartLevelLogic() {
  Tutorial* tutorial =
      TutorialManager::instance ? TutorialManager::instance->findBriefTutorial(*currentLevelProgress) : nullptr;
  // A tutorial that is already active is not opened a second time; the flow goes on to the start
  // screen instead.
  if (tutorial && !tutorial->active() && screens_) {
    if (auto* popup = screens_->showTutorialPopup(*tutorial)) {
      tutorialPopup_ = popup;
      popup->addEventListener(EVENT_HIDDEN_POST_LOGIC, tarnquill::ListenerId{this, "LevelManager::onTutorialHidden"},
                              forThisAttemptArgs([this] { onTutorialHidden(); }), lifeToken());
      tutorialShown_ = true;
      return;
    }
  }
  screen_.showStartScreen(*currentLevelProgress);
}

// The listener and the pointer go first, so that the popup opened by the next choice starts with a
// fresh registration.
void LevelManager::onTutorialHidden() {
  if (tutorialPopup_) {
    tutorialPopup_->removeEventListener(EVENT_HIDDEN_POST_LOGIC,
                                        tarnquill::ListenerId{this, "LevelManager::onTutorialHidden"});
    tutorialPopup_ = nullptr;
  }
  // Cleared before the next choice, so a further tutorial keeps the flag up.
  tutorialShown_ = false;
  doStartLevelLogic();
}

// First-bomb boosters wait until here, while the other start boosters are applied as soon as
// useStartBoosters receives them.
void LevelManager::startNewGame() {
  useStartBombBoosters();
  showWholeGameField();
}

void LevelManager::showWholeGameField() {
  // The state is set before the scroll begins, because startingGame, which runs at its end, gives
  // up in any other state.
  state = STATE_SHOWING_WHOLE_FIELD;
  gameFieldView->scrollToRowBySpeed(-GameFieldView::MIN_VISIBLE_ROWS, SHOW_FIELD_SPEED_PER_ROW,
                                    forThisAttempt([this] { startingGame(); }));
}

// The second step of the opening. If the level was paused during the scroll, the starting
// animation is skipped and the flow moves straight on.
void LevelManager::startingGame() {
  if (state != STATE_SHOWING_WHOLE_FIELD) return;
  if (!isPause) {
    screen_.showStartingAnimation(forThisAttempt([this] { checkForCustomTutorialActivate(); }));
  } else {
    checkForCustomTutorialActivate();
  }
}

// The last step of the opening, which starts the game and then looks for a tutorial of this level.
// Called during play it starts nothing again and only looks for the tutorial; in any other state
// it returns.
void LevelManager::checkForCustomTutorialActivate() {
  if (state != STATE_SHOWING_WHOLE_FIELD && !isGamePlaying) return;
  // Play begins before the tutorial opens, so the listeners, the queue and the chargers are in
  // place when it closes.
  if (!isGamePlaying) startGame();
  TutorialStartLevelCustom* tutorial =
      TutorialManager::instance && currentLevelProgress
          ? TutorialManager::instance->findStartLevelCustomTutorial(*currentLevelProgress)
          : nullptr;
  if (!tutorial || tutorial->active() || !screens_) return;
  if (auto* view = screens_->showCustomTutorialPopup(*tutorial)) {
    customTutorialView_ = view;
    view->addEventListener(EVENT_HIDDEN_POST_LOGIC, tarnquill::ListenerId{this, "LevelManager::onCustomTutorialHidden"},
                           forThisAttemptArgs([this] { onCustomTutorialHidden(); }), lifeToken());
    tutorialShown_ = true;
  }
}

// Counterpart of the popup branch above: it lets go of the view and lifts the pause, so play goes
// on from the state startGame left.
void LevelManager::onCustomTutorialHidden() {
  if (customTutorialView_) {
    customTutorialView_->removeEventListener(EVENT_HIDDEN_POST_LOGIC,
                                             tarnquill::ListenerId{this, "LevelManager::onCustomTutorialHidden"});
    customTutorialView_ = nullptr;
  }
  unpauseGame();
  tutorialShown_ = false;
}

// Turns a prepared level into a running one: it hooks up input and frames, loads the cannon and
// starts the chargers. isGamePlaying is raised near the end, and until then update() takes its
// idle branch and showAim does nothing. stopGame is the counterpart that takes the mouse listeners
// off.
void LevelManager::startGame() {
  if (auto clip = screen_.screenClip()) {
    clip->addEventListener(
        platform::Event::ENTER_FRAME, platform::ListenerId{this, "LevelManager::onEnterFrame"},
        [this](platform::Event&) { onEnterFrame(); }, lifeToken());
    // The last argument asks for the capture phase, so the press is seen before the screen's
    // children get it. stopGame must pass the same flag to remove this listener.
    clip->addEventListener(
        platform::Event::MOUSE_DOWN, platform::ListenerId{this, "LevelManager::onMouseDown"},
        [this](platform::Event& e) { onMouseDown(e); }, lifeToken(), true);
    // A press on the screen's own art (a shape or a picture straight in its clip) makes the
    // clip itself the target, which its capture listener does not hear.
    clip->addEventListener(
        platform::Event::MOUSE_DOWN, platform::ListenerId{this, "LevelManager::onMouseDownAtScreen"},
        [this](platform::Event& e) {
          if (e.eventPhase() == platform::EventPhase::AtTarget) onMouseDown(e);
        },
        lifeToken());
    frameListening_ = true;
  }
  prevTime_ = platform::Clock::millis();
  screen_.showLazer();
  state = STATE_WAITING_FOR_USER_ACTION;
  cannon().shiftBallsQueue(true);
  // Taken again after the queue shift, so the first frame does not charge the time of this set-up
  // to the level's clock.
  prevTime_ = platform::Clock::millis();
  screen_.hamsterView(1).startCharging();
  screen_.hamsterView(0).startCharging();
  screen_.hamsterView(2).startCharging();
  screen_.hamsterView(3).startChargeTimer();
  gameFieldView->startItemSpawners();
  screen_.activatePauseButton();
  isGamePlaying = true;
  startStageListeners();
}

// Arms the pause on loss of focus. Platform id 1 is left out and gets no stage listener.
void LevelManager::startStageListeners() {
  if (SystemProperties::platformId == 1) return;
  if (auto theStage = stage()) {
    theStage->addEventListener(
        platform::Event::DEACTIVATE, platform::ListenerId{this, "LevelManager::onStageDeactivated"},
        [this](platform::Event&) { onStageDeactivated(); }, lifeToken());
  }
}

// Removes both listeners, because either one may be armed, depending on whether the stage has the
// focus just now.
void LevelManager::stopStageListeners() {
  if (auto theStage = stage()) {
    theStage->removeEventListener(platform::Event::DEACTIVATE,
                                  platform::ListenerId{this, "LevelManager::onStageDeactivated"});
    theStage->removeEventListener(platform::Event::ACTIVATE,
                                  platform::ListenerId{this, "LevelManager::onStageActivated"});
  }
}

// Pauses, then swaps the deactivate listener for an activate one, so repeated deactivations do not
// ask for the pause screen again until the stage has been active in between.
void LevelManager::onStageDeactivated() {
  onDeactivate();
  if (auto theStage = stage()) {
    theStage->removeEventListener(platform::Event::DEACTIVATE,
                                  platform::ListenerId{this, "LevelManager::onStageDeactivated"});
    theStage->addEventListener(
        platform::Event::ACTIVATE, platform::ListenerId{this, "LevelManager::onStageActivated"},
        [this](platform::Event&) { onStageActivated(); }, lifeToken());
  }
}

// Coming back only arms the deactivate listener again. The level stays paused until the player
// resumes it.
void LevelManager::onStageActivated() {
  if (auto theStage = stage()) {
    theStage->removeEventListener(platform::Event::ACTIVATE,
                                  platform::ListenerId{this, "LevelManager::onStageActivated"});
  }
  startStageListeners();
}

void LevelManager::onPauseClick() { showPauseScreen(); }

// ---- Attempt-bound calls ---------------------------------------------------------------------

void LevelManager::delayed(double seconds, const char* key, std::function<void()> fn, bool replace) {
  // The key together with this object names the call. With replace, a pending call of that name is
  // dropped and only the newest runs; without it, calls under one name pile up, as the bursts of
  // several balls need.
  const platform::ListenerId id{this, key};
  if (replace) platform::Tweener::killDelayedCallsTo(id);
  platform::Tweener::delayedCall(seconds, id, forThisAttempt(std::move(fn)), lifeToken());
}

// Wraps a callback so that it runs only in the attempt that made it. One wrapped in attempt 3
// finds attempt_ at 4 after a restart and does nothing. The life token is tested first, because
// reading attempt_ of a destroyed manager would be invalid.
std::function<void()> LevelManager::forThisAttempt(std::function<void()> fn) {
  return [this, attempt = attempt_, alive = lifeToken(), fn = std::move(fn)] {
    if (alive.expired() || attempt != attempt_) return;
    fn();
  };
}

// The same guard for event listeners; the event's arguments are dropped.
std::function<void(const tarnquill::EventArgs&)> LevelManager::forThisAttemptArgs(std::function<void()> fn) {
  auto bound = forThisAttempt(std::move(fn));
  return [bound](const tarnquill::EventArgs&) { bound(); };
}

// ---- The frame -------------------------------------------------------------------------------

void LevelManager::onEnterFrame() {
  // The delta is in milliseconds. prevTime_ moves on even while the level is paused and update()
  // returns at once, so the length of a pause never reaches the level's clock as one big step.
  const int64_t now = platform::Clock::millis();
  const int delta = static_cast<int>(now - prevTime_);
  prevTime_ = now;
  update(delta);
}

// One step of the level. In play the corners, movers and field go first, then one check state is
// handled, then the limit. Example: a shot lands in frame 1 and is judged there, loose balls drop
// in frame 2, and the finish rules run in frame 3.
void LevelManager::update(int timeDelta) {
  if (isPause) return;
  if (isGamePlaying) {
    screen_.hamsterView(0).update(timeDelta);
    screen_.hamsterView(1).update(timeDelta);
    screen_.hamsterView(2).update(timeDelta);
    screen_.hamsterView(3).update(timeDelta);
    // A landing reported during these updates sets checkState_, so the switch below handles it in
    // the same frame.
    MoversManager::update(timeDelta);
    gameFieldView->update(timeDelta);
    switch (checkState_) {
      case CHECKSTATE_NONE:
        checkForFinishGame();
        break;
      case CHECKSTATE_COLLISION_WITH_BALL:
        // Poison counters fall once for each shot that lands. A ball that is lost goes straight to
        // the disconnect state and so costs them nothing.
        if (gameField) gameField->decreasePoisonsCounters();
        checkForCollideBall(checkBall_);
        break;
      case CHECKSTATE_DISCONNECT_BALLS:
        stepDisconnect();
        break;
      case CHECKSTATE_BALL8_LOGIC:  // the rolling 8-balls end it themselves
        break;
    }
    // A rule above that stopped or paused the level leaves the clock where it is.
    if (isGamePlaying && !isPause && currentRestriction_) {
      // The pause test above matters for time levels: checkForFinishGame may just have called
      // onTimeFail, and without the test a reached limit would call it a second time in this
      // frame.
      currentRestriction_->update(timeDelta);
      if (currentRestriction_->type() == RestrictionType::TYPE_TIME && currentRestriction_->isLimitReached()) {
        onTimeFail();
      }
    }
  } else {
    // The level is over, but balls may still be moving: only the view is carried on here, until
    // its last mover is gone and the frame listener can go.
    gameFieldView->updateVisibleBalls();
    gameFieldView->updateMovers(timeDelta);
    checkForRemoveEnterFrame();
  }
  screen_.update(timeDelta);
  screen_.updateFPS(timeDelta);
}

// Called each idle frame and from stopGame. It keeps the frame listener while the view has movers,
// since their animation depends on it.
void LevelManager::checkForRemoveEnterFrame() {
  if (gameFieldView->hasMovers()) return;
  if (auto clip = screen_.screenClip()) {
    clip->removeEventListener(platform::Event::ENTER_FRAME, platform::ListenerId{this, "LevelManager::onEnterFrame"});
  }
  frameListening_ = false;
}

// ---- Pause -----------------------------------------------------------------------------------

void LevelManager::pauseGame() {
  // Hides the aim and freezes update() through isPause. The frame listener stays on, so resuming
  // needs no new registration.
  screen_.hideAim();
  isPause = true;
  screen_.showPauseState(true);
}

void LevelManager::unpauseGame() {
  // Without touch the aim follows the pointer, so it has to come back on resuming, though only
  // when a shot is possible. On touch devices it appears with the next press.
  if (!SystemProperties::touchable && isGamePlaying && cannon().isReady()) {
    isPause = false;
    showAim();
  }
  isPause = false;
  // Whichever way the level resumes (the popup's Play or close, the back key), the button shows
  // the pause sign again.
  screen_.showPauseState(false);
}

bool LevelManager::showPauseScreen() {
  // Refuses off stage or under another in-game screen, and then leaves the pause state as it was.
  // True means that the game is now paused.
  if (!screen_.isOnStage() || screen_.isAnyInGameScreenShown()) return false;
  pauseGame();
  if (screens_) screens_->showPauseScreen();
  return true;
}

// A level that is paused already gets no second pause screen.
void LevelManager::onDeactivate() {
  if (!isPause) showPauseScreen();
}

// ---- The finish rules ------------------------------------------------------------------------

bool LevelManager::isTaskComplete() {
  // Without a task view the task is neither complete nor incomplete, so a caller may not take one
  // answer as the opposite of the other.
  TaskView* view = screen_.taskView();
  return view && view->isComplete();
}

bool LevelManager::isTaskIncomplete() {
  TaskView* view = screen_.taskView();
  return view && view->isIncomplete();
}

std::shared_ptr<Restriction> LevelManager::levelRestriction() const {
  // The level's own limit, held by its progress record for the whole run.
  return std::shared_ptr<Restriction>(std::shared_ptr<Restriction>{}, currentRestriction_);
}

void LevelManager::checkForFinishGame() {
  // The rules stand in order of rank. The laser comes before a finished task, and a finished task
  // before a used-up limit, so completing the task with the last ball is a win.
  if (screen_.isLazerCollision()) {
    onAboutToLoose(reason(RestrictionType::TYPE_LASER));
    return;
  }
  if (isTaskComplete()) {
    onWin();
    return;
  }
  if (isTaskIncomplete()) {
    // The laser type serves as the answer for no limit at all; it matches neither of the ball and
    // time tests below.
    const RestrictionType::Kind limit = currentRestriction_ ? currentRestriction_->type() : RestrictionType::TYPE_LASER;
    if (currentTask_ && currentTask_->type() == TaskType::TYPE_COLLECT_SCORES &&
        (limit == RestrictionType::TYPE_BALLS || limit == RestrictionType::TYPE_TIME)) {
      // A score task may still be met by what is left over, so the unused balls or time are played
      // out first. finishWinSequence then judges the task again and chooses between win and loss.
      stopGame();
      onWinFallingFinished();
    } else {
      looseRestriction_ = reason(RestrictionType::LOOSE_GOAL);
      onLoose();
    }
    return;
  }
  checkForRestriction();
}

// Returns true when a used-up limit has started the loss offer or the time-out. A level without a
// limit, or with some of it left, returns false.
bool LevelManager::checkForRestriction() {
  if (!currentRestriction_ || !currentRestriction_->isLimitReached()) return false;
  if (currentRestriction_->type() == RestrictionType::TYPE_BALLS) {
    // The last ball is still in flight or being judged when the count runs out. The offer waits
    // until the level is ready for input again, so that this shot can still win.
    if (state != STATE_WAITING_FOR_USER_ACTION && state != STATE_GAME_FINISHED) return false;
    onAboutToLoose(levelRestriction());
    return true;
  }
  if (currentRestriction_->type() == RestrictionType::TYPE_TIME) {
    onTimeFail();
    return true;
  }
  return false;
}

void LevelManager::onTimeFail() {
  // Pausing first stops update(), so the reached limit is not reported again in each frame while
  // the warning animation plays.
  pauseGame();
  auto then = forThisAttempt([this] { doTimeFailLogic(); });
  if (LimitView* view = screen_.restrictionView()) {
    view->waitForDangerAnimationFinish(then);
  } else {
    then();
  }
}

void LevelManager::doTimeFailLogic() { onAboutToLoose(levelRestriction()); }

void LevelManager::onAboutToLoose(const std::shared_ptr<Restriction>& restriction) {
  // Kept for the lost screen, which names this reason if the player turns the offer down.
  looseRestriction_ = restriction;
  ++aboutToLooseCounter_;
  pauseGame();
  // The screen is told how often the offer has come up in this level, capped at 3: the fifth offer
  // is still passed as 3.
  screen_.showAboutToLooseScreen(restriction, std::min(3, aboutToLooseCounter_));
}

void LevelManager::onPoisonLoose() {
  // Balls already falling come first: the method registers itself to be called again when they are
  // done, and makes the offer only then.
  if (screen_.fallingBallsAmount() > 0) {
    waitForFallingBalls(&LevelManager::onPoisonLooseFallingFinished);
    return;
  }
  looseRestriction_ = reason(RestrictionType::LOOSE_POISON);
  onAboutToLoose(looseRestriction_);
  isPoisonActivated_ = false;
}

void LevelManager::onPoisonLooseFallingFinished() {
  // A level that ended meanwhile makes no offer.
  if (!isGamePlaying) return;
  onPoisonLoose();
}

void LevelManager::explodeActivePoisons() {
  if (!gameField) return;
  // The list shrinks as poisons explode, so the index moves on only past a ball that stays. With
  // counters 0, 2 and 0, the first goes, the second slides to index 0 and is passed, and the third
  // is then found at index 1.
  size_t i = 0;
  while (i < gameField->poisonBalls().size()) {
    const auto poison = gameField->poisonBalls()[i];
    if (poison->counterLeft() <= 0) {
      gameFieldView->explodeBall(poison);
      // The model lets the ball go; a ball it still holds is skipped so the walk ends.
      if (i < gameField->poisonBalls().size() && gameField->poisonBalls()[i] == poison) ++i;
    } else {
      ++i;
    }
  }
}

void LevelManager::waitForFallingBalls(void (LevelManager::*method)()) {
  // There is a single waiter, so a later call replaces the method of an earlier one.
  fallingWaiter_ = method;
  screen_.dispatcher().addEventListener(
      Screen::EVENT_FALLING_BALLS_FINISHED, tarnquill::ListenerId{this, "LevelManager::onFallingBallsFinished"},
      [this](const tarnquill::EventArgs&) {
        // Copied before the wait is cleared, and cleared before the call, because the method may
        // itself start a new wait, which a later clean-up would wipe out.
        auto method = fallingWaiter_;
        stopWaitingForFallingBalls();
        if (method) (this->*method)();
      },
      lifeToken());
}

void LevelManager::stopWaitingForFallingBalls() {
  fallingWaiter_ = nullptr;
  screen_.dispatcher().removeEventListener(Screen::EVENT_FALLING_BALLS_FINISHED,
                                           tarnquill::ListenerId{this, "LevelManager::onFallingBallsFinished"});
}

// ---- Win -------------------------------------------------------------------------------------

void LevelManager::onWin() {
  // Stops the input and the clock, then empties the field for show: special balls that cannot fall
  // are destroyed in place and the others drop. The result waits until no ball is falling.
  stopGame();
  MoversManager::destroyAllMovers();
  // A copy, since destroying and dropping balls can change the view's own list during the walk.
  const GameFieldView::BallViews shown = gameFieldView->ballViews();
  for (const auto& entry : shown) {
    if (!entry.ball || entry.ball->destroyed()) continue;
    const auto* special = dynamic_cast<const SpecialBall*>(entry.ball.get());
    if (special && !special->fallable) {
      gameFieldView->showDestroyBall(entry.view, true);
    } else {
      gameFieldView->showFallingBall(entry.ball);
    }
  }
  if (TaskView* view = screen_.taskView()) view->showWinEffect();
  if (screen_.fallingBallsAmount() > 0) {
    waitForFallingBalls(&LevelManager::onWinFallingFinished);
  } else {
    onWinFallingFinished();
  }
}

void LevelManager::onWinFallingFinished() {
  // Reached from the end of the fall or directly, so a wait that is still registered is dropped
  // here.
  stopWaitingForFallingBalls();
  state = STATE_GAME_FINISHED;
  const RestrictionType::Kind limit = currentRestriction_ ? currentRestriction_->type() : RestrictionType::TYPE_LASER;
  // Unused balls are shot out one by one and unused time is counted out by its own animation. With
  // nothing to show, the result follows after 2 seconds.
  if (limit == RestrictionType::TYPE_BALLS && currentRestriction_->amountLeft() > 0) {
    startShowRestBalls();
  } else if (limit == RestrictionType::TYPE_TIME) {
    startShowRestTime();
  } else {
    finishWinSequence(2);
  }
}

// The flag records that the listener is on, so reset() and finishWinSequence know whether to take
// it off.
void LevelManager::listenCannonReady() {
  cannon().dispatcher().addEventListener(Shooter::EVENT_READY,
                                         tarnquill::ListenerId{this, "LevelManager::onCannonReadyForBallOut"},
                                         forThisAttemptArgs([this] { onCannonReadyForBallOut(); }), lifeToken());
  cannonReadyListening_ = true;
}

// Starts the chain of leftover balls. A loaded cannon sends its ball at once; otherwise the chain
// begins with the ready event.
void LevelManager::startShowRestBalls() {
  if (LimitView* view = screen_.restrictionView()) view->playWinAnimation();
  screen_.hideBallOuts();
  Shooter& shooter = cannon();
  if (shooter.isReady() && shooter.ballsQueue().hasFirstBall()) {
    showNextWinBall();
    return;
  }
  // Listening starts before the shift, so a ready event raised by the shift itself is not missed.
  // A shift that is already running is left to finish.
  listenCannonReady();
  if (!shooter.isBallsShifting()) shooter.shiftBallsQueue(false);
}

void LevelManager::onCannonReadyForBallOut() { showNextWinBall(); }

void LevelManager::showNextWinBall() {
  Restriction* limit = currentRestriction_;
  // The ready listener may fire once more after the last ball, and this test ends the chain there.
  if (!limit || limit->amountLeft() <= 0) return;
  BallViewPtr ball = cannon().ballsQueue().removeFirstBall();
  // An empty queue cannot supply the rest of the limit, so the sequence finishes early and does
  // not wait for a ball that never comes.
  if (!ball) {
    finishWinSequence(2);
    return;
  }
  // Each ball shown counts as used, just as a real shot does; amountLeft() decides below whether
  // another follows.
  limit->setCurrentAmount(limit->currentAmount() + 1);
  LimitView* view = screen_.restrictionView();
  if (view) view->updateView();
  // The callback needs the view as its argument, which forThisAttempt cannot pass on, so the
  // attempt number is compared by hand.
  screen_.showBallOutAnimation(ball, [this, attempt = attempt_](const BallViewPtr& out) {
    if (attempt == attempt_) onBallOutFinished(out);
  });
  playShotSound();
  if (limit->amountLeft() > 0) {
    listenCannonReady();
    cannon().shiftBallsQueue(false);
  } else if (view) {
    view->playFinishWinAnimation();
  }
}

void LevelManager::onBallOutFinished(const BallViewPtr& view) {
  screen_.showWinBallDestroy(view);
  playBallPoppedSound();
  // Several balls may be out together. Only the one that finds none still out and none left in the
  // limit ends the sequence.
  if (screen_.ballOuted() == 0 && (!currentRestriction_ || currentRestriction_->amountLeft() <= 0)) {
    finishWinSequence(2);
  }
}

void LevelManager::startShowRestTime() {
  // Without a limit view there is no animation to wait for, and the next step runs at once.
  auto then = forThisAttempt([this] { onWinTimeAnimationFinished(); });
  if (LimitView* view = screen_.restrictionView()) {
    view->playWinAnimation(then);
  } else {
    then();
  }
}

void LevelManager::onWinTimeAnimationFinished() { finishWinSequence(0.5); }

void LevelManager::finishWinSequence(double delay) {
  if (cannonReadyListening_) {
    cannon().dispatcher().removeEventListener(Shooter::EVENT_READY,
                                              tarnquill::ListenerId{this, "LevelManager::onCannonReadyForBallOut"});
    cannonReadyListening_ = false;
  }
  // Judged only now, because the leftover balls or time may have lifted the score to its goal.
  // Other tasks were complete before this point.
  if (currentTask_ && currentTask_->type() == TaskType::TYPE_COLLECT_SCORES && !isTaskComplete()) {
    looseRestriction_ = reason(RestrictionType::LOOSE_GOAL);
    delayed(
        delay, "LevelManager::finish", [this] { onLoose(); }, true);
  } else {
    // Win and loss share one key and replace each other, so two calls to this method still lead to
    // a single result.
    delayed(
        delay, "LevelManager::finish", [this] { onWinAnimationFinished(); }, true);
  }
}

void LevelManager::onWinAnimationFinished() {
  if (!currentLevelProgress) return;
  // The score, keys and rewards are stored before the report and the win screen are given the
  // level record.
  updateProfile();
  if (analytics_) analytics_->onLevelWon(*currentLevelProgress);
  if (screens_) screens_->showWinScreen(*currentLevelProgress);
}

void LevelManager::updateProfile() {
  // Requires a current level, which the caller has tested. Keys picked up in play reach the level
  // record only here, so a lost level does not keep them.
  LevelProgress& level = *currentLevelProgress;
  for (const CellPoint& key : keysGotPositions_) level.addKey(key.x, key.y);
  level.setScores(scoresManager.scores());
  User* player = user();
  if (!player) return;
  player->addCheeseEarned(level.currentCheese());
  // A win is kept also at full lives, where no life is given back and nothing else saves.
  const bool fullLives = player->isFullLives();
  player->addLife();
  if (fullLives) player->saveProfile(true);
}

// ---- Loss ------------------------------------------------------------------------------------

void LevelManager::onLoose() {
  // Can run twice for one loss: first to stop the level, and again from onLooseFallingFinished
  // once the last balls are down.
  stopGame();
  // The loss offer paused the level, and update() does nothing in a pause, so falling balls would
  // never finish. As play has stopped, lifting the pause does not bring back the aim.
  unpauseGame();
  // Keeps the second pass from counting the same loss again.
  if (!lossCounted_ && currentLevelProgress) {
    lossCounted_ = true;
    currentLevelProgress->onLoose();
  }
  if (screen_.fallingBallsAmount() > 0) {
    waitForFallingBalls(&LevelManager::onLooseFallingFinished);
    return;
  }
  screen_.showLostAnimation(forThisAttempt([this] { showLostScreen(); }));
}

void LevelManager::onLooseFallingFinished() {
  // The last falling balls can still complete the task, and then the level ends as a win.
  if (isTaskComplete()) {
    onWin();
    return;
  }
  if (isTaskIncomplete()) looseRestriction_ = reason(RestrictionType::LOOSE_GOAL);
  onLoose();
}

void LevelManager::showLostScreen() {
  if (!currentLevelProgress) return;
  // A loss with no recorded reason is shown as a missed goal.
  if (!looseRestriction_) looseRestriction_ = reason(RestrictionType::LOOSE_GOAL);
  if (screens_) screens_->showLostScreen(*currentLevelProgress, looseRestriction_);
}

// ---- Stop ------------------------------------------------------------------------------------

void LevelManager::stopGame() {
  // Ends play for a win, a loss or a restart alike, so it must also work on a level that never
  // started. The frame listener may outlive it while the field has movers, and update() then runs
  // its idle branch.
  stopStageListeners();
  hideAim();
  if (!gameFieldView->hasMovers()) checkForRemoveEnterFrame();
  if (auto clip = screen_.screenClip()) {
    // The capture flag has to match the registration in startGame; without it this listener would
    // stay on.
    clip->removeEventListener(platform::Event::MOUSE_DOWN, platform::ListenerId{this, "LevelManager::onMouseDown"},
                              true);
    clip->removeEventListener(platform::Event::MOUSE_DOWN,
                              platform::ListenerId{this, "LevelManager::onMouseDownAtScreen"});
    clip->removeEventListener(platform::Event::MOUSE_UP, platform::ListenerId{this, "LevelManager::onMouseUp"});
  }
  mouseUpListening_ = false;
  gameFieldView->reset();
  screen_.stopGame();
  state = STATE_GAME_FINISHED;
  screen_.hamsterView(1).stopCharging();
  clearHamsterBonuses();
  destroyAllSpikes();
  isGamePlaying = false;
  screen_.deactivatePauseButton();
}

// ---- Shot resolution -------------------------------------------------------------------------

namespace {

// The test follows inheritance, so a class derived from T matches as well, and a null ball gives
// false.
template <class T>
bool is(const Ball* ball) {
  return dynamic_cast<const T*>(ball) != nullptr;
}

// One ring's push: how far the balls move, how long the way out takes and how long the way back.
// The table below is indexed by ring number minus one.
struct Inertion {
  double distance;
  double duration;
  double returnDuration;
};
// The wobble around a landed colour ball, ring by ring.
constexpr Inertion inertionConfig[3] = {{7, 0.05, 0.2}, {5, 0.05, 0.1}, {3, 0.05, 0.05}};

}  // namespace

// Puts a landed ball into the field according to its kind. It only places the ball; the rules run
// later in checkForCollideBall, and only when the ball is the shot itself. Another ball that comes
// to rest changes nothing else.
void LevelManager::onBallCollision(const BallViewPtr& landed, CellPoint cell) {
  BallViewPtr view = landed;
  if (!view || !gameField) return;
  const auto ball = view->ball();
  if (is<RainbowBall>(ball.get())) {
    auto effect = BallViewCreator::createClip(desaturationEnabled ? "RainbowEffectDesaturated" : "RainbowEffect");
    const auto& clip = view->viewComponent;
    if (effect) {
      effect->setX(view->x());
      effect->setY(view->y());
      gameFieldView->showEffect(effect, nullptr, clip && clip->parent() ? clip->parent() : gameFieldView.get());
    }
    view->removeFromParent();
    // A rainbow ball becomes an ordinary ball of the commonest colour around it, so the match
    // rules below need no case for it.
    auto colorBall = std::make_shared<ColorBall>(findColorAround(cell));
    colorBall->experimentId = gameField->experimentId;
    auto colorView = GameFieldView::createViewFor(colorBall);
    // The shot has to follow its replacement; otherwise the comparison at the end fails and the
    // landing is never judged.
    if (view == shotBall_) shotBall_ = colorView;
    gameFieldView->setBallToField(colorView, cell);
    view = colorView;
  } else if (is<Bomb>(ball.get()) || is<ColorBomb>(ball.get())) {
    gameFieldView->setBallToField(view, cell);
  } else if (is<MetalBall>(ball.get()) && cell.y == 0) {
    // A metal ball that rose to the top bursts there.
    burstWithDropScores(view, 0.2);
  } else {
    // The model gets the ball at once while the view glides to the cell, so the rules already see
    // the ball in place. PLACING_DURATION is in milliseconds and the glide takes seconds.
    gameField->addBall(ball, cell);
    gameFieldView->glideBallToCell(view, cell, PLACING_DURATION / 1000.0);
  }
  if (view == shotBall_) {
    // Leaves the judging to update(), and so keeps the field unchanged while the mover or view
    // that reported the landing is still at work.
    checkState_ = CHECKSTATE_COLLISION_WITH_BALL;
    checkBall_ = view;
  }
}

void LevelManager::onBallLost(const BallViewPtr& view) {
  // No cell anywhere: the ball fell out, and the next shot follows.
  if (view && view == shotBall_) {
    // There is no landed ball to judge, so the match rules are skipped and the turn goes on with
    // the disconnect step.
    shotBall_.reset();
    checkState_ = CHECKSTATE_DISCONNECT_BALLS;
  }
}

void LevelManager::burstWithDropScores(const BallViewPtr& view, double delay) {
  if (!view || !view->ball()) return;
  // No replace flag is given, so several balls can wait for their bursts together. The captured
  // view stays alive until then, even after the ball has left the field.
  delayed(delay, "LevelManager::burst", [this, view] {
    const int points = screen_.getDropScores(*view->ball());
    gameFieldView->showDestroyBall(view, true, nullptr, points);
    scoresManager.addScores(points);
  });
}

int LevelManager::findColorAround(CellPoint cell) {
  std::vector<int> candidates;
  int highest = 0;
  if (gameField) {
    const auto around = gameField->getColorsAroundCell(cell);
    for (const auto& entry : around) highest = std::max(highest, entry.amount);
    // No coloured neighbour: any colour still on the field will do, and on a field without colours
    // a random one is taken.
    if (highest == 0) {
      candidates = gameField->collectColorsOnField();
    } else {
      for (const auto& entry : around) {
        if (entry.amount == highest) candidates.push_back(entry.type);
      }
    }
  }
  if (candidates.empty()) return BallColors::getRandomColor();
  if (candidates.size() == 1) return candidates.front();
  auto index =
      static_cast<size_t>(std::floor(platform::Random::play().next() * static_cast<double>(candidates.size())));
  // The cap keeps the index inside the list even if the draw came out as 1.
  return candidates[std::min(index, candidates.size() - 1)];
}

// More than a test: it also plays an effect on each desaturator found, which is why the loop does
// not stop at the first.
bool LevelManager::isDesaturatorAround(const std::shared_ptr<Ball>& ball) {
  if (!ball || !ball->cellPosition || !gameField) return false;
  bool found = false;
  for (const auto& neighbour : gameField->getAdjacentBalls(*ball->cellPosition)) {
    if (!is<DesaturatorBall>(neighbour.get())) continue;
    found = true;
    if (auto neighbourView = gameFieldView->getBallView(neighbour)) {
      if (auto effect = BallViewCreator::createClip("DesaturatorEffect")) {
        effect->setX(neighbourView->x());
        effect->setY(neighbourView->y());
        const auto& clip = neighbourView->viewComponent;
        gameFieldView->showEffect(effect, nullptr, clip && clip->parent() ? clip->parent() : gameFieldView.get());
      }
    }
  }
  return found;
}

// Judges the shot at rest. The rules are tried in order and most end the method, so their order
// decides what wins: a bomb beats spikes, and spikes beat a colour match. Each path has to leave
// checkState_ on a following step, or the turn would judge nothing more and stall.
void LevelManager::checkForCollideBall(const BallViewPtr& landed) {
  const BallViewPtr view = landed;  // the caller may pass checkBall_ itself
  checkBall_.reset();
  const auto ball = view ? view->ball() : nullptr;
  if (!ball || !ball->cellPosition || !gameField) {
    // A ball without a cell has nothing to be judged against, so only the drop and the next shot
    // follow.
    checkState_ = CHECKSTATE_DISCONNECT_BALLS;
    return;
  }
  // Copied by value, since the rules below may take the ball out of the field and its position
  // with it.
  const CellPoint cell = *ball->cellPosition;
  // 1. Black and white.
  if (!is<Bomb>(ball.get()) && isDesaturatorAround(ball)) activateDesaturation();
  // 2. A bomb.
  if (is<Bomb>(ball.get())) {
    explodeAdjacentBalls(ball);
    checkState_ = CHECKSTATE_DISCONNECT_BALLS;
    return;
  }
  // 3. The neighbours that act.
  std::vector<std::shared_ptr<Ball>> spikes;
  // Spikes act from any side, but a caltrap only from a row above the shot; rows count from 0 at
  // the top, so that means a smaller y.
  std::vector<std::shared_ptr<Ball>> caltraps;
  std::vector<std::shared_ptr<Ball>> balls8;
  for (const auto& neighbour : gameField->getAdjacentBalls(cell)) {
    if (is<SpikeBall>(neighbour.get())) {
      spikes.push_back(neighbour);
    } else if (is<CaltrapBall>(neighbour.get()) && neighbour->cellPosition && neighbour->cellPosition->y < cell.y) {
      caltraps.push_back(neighbour);
    } else if (is<Ball8>(neighbour.get())) {
      balls8.push_back(neighbour);
    }
  }
  // 4. Spikes and caltraps above destroy the shot.
  if (!spikes.empty() || !caltraps.empty()) {
    if (!spikes.empty()) {
      gameFieldView->showDestroyBall(view);
      gameFieldView->removeBall(ball);
      // Locked while the spikes fly, because they are about to replace the queued balls; the last
      // spike to arrive unlocks it. onMouseDown ignores presses until then.
      cannon().lock();
      cannon().shiftBallsQueue();
      moveSpikesToShooterQueue(spikes);
    } else {
      gameFieldView->showDestroyBall(view, true);
    }
    for (const auto& caltrap : caltraps) {
      gameFieldView->activateCaltrap(caltrap);
      playSound(platform::Sound::create("sfx_cannonFrozen"));
    }
    checkState_ = CHECKSTATE_DISCONNECT_BALLS;
    return;
  }
  // 5. A colour bomb takes one colour out of the visible rows.
  if (is<ColorBomb>(ball.get())) {
    // The colour is chosen while the bomb still marks its cell, before it explodes.
    const int color = findColorAround(cell);
    const int visible = screen_.getVisibleRows();
    gameFieldView->explodeBall(ball);
    std::vector<std::shared_ptr<ColorBall>> hit;
    const int rows = gameField->rows();
    // Only the lowest rows are in sight: with 20 rows and 8 visible, y runs from 12 to 19. A field
    // shorter than the view starts at 0.
    for (int y = std::max(0, rows - visible); y < rows; ++y) {
      const GameField::Row* row = gameField->getRow(y);
      if (!row) continue;
      for (const auto& b : *row) {
        auto colorBall = std::dynamic_pointer_cast<ColorBall>(b);
        // Collected first and destroyed afterwards, so the rows do not change under the loop.
        if (colorBall && colorBall->color == color) hit.push_back(colorBall);
      }
    }
    int points = 0;
    for (const auto& colorBall : hit) {
      points += ScoresManager::getColorBallMatchedScore(*colorBall);
      gameFieldView->destroyColorBall(colorBall);
    }
    scoresManager.onColorBallsMatchedScoresCollected(points);
    checkState_ = CHECKSTATE_DISCONNECT_BALLS;
    return;
  }
  // 6. A colour ball: the wobble, then the 8-balls' faces or the match test.
  if (auto colorBall = std::dynamic_pointer_cast<ColorBall>(ball)) {
    inertAdjacentBalls(ball);
    if (!balls8.empty()) {
      // Set before the call, since runBall8Logic moves the state on itself when no 8-ball has a
      // view to animate.
      checkState_ = CHECKSTATE_BALL8_LOGIC;
      runBall8Logic(balls8);
    } else {
      checkAndRemoveSameColorBalls(colorBall);
      checkState_ = CHECKSTATE_DISCONNECT_BALLS;
    }
    return;
  }
  // Any other kind has no rule of its own: the drop and the next shot.
  checkState_ = CHECKSTATE_DISCONNECT_BALLS;
}

void LevelManager::explodeAdjacentBalls(const std::shared_ptr<Ball>& ball) {
  if (!ball || !ball->cellPosition || !gameField) return;
  // The neighbours are gathered before the bomb explodes, as they are found through its cell.
  const auto neighbours = gameField->getAdjacentBalls(*ball->cellPosition);
  gameFieldView->explodeBall(ball);
  gameFieldView->destroyBalls(neighbours, false);
}

void LevelManager::inertAdjacentBalls(const std::shared_ptr<Ball>& ball) {
  // Sounds even for a ball without a cell; only the wobble needs the position. The three rings are
  // pushed with falling strength.
  playBallCollisionSound();
  if (!ball || !ball->cellPosition || !gameField) return;
  for (int ring = 1; ring <= 3; ++ring) {
    const Inertion& config = inertionConfig[ring - 1];
    gameFieldView->inertBalls(gameField->getAdjacentBalls(*ball->cellPosition, ring), ball, config.distance,
                              config.duration, config.returnDuration);
  }
}

void LevelManager::checkAndRemoveSameColorBalls(const std::shared_ptr<ColorBall>& ball) {
  if (!ball || !gameField) return;
  const auto group = gameField->collectSameColorBalls(ball);
  // A group that is too small changes nothing on the field, but the score keeper is told, as such
  // a shot matters to it.
  if (static_cast<int>(group.size()) < MIN_SAME_BALLS_TO_REMOVE) {
    scoresManager.onNonResultiveShot();
    return;
  }
  playBallPoppedSound();
  scoresManager.onColorBallsMatched(group);
  // Looked up before the group is destroyed. The flag raised from it waits for stepDisconnect,
  // which scrolls the field in place of the usual row check.
  const bool speedUp =
      std::any_of(group.begin(), group.end(), [](const auto& b) { return b->bonusType == BallBonusTypes::SPEED_UP; });
  gameFieldView->destroyColorBalls(group);
  if (speedUp) needSpeedUp_ = true;
  screen_.hamsterView(1).onColorBallsMatched(ball->color, static_cast<int>(group.size()));
}

// Lets each neighbouring 8-ball smile or look sad with even chance and act when its animation
// ends. The check state rests meanwhile, and the last 8-ball to finish moves it on.
void LevelManager::runBall8Logic(const std::vector<std::shared_ptr<Ball>>& balls8) {
  for (const auto& ball8 : balls8) {
    auto view = std::dynamic_pointer_cast<Ball8View>(gameFieldView->getBallView(ball8));
    if (!view) continue;
    activeBall8_.push_back(view);
    const bool smile = platform::Random::play().next() < 0.5;
    // A weak pointer, because the callback is handed to the view itself: a strong one kept there
    // would hold the view alive through its own callback.
    std::weak_ptr<Ball8View> weak = view;
    auto done = [this, weak, smile, attempt = attempt_](Ball8View&) {
      auto face = weak.lock();
      if (!face || attempt != attempt_) return;
      if (smile) {
        onSmileFinished(face);
      } else {
        onSadFinished(face);
      }
    };
    if (smile) {
      view->playSmile(done);
    } else {
      view->playSad(done);
    }
  }
  // With no view to animate no callback will ever come, so the turn has to go on from here.
  if (activeBall8_.empty()) checkState_ = CHECKSTATE_DISCONNECT_BALLS;
}

// A smiling 8-ball clears the colour balls around it, whatever their colours, and scores them like
// a match.
void LevelManager::onSmileFinished(const std::shared_ptr<Ball8View>& view) {
  const auto& ball = view->ball();
  if (ball && ball->cellPosition && gameField) {
    const auto around = gameField->getAdjacentColorBalls(*ball->cellPosition);
    scoresManager.onColorBallsMatched(around);
    gameFieldView->destroyColorBalls(around);
  }
  // Several 8-balls may be ending at once, so this call does not replace another one under the
  // same key.
  delayed(0.2, "LevelManager::ball8End", [this, view] { onBall8LogicFinished(view); });
}

// A sad 8-ball makes its surroundings harder: an empty cell gets a random colour ball, a colour
// ball becomes one built with 2 in its own colour, and one that is already hard turns to stone.
// Other kinds of ball stay as they are.
void LevelManager::onSadFinished(const std::shared_ptr<Ball8View>& view) {
  const auto& ball = view->ball();
  if (ball && ball->cellPosition && gameField) {
    for (const CellPoint& cell : gameField->getAdjacentCells(*ball->cellPosition)) {
      const auto old = gameField->getBallByCellPosition(cell);
      std::shared_ptr<Ball> replacement;
      if (!old) {
        replacement = gameField->generateRandomColorBall();
      } else if (auto colorBall = std::dynamic_pointer_cast<ColorBall>(old)) {
        if (colorBall->isHardBallFor8()) {
          replacement = std::make_shared<StoneBall>();
        } else {
          replacement = std::make_shared<ColorBall>(colorBall->color, 2);
        }
      }
      if (!replacement) continue;
      if (auto colorBall = std::dynamic_pointer_cast<ColorBall>(replacement))
        colorBall->experimentId = gameField->experimentId;
      playSound(platform::Sound::create("sfx_hardballPopped"));
      auto replacementView = GameFieldView::createViewFor(replacement);
      gameFieldView->changeBallOnField(replacementView, cell);
    }
  }
  delayed(0.2, "LevelManager::ball8End", [this, view] { onBall8LogicFinished(view); });
}

void LevelManager::onBall8LogicFinished(const std::shared_ptr<Ball8View>& view) {
  view->playReturnAnimation();
  activeBall8_.erase(std::remove(activeBall8_.begin(), activeBall8_.end(), view), activeBall8_.end());
  // The state is tested as well, so a late finish cannot override a step that has been set in the
  // meantime.
  if (activeBall8_.empty() && checkState_ == CHECKSTATE_BALL8_LOGIC) checkState_ = CHECKSTATE_DISCONNECT_BALLS;
}

// Ends the turn: loose balls drop, then the next shot is loaded, either at once or after a scroll.
// The poison test comes after the drop, so a poison ball that has just fallen off no longer
// counts.
void LevelManager::stepDisconnect() {
  checkAndRemoveDisconnectedBalls();
  auto next = forThisAttempt([this] { nextShot(); });
  if (needSpeedUp_) {
    needSpeedUp_ = false;
    // The next shot is loaded by the scroll's callback, so the cannon waits until the field has
    // settled.
    scrollRows(speedUpRows, next);
  } else if (isRowsVisible(6)) {
    nextShot();
  } else {
    gameFieldView->showMinimumRows(GameFieldView::MIN_VISIBLE_ROWS, 1, next);
  }
  isPoisonActivated_ = gameField && gameField->isPoisonActivated();
  if (isPoisonActivated_) {
    // Exploding poisons can cut other balls loose, hence a second drop before the offer.
    explodeActivePoisons();
    checkAndRemoveDisconnectedBalls();
    onPoisonLoose();
    return;
  }
  checkState_ = CHECKSTATE_NONE;
}

// Takes the balls with no link to the plank off the field, each in the way its kind asks for:
// flies are destroyed, snow goes to the cannon, metal is drawn upwards, fixed balls burst after a
// moment and the rest fall.
void LevelManager::checkAndRemoveDisconnectedBalls() {
  if (!gameField) return;
  const auto& list = gameField->collectDisconnectedFromPlankBalls();
  // Only the first length entries of the list are valid. They are copied because removing balls
  // below changes the field the list was made from.
  std::vector<std::shared_ptr<Ball>> loose(list.data.begin(),
                                           list.data.begin() + static_cast<std::ptrdiff_t>(list.length));
  if (loose.empty()) return;
  AchievementsManager::onBallsDropped(static_cast<int>(loose.size()));
  std::vector<std::shared_ptr<Ball>> metals;
  for (const auto& ball : loose) {
    if (!ball) continue;
    auto colorBall = std::dynamic_pointer_cast<ColorBall>(ball);
    if (colorBall && colorBall->bonusType == BallBonusTypes::FLY) {
      gameFieldView->destroyBall(ball, true);
    } else if (is<SnowBall>(ball.get())) {
      moveSnowBallToShooter(ball);
    } else if (is<MetalBall>(ball.get())) {
      metals.push_back(ball);
    } else if (is<FixedBall>(ball.get())) {
      // The view is fetched before the ball is removed, while the field can still supply it for
      // the burst.
      auto view = gameFieldView->getBallView(ball);
      gameField->removeBall(ball);
      burstWithDropScores(view, 0.2);
    } else {
      gameFieldView->showFallingBall(ball);
    }
  }
  // Metal balls start from the top row down; the stable sort keeps balls of one row in their found
  // order.
  std::stable_sort(metals.begin(), metals.end(), [](const auto& a, const auto& b) { return a->y() < b->y(); });
  for (const auto& metal : metals) gameFieldView->showAttractingBall(metal, shootSpeed_);
}

// Finds the topmost layer for flying art: the application stage, else the stage of the screen's
// clip, else the clip itself. Null is possible, and callers then go without the layer.
std::shared_ptr<platform::Container> LevelManager::spikeLayer() const {
  if (auto theStage = stage()) return theStage;
  if (auto clip = screen_.screenClip()) {
    if (clip->stage()) return std::static_pointer_cast<platform::Container>(clip->stage()->shared_from_this());
    return clip;
  }
  return nullptr;
}

void LevelManager::moveSnowBallToShooter(const std::shared_ptr<Ball>& ball) {
  cannon().lock();
  auto view = gameFieldView->getBallView(ball);
  // The position on the stage is read before the ball and its view leave the field.
  const platform::Point global = view ? view->getGlobalPoint() : platform::Point{};
  gameFieldView->removeBall(ball);
  auto clip = screen_.screenClip();
  std::shared_ptr<platform::DisplayObject> object =
      view && view->viewComponent ? std::static_pointer_cast<platform::DisplayObject>(view->viewComponent)
                                  : std::make_shared<platform::Container>();
  // The object changes parents, so its global position is converted to the clip's frame and the
  // flight starts where the ball was seen.
  if (clip) {
    const platform::Point local = clip->globalToLocal(global);
    object->setX(local.x);
    object->setY(local.y);
    clip->addChild(object);
  }
  // The view goes with the clip until it arrives.
  moveObjectToShooterQueue(object, 0, [this, view](LinearMover& mover) { onSnowBallFinished(mover); });
}

void LevelManager::onSnowBallFinished(LinearMover& mover) {
  auto layer = spikeLayer();
  auto effect = BallViewCreator::createClip(desaturationEnabled ? "SnowballEffectDesaturated" : "SnowballEffect");
  if (effect && layer && mover.displayObject) {
    // The mover's coordinates belong to its object's parent. They go through the global frame to
    // reach the effect's layer.
    const platform::Point global =
        mover.displayObject->parent()
            ? mover.displayObject->parent()->localToGlobal({mover.displayObject->x(), mover.displayObject->y()})
            : platform::Point{mover.displayObject->x(), mover.displayObject->y()};
    const platform::Point local = layer->globalToLocal(global);
    effect->setX(local.x);
    effect->setY(local.y);
    gameFieldView->showEffect(effect, layer, layer.get());
  }
  screen_.hamsterView(0).onFrozen();
  showAim();
}

std::shared_ptr<LinearMover> LevelManager::moveObjectToShooterQueue(
    const std::shared_ptr<platform::DisplayObject>& object, int cell, std::function<void(LinearMover&)> callback) {
  // The queue cell in the frame of the object's own parent.
  platform::Point target = cannon().ballsQueue().getGlobalPosition(cell);
  // Movers work in the parent's coordinates, so an object has to be added to its layer before this
  // call.
  if (object->parent()) target = object->parent()->globalToLocal(target);
  const double dx = target.x - object->x();
  const double dy = target.y - object->y();
  // Turns the art to face its target, with straight down as zero: dx 0 and dy 100 give 0 degrees,
  // dx 100 and dy 0 give -90. The arc cosine of -1 supplies pi.
  object->setRotation(-std::atan2(dx, dy) * 180.0 / std::acos(-1.0));
  auto mover = MoversManager::startLinearMover(
      object, target, spikeSpeed, [this, attempt = attempt_, callback = std::move(callback)](LinearMover& m) {
        if (attempt == attempt_ && callback) callback(m);
      });
  // The target cell travels with the mover, and onSpikeFinished reads it there to know which
  // queued ball was hit.
  if (mover) mover->params["cell"] = cell;
  return mover;
}

// Sends one clip from each spike to each cell of the queue, so 2 spikes and a queue of 3 cells
// make 6 flights. The field spikes are destroyed only after their positions have been read.
void LevelManager::moveSpikesToShooterQueue(const std::vector<std::shared_ptr<Ball>>& spikes) {
  auto layer = spikeLayer();
  Queue& queue = cannon().ballsQueue();
  for (const auto& spike : spikes) {
    auto spikeView = gameFieldView->getBallView(spike);
    const platform::Point global = spikeView ? spikeView->getGlobalPoint() : platform::Point{};
    for (int cell = 0; cell < queue.size(); ++cell) {
      std::shared_ptr<platform::DisplayObject> clip = BallViewCreator::createClip("SpikeClip");
      // Without its art the spike still flies, unseen, so the queue and the lock follow.
      if (!clip) clip = std::make_shared<platform::Container>();
      if (layer) {
        const platform::Point local = layer->globalToLocal(global);
        clip->setX(local.x);
        clip->setY(local.y);
        layer->addChild(clip);
      }
      if (auto mover = moveObjectToShooterQueue(clip, cell, [this](LinearMover& m) { onSpikeFinished(m); })) {
        activeSpikes_.push_back(mover);
      }
    }
  }
  gameFieldView->destroyBalls(spikes, false);
  // With nothing in flight no arrival would ever unlock the cannon.
  if (activeSpikes_.empty()) cannon().unlock();
}

// Replaces the queued ball that was hit. On a ball-limited level each replacement costs one ball,
// just like a shot.
void LevelManager::onSpikeFinished(LinearMover& mover) {
  const int cell = mover.params.value("cell", 0);
  Queue& queue = cannon().ballsQueue();
  if (BallViewPtr queued = queue.getBallInQueue(cell)) {
    if (auto layer = spikeLayer()) {
      if (auto effect = BallViewCreator::createDestroyEffect(queued->ball().get())) {
        const platform::Point local = layer->globalToLocal(queued->getGlobalPoint());
        effect->setX(local.x);
        effect->setY(local.y);
        gameFieldView->showEffect(effect, layer, layer.get());
      }
    }
    queue.generateNewBallInCell(cell);
    if (currentRestriction_ && currentRestriction_->type() == RestrictionType::TYPE_BALLS) {
      currentRestriction_->setCurrentAmount(currentRestriction_->currentAmount() + 1);
    }
  }
  // Holds the mover through the erase, which may drop the last other owner while the mover is
  // still running this callback.
  auto keep = mover.shared_from_this();
  activeSpikes_.erase(std::remove(activeSpikes_.begin(), activeSpikes_.end(), keep), activeSpikes_.end());
  if (activeSpikes_.empty()) cannon().unlock();
}

void LevelManager::destroyAllSpikes() {
  // Works on a copy with the member already empty, so a mover that reports back while being
  // destroyed finds nothing to change.
  const auto spikes = activeSpikes_;
  activeSpikes_.clear();
  for (const auto& mover : spikes) mover->destroy();
}

// Covers the whole field, where the colour bomb takes visible rows only, and adds no points here.
void LevelManager::removeAllBallsByColor(int color) {
  if (!gameField) return;
  std::vector<std::shared_ptr<ColorBall>> balls;
  for (const auto& row : gameField->field) {
    for (const auto& ball : row) {
      auto colorBall = std::dynamic_pointer_cast<ColorBall>(ball);
      if (colorBall && colorBall->color == color) balls.push_back(colorBall);
    }
  }
  gameFieldView->destroyColorBalls(balls);
}

// Clears the old shot before the queue moves up, so shotBall_ is empty until the next launch.
void LevelManager::nextShot() {
  removeShotBall();
  showNextShotBall();
}

void LevelManager::removeShotBall() {
  if (shotBall_) screen_.removeShootBall(shotBall_);
  shotBall_.reset();
}

void LevelManager::showNextShotBall() { cannon().shiftBallsQueue(true); }

void LevelManager::scrollRows(int rows, std::function<void()> callback) {
  // A field that shows fewer than 3 rows is brought further into view: a request for 2 rows
  // becomes 5.
  const int by = isRowsVisible(3) ? rows : rows + 3;
  gameFieldView->scrollDown(by, shootSpeed_, std::move(callback));
}

bool LevelManager::isRowsVisible(int rows) const { return screen_.getVisibleRows() >= rows; }

void LevelManager::activateDesaturation() {
  // Hitting another desaturator restarts the full period, since the old end timer would cut it
  // short.
  platform::Tweener::killDelayedCallsTo(platform::ListenerId{this, "LevelManager::desaturationEnd"});
  // Raised before the views are refreshed, because clips ask for this flag through the
  // levelDesaturated hook.
  desaturationEnabled = true;
  gameFieldView->activateDesaturation();
  cannon().ballsQueue().activateDesaturation();
  if (shotBall_) shotBall_->activateDesaturation();
  screen_.hamsterView(1).updateBallView();
  playSound(platform::Sound::create("sfx_badball"));
  delayed(desaturationTime / 1000.0, "LevelManager::desaturationEnd", [this] { deactivateDesaturation(); });
}

// Serves both the timer and reset(). An early call also kills the timer, so it cannot fire in a
// later black-and-white period.
void LevelManager::deactivateDesaturation() {
  platform::Tweener::killDelayedCallsTo(platform::ListenerId{this, "LevelManager::desaturationEnd"});
  desaturationEnabled = false;
  gameFieldView->deactivateDesaturation();
  cannon().ballsQueue().deactivateDesaturation();
  if (shotBall_) shotBall_->deactivateDesaturation();
  screen_.hamsterView(1).updateBallView();
}

// ---- Shooting --------------------------------------------------------------------------------

void LevelManager::onMouseDown(const platform::Event& press) {
  // Accepts a press only when a shot could follow from it, and only then listens for the release.
  // A release without an accepted press therefore never fires.
  if (isPause || !isGamePlaying || cannon().isLocked()) return;
  if (state != STATE_WAITING_FOR_USER_ACTION) return;
  // A press on a gadget's tap area or a button is that control's alone: no aim, no shot.
  if (screen_.isPressOnControl(press)) return;
  if (SystemProperties::touchable) showAim();
  if (auto clip = screen_.screenClip()) {
    clip->addEventListener(
        platform::Event::MOUSE_UP, platform::ListenerId{this, "LevelManager::onMouseUp"},
        [this](platform::Event& e) { onMouseUp(e); }, lifeToken());
    mouseUpListening_ = true;
  }
}

void LevelManager::onMouseUp(const platform::Event& release) {
  if (auto clip = screen_.screenClip()) {
    // Removed before any test, so an ignored release leaves no listener behind.
    clip->removeEventListener(platform::Event::MOUSE_UP, platform::ListenerId{this, "LevelManager::onMouseUp"});
  }
  mouseUpListening_ = false;
  if (isPause || !isGamePlaying) return;
  // Released on a control: the control takes its tap, and no shot leaves with it.
  if (screen_.isPressOnControl(release)) return;
  handleRelease();
}

void LevelManager::handleRelease() {
  // A release that comes too early is remembered through the state, and onShooterReady takes it up
  // when the cannon is loaded.
  if (!cannon().isReady()) {
    state = STATE_WAITING_SHOT;
    return;
  }
  if (!screen_.isMouseInsideAimArea()) {
    state = STATE_WAITING_FOR_USER_ACTION;
    return;
  }
  shoot();
}

// Called when the cannon is loaded. It shows or recolours the aim for the new first ball and then
// opens the level for input, or fires the release that was waiting.
void LevelManager::onShooterReady() {
  if (!SystemProperties::touchable && screen_.isMouseInsideAimArea()) {
    showAim();
  } else if (screen_.isAimShown()) {
    updateAimColor();
  }
  if (state == STATE_WAITING_SHOT) {
    // A release that waited for the cannon: fired now, unless the level paused or stopped.
    if (isPause || !isGamePlaying) {
      state = STATE_WAITING_FOR_USER_ACTION;
    } else {
      handleRelease();
    }
  } else {
    state = STATE_WAITING_FOR_USER_ACTION;
  }
}

// The aim takes the colour of the next ball. A frozen cannon and a rainbow ball give white; an
// empty queue and balls without a colour give black.
uint32_t LevelManager::aimColor() {
  Shooter& shooter = cannon();
  if (shooter.isFreeze()) return AIM_WHITE;
  BallViewPtr first = shooter.ballsQueue().getFirstBall();
  const Ball* ball = first ? first->ball().get() : nullptr;
  if (!ball) return AIM_BLACK;
  if (is<RainbowBall>(ball)) return AIM_WHITE;
  if (const auto* colorBall = dynamic_cast<const ColorBall*>(ball)) return BallColorsValue::getBallColor(*colorBall);
  return AIM_BLACK;
}

void LevelManager::showAim() {
  // An ended level may still get calls from late animations, and the aim must not return for them.
  if (!isGamePlaying) return;
  screen_.showAim(aimColor());
  screen_.updateAims();
}

void LevelManager::updateAimColor() { screen_.setAimColor(aimColor()); }

void LevelManager::hideAim() { screen_.hideAim(); }

// Launches the first queued ball and books the shot. The ball stays in the queue until the launch
// has succeeded, so a refused launch costs neither a ball nor a life.
void LevelManager::shoot() {
  hideAim();
  Shooter& shooter = cannon();
  BallViewPtr first = shooter.ballsQueue().getFirstBall();
  if (!first) return;
  const platform::Point direction = screen_.getUnitVectorFromGun(screen_.getAimPoint());
  double speed = shootSpeed_;
  if (shooter.isFreeze()) {
    // A frozen cannon shoots at a sixth of the normal speed.
    speed /= 6;
    first->showFrozenEffect();
  }
  // Set before the launch: a ball that touches a field ball at once lands inside moveBall.
  shotBall_ = first;
  if (!gameFieldView->moveBall(first, direction, speed)) {
    // The launch was refused: the early mark and the frozen look are taken back, and the player
    // can aim again.
    shotBall_.reset();
    first->removeFrozenEffect();
    state = STATE_WAITING_FOR_USER_ACTION;
    return;
  }
  ++shotsFired_;
  shooter.ballsQueue().removeFirstBall();
  screen_.hamsterView(0).onShoot();
  // Counts shots fired while the combo stands at its maximum.
  if (scoresManager.combo() == ScoresManager::MAX_COMBO) {
    ++shotsCombo5_;
  } else if (shotsCombo5_ > 0) {
    AchievementsManager::onShotsInCombo(shotsCombo5_);
  }
  const Ball* ball = first->ball().get();
  if (is<Bomb>(ball) || is<ColorBomb>(ball)) {
    playSound(sounds_.bombShot);
  } else {
    playShotSound();
  }
  if (currentRestriction_ && currentRestriction_->type() == RestrictionType::TYPE_BALLS) {
    currentRestriction_->setCurrentAmount(currentRestriction_->currentAmount() + 1);
  }
  state = STATE_SHOT;
  // The first shot of an attempt is what takes the life and the start boosters; later shots find
  // the flag already set.
  setDidUserAction(true);
}

// ---- Boosters --------------------------------------------------------------------------------

void LevelManager::useStartBoosters(const std::vector<std::shared_ptr<Booster>>& boosters) {
  // Kept for later as well: the first-bomb boosters are used when the game starts, and the whole
  // list is charged to the player at the first shot.
  startBoosters_ = boosters;
  for (const auto& booster : boosters) {
    if (booster && booster->boosterType() && booster->boosterType()->id() != BoosterType::TYPE_BOMB_FIRST) {
      useBooster(*booster);
    }
  }
}

void LevelManager::useStartBombBoosters() {
  if (!startBoosters_) return;
  for (const auto& booster : *startBoosters_) {
    if (booster && booster->boosterType() && booster->boosterType()->id() == BoosterType::TYPE_BOMB_FIRST) {
      useBooster(*booster);
    }
  }
}

// Applies one booster and returns false if it has no type, is unknown here or does not fit the
// level's limit. onBoosterUsed is called only by the extra balls, extra time, rewind and antidote
// cases, so a caller cannot wait for it with the others.
bool LevelManager::useBooster(const Booster& booster, std::function<void()> onBoosterUsed) {
  const BoosterType* kind = booster.boosterType();
  if (!kind) return false;
  // Refers to the argument and is valid only during this call. The rewind case finishes later and
  // therefore captures the callback by value.
  auto done = [&onBoosterUsed] {
    if (onBoosterUsed) onBoosterUsed();
  };
  const RestrictionType::Kind limit = currentRestriction_ ? currentRestriction_->type() : RestrictionType::TYPE_LASER;
  switch (kind->id()) {
    case BoosterType::TYPE_BOMB_FIRST:
      screen_.hamsterView(1).setBoosterBombs(1);
      return true;
    case BoosterType::TYPE_BOMB_COLOR:
      cannon().ballsQueue().insertFirstBall(std::make_shared<ColorBomb>());
      return true;
    case BoosterType::TYPE_RAINBOW_CHANCE:
      cannon().ballsQueue().setRainbowChance(kind->itemsAmount());
      return true;
    case BoosterType::TYPE_FIELD_SLOWDOWN:
      gameFieldView->addItemSpawner(std::make_shared<BallItemSpawner>(BallBonusTypes::SLOWDOWN));
      return true;
    case BoosterType::TYPE_PSYCHO_CHARGED: {
      // A player who has this hamster gets it charged at once; otherwise a separate button offers
      // the same strike.
      Hamster* psycho = screen_.hamsterView(2).hamster();
      if (psycho && psycho->isBoughtOrBonus()) {
        screen_.hamsterView(2).onButtonCharged();
      } else {
        screen_.showBoosterTeslaButton();
      }
      return true;
    }
    case BoosterType::TYPE_MOVEBALLS:
      gameFieldView->addItemSpawner(std::make_shared<BallItemSpawner>(BallBonusTypes::ADD_BALLS));
      return true;
    case BoosterType::TYPE_TIMEBALLS:
      gameFieldView->addItemSpawner(std::make_shared<BallItemSpawner>(BallBonusTypes::CLOCK));
      return true;
    case BoosterType::TYPE_ADD_BALLS:
      if (limit != RestrictionType::TYPE_BALLS) return false;
      currentRestriction_->addLimit(kind->itemsAmount());
      // The cannon may have run empty with the limit, so a new ball is brought up along with the
      // larger count.
      nextShot();
      done();
      return true;
    case BoosterType::TYPE_ADD_TIME:
      if (limit != RestrictionType::TYPE_TIME) return false;
      // Given in seconds and kept in milliseconds: 15 items add 15000.
      currentRestriction_->addLimit(kind->itemsAmount() * 1000);
      done();
      return true;
    case BoosterType::TYPE_REWIND_FIELD:
      screen_.hidePlank();
      gameFieldView->scrollToRow(-kind->itemsAmount(), 1, forThisAttempt([onBoosterUsed] {
        if (onBoosterUsed) onBoosterUsed();
      }));
      return true;
    case BoosterType::TYPE_ANTIDOTE:
      done();
      return true;
    default:
      return false;
  }
}

void LevelManager::setDidUserAction(bool value) {
  // Acts on a change only, so the charge is made once per attempt. reset() clears the member
  // directly, which costs nothing and arms it again.
  if (value == didUserAction_) return;
  didUserAction_ = value;
  if (!value) return;
  removeStartBoostersFromUser();
  if (User* player = user()) player->removeLife();
}

void LevelManager::removeStartBoostersFromUser() {
  User* player = user();
  if (!player || !currentLevelProgress) return;
  if (startBoosters_) {
    for (const auto& booster : *startBoosters_) {
      // Free boosters are not taken from the player, and they are not reported as used.
      if (!booster || booster->free() || !booster->boosterType()) continue;
      player->removeBooster(booster->boosterType());
      if (analytics_) analytics_->onBoosterUsed(booster->boosterType()->id(), *currentLevelProgress);
    }
  }
  // Copied, since removing gifts from the player may change the list being walked.
  const auto gifts = currentLevelProgress->levelBoosters();
  for (const auto& entry : gifts) {
    if (!entry || !entry->object()) continue;
    const int kind = entry->object()->boosterType() ? entry->object()->boosterType()->id() : 0;
    player->removeBoosterLevel(entry->object()->id(), entry->amount);
    if (analytics_) analytics_->onBoosterUsed(kind, *currentLevelProgress);
  }
}

// ---- Hooks -----------------------------------------------------------------------------------

void LevelManager::onKeyGot(const std::shared_ptr<Ball>& ball) {
  // The position is stored for the level record, which receives it after a win. A key without a
  // cell still counts on the display.
  if (ball && ball->cellPosition) keysGotPositions_.push_back(*ball->cellPosition);
  ++keysGot;
  screen_.showKeysGot();
}

void LevelManager::updateTaskView() {
  if (TaskView* view = screen_.taskView()) view->updateView();
}

void LevelManager::onFlyGot() {
  // Flies are counted on each level, but the task display is refreshed only where they are the
  // goal.
  ++fliesCollected_;
  if (currentTask_ && currentTask_->type() == TaskType::TYPE_COLLECT_FLIES) updateTaskView();
}

void LevelManager::onFlyFreezed() {
  looseRestriction_ = reason(RestrictionType::LOOSE_GOAL);
  // Several flies may freeze within the second; replacing the call leaves one loss. It is dropped
  // if the level has ended by then.
  delayed(
      1, "LevelManager::flyLoss",
      [this] {
        if (isGamePlaying) onLoose();
      },
      true);
}

void LevelManager::onClockGot() {
  if (!currentRestriction_ || currentRestriction_->type() != RestrictionType::TYPE_TIME) return;
  if (LimitView* view = screen_.restrictionView()) view->showAddTimeAnimation();
  // Five seconds, as time limits are kept in milliseconds.
  currentRestriction_->addLimit(5000);
}

void LevelManager::onBonusAddBallsGot() {
  if (!currentRestriction_ || currentRestriction_->type() != RestrictionType::TYPE_BALLS) return;
  currentRestriction_->addLimit(3);
}

void LevelManager::onBonusFieldSlowDownGot() { scrollRows(-2, nullptr); }

void LevelManager::onCaltrapActivated(const BallViewPtr& view) { screen_.showGlassCrack(view, GLASS_BREAK_DURATION); }

void LevelManager::onUnfrozen() {
  screen_.hamsterView(0).onUnFrozen();
  showAim();
}

void LevelManager::onComboChanged(int value) {
  screen_.showCombo(value);
  screen_.hamsterView(1).onCombo(value);
}

void LevelManager::onScoresChanged() {
  if (currentTask_ && currentTask_->type() == TaskType::TYPE_COLLECT_SCORES) updateTaskView();
}

// Redraws the ball art on the field, in the queue, in flight and in corner 1, as each place holds
// views of its own.
void LevelManager::onBlindModeToggle() {
  if (!isGamePlaying) return;
  screen_.updateBallViews();
  cannon().updateBallsView();
  if (shotBall_) shotBall_->updateView();
  screen_.hamsterView(1).updateBallView();
}

// In this state onMouseDown turns presses away, so no shot can start during the strike.
void LevelManager::onTeslaActivated() { state = STATE_TESLA_ACTION; }

void LevelManager::onTeslaShoot(int row) {
  // Rows count from 0 inside and from 1 in the trace: row 11 of a field of 12 is reported as 12 of
  // 12.
  platform::trace("Tesla tower: row {} of {} struck", row + 1, gameField ? gameField->rows() : 0);
  removeBallsOnRow(row);
  screen_.hamsterView(2).startCharging();
  // No ball has landed, so the match rules are skipped; the turn goes on with the balls that lost
  // their hold.
  checkState_ = CHECKSTATE_DISCONNECT_BALLS;
}

void LevelManager::onTeslaButtonClick() {
  if (state != STATE_WAITING_FOR_USER_ACTION || !gameField || gameField->rows() < 1) return;
  screen_.hideBoosterTeslaButton();
  // The highest row index is the lowest row on the screen. The test above makes sure that there is
  // one.
  screen_.teslaDestroyRow(gameField->rows() - 1);
}

void LevelManager::removeBallsOnRow(int row) {
  if (!gameField) return;
  const GameField::Row* balls = gameField->getRow(row);
  if (!balls) return;
  // Destroying a ball changes the row in the field, so the loop runs over a copy.
  const GameField::Row copy = *balls;
  for (const auto& ball : copy) {
    if (ball) gameFieldView->destroyBall(ball, false);
  }
}

void LevelManager::onHamsterAction(int index) {
  if (!isGamePlaying || !TutorialManager::instance || !screens_) return;
  TutorialHamster* tutorial = TutorialManager::instance->findHamsterTutorial(index);
  if (!tutorial) return;
  // Paused before the popup is asked for, and released in the other branch if none opens, so the
  // level cannot stay frozen without a popup to close.
  pauseGame();
  if (auto* popup = screens_->showTutorialPopup(*tutorial)) {
    hamsterTutorialPopup_ = popup;
    popup->addEventListener(EVENT_HIDDEN_POST_LOGIC,
                            tarnquill::ListenerId{this, "LevelManager::onHamsterTutorialHidden"},
                            forThisAttemptArgs([this] { onHamsterTutorialHidden(); }), lifeToken());
    tutorialShown_ = true;
  } else {
    unpauseGame();
  }
}

// Frees the popup first and then resumes the level, which onHamsterAction paused.
void LevelManager::onHamsterTutorialHidden() {
  if (hamsterTutorialPopup_) {
    hamsterTutorialPopup_->removeEventListener(EVENT_HIDDEN_POST_LOGIC,
                                               tarnquill::ListenerId{this, "LevelManager::onHamsterTutorialHidden"});
    hamsterTutorialPopup_ = nullptr;
  }
  unpauseGame();
  tutorialShown_ = false;
}

}  // namespace pelloria
