// The level controller: builds each level from its files, leads from the brief into play, runs
// the per-frame step, resolves every shot, applies boosters and ends the level in a win or a loss.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/ScoresManager.h"
#include "game/gamefield/CellPoint.h"
#include "game/gamefield/GameFieldView.h"
#include "platform/core/Lifetime.h"
#include "platform/display/Point.h"
#include "platform/display/Rect.h"
#include "tarnquill/utils/Service.h"

namespace platform {
class Container;
class DisplayObject;
class Event;
class EventDispatcher;
class Sound;
class Stage;
}  // namespace platform

namespace tarnquill {
class CallbackEventDispatcher;
class EventArgs;
}  // namespace tarnquill

namespace pelloria {

class Ball;
class Ball8View;
class Booster;
class ColorBall;
class GameField;
class Hamster;
class LevelProgress;
class LinearMover;
class Restriction;
class Task;
class Tutorial;
class TutorialStartLevelCustom;
class User;

class LevelManager : public platform::Lifetime,
                     public GameFieldView::Controller,
                     public tarnquill::Service<LevelManager> {
 public:
  // ---- What the controller drives: the play screen and its parts --------------------------

  // The head-up display's view of the level's task; its two tests are the level's win and
  // loss tests.
  class TaskView {
   public:
    virtual ~TaskView() = default;
    // Flies freed, score reached, or an empty field, by the task.
    virtual bool isComplete() const = 0;
    // The field is empty, or it holds no colour ball while neither Runner nor Psycho takes part.
    virtual bool isIncomplete() const = 0;
    virtual void updateView() = 0;
    // The task-completed clip with the victory sound.
    virtual void showWinEffect() {}
  };

  // The head-up display's view of the level's limit (balls or time; none for the laser alone).
  class LimitView {
   public:
    virtual ~LimitView() = default;
    virtual void updateView() = 0;
    // Balls: the "win_anim" frame, and "win_close" with the number hidden.
    virtual void playWinAnimation() {}
    virtual void playFinishWinAnimation() {}
    // Time: calls back once the danger animation stands at "danger_effect_end".
    virtual void waitForDangerAnimationFinish(std::function<void()> callback) {
      if (callback) callback();
    }
    // Time: per frame from "win_reward", the used time up to the next whole second and 10
    // points; then "win_close", and the callback at "win_end".
    virtual void playWinAnimation(std::function<void()> callback) {
      if (callback) callback();
    }
    virtual void showAddTimeAnimation() {}
  };

  // The cannon's queue of one or two balls.
  class Queue {
   public:
    virtual ~Queue() = default;
    // Percent chance that a dealt ball is a rainbow ball.
    virtual int rainbowChance() const = 0;
    virtual void setRainbowChance(int percent) = 0;
    // The balls dealt first, in order.
    virtual void clearFirstBalls() = 0;
    virtual void addFirstBall(std::shared_ptr<Ball> ball) = 0;
    virtual void insertFirstBall(std::shared_ptr<Ball> ball) = 0;
    // The ball view of cell 0, or none.
    virtual BallViewPtr getFirstBall() const = 0;
    // Takes it out of the queue.
    virtual BallViewPtr removeFirstBall() = 0;
    virtual bool hasFirstBall() const = 0;
    virtual BallViewPtr getBallInQueue(int index) const = 0;
    // 1 or 2 cells.
    virtual int size() const = 0;
    // The cell's position on the stage.
    virtual platform::Point getGlobalPosition(int cell) const = 0;
    virtual void generateNewBallInCell(int cell) = 0;
    virtual void changeBallInCell(int cell, const BallViewPtr& view) = 0;
    virtual bool hasBomb() const = 0;
    virtual void activateDesaturation() = 0;
    virtual void deactivateDesaturation() = 0;
  };

  // The cannon at the bottom of the play screen; it dispatches "EVENT_READY" when ready.
  class Shooter {
   public:
    static constexpr const char* EVENT_READY = "EVENT_READY";

    virtual ~Shooter() = default;
    // Empty queue, thawed (which reports onUnfrozen), unlocked.
    virtual void reset() = 0;
    // Deals up to the queue's size and rolls the first ball in; then ready.
    virtual void shiftBallsQueue(bool checkFieldColors = true) = 0;
    virtual bool isReady() const = 0;
    virtual bool isBallsShifting() const = 0;
    virtual bool isLocked() const = 0;
    virtual void lock() = 0;
    // No effect while frozen.
    virtual void unlock() = 0;
    virtual bool isFreeze() const = 0;
    virtual void updateBallsView() = 0;
    virtual Queue& ballsQueue() = 0;
    virtual tarnquill::CallbackEventDispatcher& dispatcher() = 0;
  };

  // One hamster's corner of the play screen; it dispatches "EVENT_ACTION" with itself when
  // its gadget is charged. The gadget hooks do nothing until the gadget exists.
  class HamsterCorner {
   public:
    static constexpr const char* EVENT_ACTION = "EVENT_ACTION";

    virtual ~HamsterCorner() = default;
    // Binds the player's hamster of its own kind.
    virtual void updateHamsterProgress() = 0;
    virtual void updateUpgrades(bool lent) = 0;
    virtual void reset() = 0;
    virtual void update(int elapsed) = 0;
    virtual Hamster* hamster() const = 0;
    virtual tarnquill::CallbackEventDispatcher& dispatcher() = 0;
    virtual void startCharging() {}
    virtual void stopCharging() {}
    virtual void startChargeTimer() {}
    // Vozuv.
    virtual void onShoot() {}
    virtual void onFrozen() {}
    virtual void onUnFrozen() {}
    // Runner.
    virtual void onColorBallsMatched(int color, int amount) {
      (void)color;
      (void)amount;
    }
    virtual void onCombo(int combo) { (void)combo; }
    virtual void setBoosterBombs(int bombs) { (void)bombs; }
    virtual void updateBallView() {}
    // Psycho.
    virtual void onButtonCharged() {}
  };

  // The play screen as the controller sees it.
  class Screen : public GameFieldView::Screen {
   public:
    static constexpr const char* EVENT_FALLING_BALLS_FINISHED = "EVENT_FALLING_BALLS_FINISHED";

    // Puts the field view into the field container under a mask and gives it its effects
    // container.
    virtual void setGameFieldView(const std::shared_ptr<GameFieldView>& view) = 0;
    // Makes the cannon (with the controller's onShooterReady as its ready callback), Vozuv on
    // it and the other three hamster views from the clip's named children.
    virtual void createHamsterViews(LevelManager& controller) = 0;
    virtual Shooter& cannon() = 0;
    // Vozuv 0, Runner 1, Psycho 2, Dizeviruvizo 3.
    virtual HamsterCorner& hamsterView(int index) = 0;
    // The score bar, and the level's star scores on it.
    virtual ScoresManager::Bar* scoresBar() = 0;
    virtual void setTargetScores(const std::vector<int>& scores) = 0;
    // The pause button: its "click", and whether it takes presses.
    virtual platform::EventDispatcher* pauseButton() = 0;
    virtual void activatePauseButton() = 0;
    virtual void deactivatePauseButton() = 0;
    // The pause button's look follows the pause: the play sign while paused.
    virtual void showPauseState(bool paused) { (void)paused; }
    // "EVENT_FALLING_BALLS_FINISHED".
    virtual tarnquill::CallbackEventDispatcher& dispatcher() = 0;

    virtual void setExperiment(int experiment) = 0;
    virtual void reset() = 0;
    virtual void showLazer() = 0;
    virtual void hideLazer() = 0;
    virtual void showLightOut() = 0;
    virtual void hideLightOut() = 0;
    virtual void updateLevelData() = 0;
    // The goal popup; when it has hidden it calls startNewGame.
    virtual void showStartScreen(LevelProgress& level) = 0;
    // The count-down clip, then the callback.
    virtual void showStartingAnimation(std::function<void()> callback) = 0;
    virtual bool isOnStage() const = 0;
    // A popup other than the goal popup is up.
    virtual bool isAnyInGameScreenShown() const = 0;
    virtual void stopGame() = 0;
    virtual void update(int timeDelta) = 0;
    virtual void updateFPS(int timeDelta) { (void)timeDelta; }
    virtual int getVisibleRows() const = 0;
    virtual bool isLazerCollision() const = 0;
    virtual TaskView* taskView() = 0;
    virtual LimitView* restrictionView() = 0;

    // 50 stone, 20 desaturator, 30 any other.
    virtual int getDropScores(const Ball& ball) const = 0;
    virtual void hideBallOuts() = 0;
    // The ball plays the next ball-out clip; the callback comes at its end.
    virtual void showBallOutAnimation(const BallViewPtr& view, std::function<void(const BallViewPtr&)> callback) = 0;
    // Ball-out clips running.
    virtual int ballOuted() const = 0;
    // The reward burst and 30 points.
    virtual void showWinBallDestroy(const BallViewPtr& view) = 0;
    virtual void showLostAnimation(std::function<void()> callback) = 0;
    // The last-chance popup for the reason, its price by the offer number (cut to 3).
    virtual void showAboutToLooseScreen(const std::shared_ptr<Restriction>& reason, int offer) = 0;
    virtual void removeShootBall(const BallViewPtr& view) = 0;

    virtual void showAim(uint32_t color) = 0;
    virtual void setAimColor(uint32_t color) = 0;
    virtual void updateAims() = 0;
    virtual void hideAim() = 0;
    virtual bool isAimShown() const = 0;
    virtual bool isMouseInsideAimArea() const = 0;
    // The press (or release) landed on a control of its own (a gadget's tap area, the Tesla
    // booster button, any button), which takes it instead of the aim.
    virtual bool isPressOnControl(const platform::Event& press) const {
      (void)press;
      return false;
    }
    // The pointer, its y at most the field's bottom - 100, in the screen clip's frame.
    virtual platform::Point getAimPoint() const = 0;
    virtual platform::Point getUnitVectorFromGun(platform::Point point) const = 0;

    virtual void showCombo(int combo) = 0;
    virtual void showGlassCrack(const BallViewPtr& view, int duration) = 0;
    virtual void showKeysGot() = 0;
    virtual void updateBallViews() = 0;
    virtual void hidePlank() = 0;
    virtual void showBoosterTeslaButton() = 0;
    virtual void hideBoosterTeslaButton() = 0;
    // The Tesla tower goes for the row (nothing until the tower exists).
    virtual void teslaDestroyRow(int row) { (void)row; }
  };

  // The screen manager's operations that a level leads to.
  class Screens {
   public:
    virtual ~Screens() = default;
    virtual void showPauseScreen() = 0;
    virtual void showWinScreen(LevelProgress& level) = 0;
    virtual void showLostScreen(LevelProgress& level, const std::shared_ptr<Restriction>& reason) = 0;
    // Shows the tutorial popup and gives it; it reports "EVENT_HIDDEN_POST_LOGIC" once hidden.
    virtual tarnquill::CallbackEventDispatcher* showTutorialPopup(Tutorial& tutorial) = 0;
    // The step-by-step view over the running level; it reports "EVENT_HIDDEN_POST_LOGIC".
    virtual tarnquill::CallbackEventDispatcher* showCustomTutorialPopup(TutorialStartLevelCustom& tutorial) = 0;
  };

  // What the level reports to analytics.
  class Analytics {
   public:
    virtual ~Analytics() = default;
    virtual void onLevelWon(LevelProgress& level) = 0;
    virtual void onBoosterUsed(int boosterKind, const LevelProgress& level) = 0;
  };

  // ---- Constants ----------------------------------------------------------------------------

  static inline int MIN_SAME_BALLS_TO_REMOVE = 3;
  static inline int cellDiameter = 60;

  // The controller's state; the road checker's "state" reads its number.
  enum class State : int {
    STATE_NOT_STARTED = 0,
    STATE_SHOWING_WHOLE_FIELD = 5,
    STATE_STARTING = 6,
    STATE_WAITING_FOR_USER_ACTION = 10,
    STATE_SHOT = 20,
    STATE_WAITING_SHOT = 21,
    STATE_TESLA_ACTION = 30,
    STATE_GAME_FINISHED = 40,
    STATE_WIN_SEQUENCE = 50,
  };
  using enum State;

  // What the frame step resolves of the shot in flight.
  enum class CheckState : int {
    CHECKSTATE_NONE = 0,
    CHECKSTATE_COLLISION_WITH_BALL = 1,
    CHECKSTATE_DISCONNECT_BALLS = 2,
    CHECKSTATE_BALL8_LOGIC = 3,
  };
  using enum CheckState;

  static constexpr double SHOW_FIELD_SPEED_PER_ROW = 1000.0 / 14;
  static constexpr int PLACING_DURATION = 100;
  static constexpr int GLASS_BREAK_DURATION = 10000;
  static constexpr double shootSpeedThroughField = 1.0 / 360;
  // Milliseconds a spike or a snowball takes to fly to the cannon.
  static constexpr int spikeSpeed = 500;
  static constexpr int speedUpRows = 2;
  static constexpr int desaturationTime = 10000;

  // Aim colours.
  static constexpr uint32_t AIM_WHITE = 0xFFFFFF;
  static constexpr uint32_t AIM_BLACK = 0;

  // ---- Construction and set-up --------------------------------------------------------------

  // Sets `instance`; makes the field view, the scores and the hamster views on the screen.
  explicit LevelManager(Screen& screen, Screens* screens = nullptr, Analytics* analytics = nullptr);
  ~LevelManager() override;
  LevelManager(const LevelManager&) = delete;
  LevelManager& operator=(const LevelManager&) = delete;

  void setScreens(Screens* screens) { screens_ = screens; }
  void setAnalytics(Analytics* analytics) { analytics_ = analytics; }
  Analytics* analytics() const { return analytics_; }

  // Each hamster view binds the player's hamster of its kind.
  void initHamsterProgress();
  // Builds the level: its file into the field, its task and limit, the gifts, the upgrades.
  void initNewLevel(LevelProgress& level);
  // Applies a level file's own keys; gives its rows, or none without a file.
  const nlohmann::json* decodeLevelConfig(const nlohmann::json* config);
  // Tutorials due first, then the goal popup (the current level when none is given).
  void showBriefScreen(LevelProgress* level = nullptr);
  // The goal popup has hidden: the first bomb, the opening pan, the count-down, play.
  void startNewGame();
  void showWholeGameField();
  // A replay from the pause popup: the same level built again at its start position.
  void prepareNewGame();
  // Clears all per-attempt state.
  void reset();
  void clearHamsterBonuses();
  void playBallPoppedSound() override;

  // ---- The frame, pause and the end of a level ------------------------------------------------

  // The per-frame step; its only caller is the controller's own frame handler.
  void update(int timeDelta);
  void pauseGame();
  void unpauseGame();
  // Opens the pause popup when allowed.
  bool showPauseScreen();
  // The application lost the focus.
  void onDeactivate();
  void stopGame();
  // The level is lost (the last-chance popup's give-up and close, and the sequences).
  void onLoose();
  // Sets off every spent poison ball.
  void explodeActivePoisons();

  // ---- Shot resolution ------------------------------------------------------------------------

  void onBallCollision(const BallViewPtr& view, CellPoint cell) override;
  void onBallLost(const BallViewPtr& view) override;
  void explodeAdjacentBalls(const std::shared_ptr<Ball>& ball);
  void inertAdjacentBalls(const std::shared_ptr<Ball>& ball);
  void checkAndRemoveSameColorBalls(const std::shared_ptr<ColorBall>& ball);
  void checkAndRemoveDisconnectedBalls();
  void removeBallsOnRow(int row);

  // ---- Shooting, boosters and hooks -----------------------------------------------------------

  // The cannon is ready with its first ball.
  void onShooterReady();
  void showAim();
  void updateAimColor();
  // The start popup's Play with the boosters of its active slots.
  void useStartBoosters(const std::vector<std::shared_ptr<Booster>>& boosters);
  // The first-bomb boosters of the remembered list.
  void useStartBombBoosters();
  // Applies a booster; the callback comes when it has taken effect. False when it does nothing.
  bool useBooster(const Booster& booster, std::function<void()> onBoosterUsed = nullptr);
  void removeStartBoostersFromUser();
  bool didUserAction() const { return didUserAction_; }
  // The first time true in an attempt takes the chosen boosters and one life.
  void setDidUserAction(bool value);

  void onKeyGot(const std::shared_ptr<Ball>& ball) override;
  void onFlyGot() override;
  void onFlyFreezed() override;
  void onClockGot() override;
  void onBonusAddBallsGot() override;
  void onBonusFieldSlowDownGot() override;
  void onCaltrapActivated(const BallViewPtr& view) override;
  int combo() const override { return scoresManager.combo(); }
  void onUnfrozen();
  void onComboChanged(int combo);
  void onScoresChanged();
  void onBlindModeToggle();
  void bombProduced() {}
  void onTeslaActivated();
  void onTeslaShoot(int row);
  void onTeslaButtonClick();
  // A hamster's gadget is charged (Vozuv 0, Runner 1, Psycho 2, Dizeviruvizo 3).
  void onHamsterAction(int index);

  // ---- Readers ----------------------------------------------------------------------------

  const Task* currentTask() const { return currentTask_; }
  Restriction* currentRestriction() const { return currentRestriction_; }
  int fliesCollected() const { return fliesCollected_; }
  bool tutorialShown() const { return tutorialShown_; }
  Shooter& cannon() { return screen_.cannon(); }
  std::shared_ptr<platform::Stage> stage() const;
  User* user() const;
  Screen& levelScreen() { return screen_; }
  CheckState checkState() const { return checkState_; }
  double shootSpeed() const { return shootSpeed_; }
  // The last-chance offers made in this attempt.
  int aboutToLooseCounter() const { return aboutToLooseCounter_; }
  // The reason of the loss in progress (or of the last offer).
  const std::shared_ptr<Restriction>& looseRestriction() const { return looseRestriction_; }
  const std::vector<CellPoint>& keysGotPositions() const { return keysGotPositions_; }
  const BallViewPtr& shotBall() const { return shotBall_; }
  // Balls that left the cannon in this attempt.
  int shotsFired() const { return shotsFired_; }
  // Bumped by each initNewLevel: delayed calls of an older attempt do nothing.
  uint64_t attempt() const { return attempt_; }

  // ---- Public fields ----------------------------------------------------------------------

  State state = STATE_NOT_STARTED;
  bool isGamePlaying = false;
  bool isPause = false;
  std::shared_ptr<GameField> gameField;
  std::shared_ptr<GameFieldView> gameFieldView;
  ScoresManager scoresManager;
  LevelProgress* currentLevelProgress = nullptr;
  int keysGot = 0;
  bool desaturationEnabled = false;

 protected:
  void onWin();
  void onAboutToLoose(const std::shared_ptr<Restriction>& restriction);
  void onTimeFail();
  void onWinAnimationFinished();

 private:
  // Set-up and the opening.
  void init();
  void createHamsterViews();
  void initUpgradeLevels(const LevelProgress& level);
  void initSounds();
  void restartLevel();
  void doStartLevelLogic();
  void onTutorialHidden();
  void startingGame();
  void startGame();
  void startStageListeners();
  void stopStageListeners();
  void onStageDeactivated();
  void onStageActivated();
  void onPauseClick();
  void onEnterFrame();
  // A delayed call of this attempt; it does nothing once another attempt has begun.
  // With `replace`, a pending call of the same key is dropped first.
  void delayed(double seconds, const char* key, std::function<void()> fn, bool replace = false);
  // The same for a callback handed to a view or a popup.
  std::function<void()> forThisAttempt(std::function<void()> fn);
  std::function<void(const tarnquill::EventArgs&)> forThisAttemptArgs(std::function<void()> fn);
  void checkForCustomTutorialActivate();
  void onCustomTutorialHidden();

  // The frame and the end.
  void checkForRemoveEnterFrame();
  // The level's own limit as a reason (not owned: the level's record holds it).
  std::shared_ptr<Restriction> levelRestriction() const;
  void listenCannonReady();
  void checkForFinishGame();
  bool checkForRestriction();
  bool isTaskComplete();
  bool isTaskIncomplete();
  void doTimeFailLogic();
  void onPoisonLoose();
  void onPoisonLooseFallingFinished();
  void onWinFallingFinished();
  void startShowRestBalls();
  void onCannonReadyForBallOut();
  void showNextWinBall();
  void onBallOutFinished(const BallViewPtr& view);
  void startShowRestTime();
  void onWinTimeAnimationFinished();
  void finishWinSequence(double delay = 2);
  void updateProfile();
  void onLooseFallingFinished();
  void showLostScreen();
  void waitForFallingBalls(void (LevelManager::*method)());
  void stopWaitingForFallingBalls();
  void playShotSound();

  // Resolution.
  void setBallToField(const BallViewPtr& view, CellPoint cell);
  void activateDesaturation();
  void deactivateDesaturation();
  bool isDesaturatorAround(const std::shared_ptr<Ball>& ball);
  int findColorAround(CellPoint cell);
  void checkForCollideBall(const BallViewPtr& view);
  void runBall8Logic(const std::vector<std::shared_ptr<Ball>>& balls8);
  void onSmileFinished(const std::shared_ptr<Ball8View>& view);
  void onSadFinished(const std::shared_ptr<Ball8View>& view);
  void onBall8LogicFinished(const std::shared_ptr<Ball8View>& view);
  void moveSnowBallToShooter(const std::shared_ptr<Ball>& ball);
  void onSnowBallFinished(LinearMover& mover);
  void moveSpikesToShooterQueue(const std::vector<std::shared_ptr<Ball>>& spikes);
  void destroyAllSpikes();
  std::shared_ptr<LinearMover> moveObjectToShooterQueue(const std::shared_ptr<platform::DisplayObject>& object,
                                                        int cell, std::function<void(LinearMover&)> callback);
  void onSpikeFinished(LinearMover& mover);
  void removeAllBallsByColor(int color);
  void nextShot();
  void removeShotBall();
  void showNextShotBall();
  void scrollRows(int rows, std::function<void()> callback);
  bool isRowsVisible(int rows) const;
  void playBallCollisionSound();
  void stepDisconnect();
  void burstWithDropScores(const BallViewPtr& view, double delay);
  // The stage, where spike clips and snowball bursts are shown.
  std::shared_ptr<platform::Container> spikeLayer() const;

  // Shooting.
  void onMouseDown(const platform::Event& press);
  void onMouseUp(const platform::Event& release);
  void handleRelease();
  void shoot();
  void hideAim();
  uint32_t aimColor();
  void updateTaskView();
  void onHamsterTutorialHidden();

  Screen& screen_;
  Screens* screens_ = nullptr;
  Analytics* analytics_ = nullptr;

  CheckState checkState_ = CHECKSTATE_NONE;
  BallViewPtr checkBall_;
  BallViewPtr shotBall_;
  int64_t prevTime_ = -1;
  double shootSpeed_ = 0;
  double fieldMovingSpeed_ = 0.003;
  std::vector<CellPoint> keysGotPositions_;
  int fliesCollected_ = 0;
  const Task* currentTask_ = nullptr;
  Restriction* currentRestriction_ = nullptr;
  std::shared_ptr<Restriction> looseRestriction_;
  int shotsCombo5_ = 0;
  int shotsFired_ = 0;
  bool didUserAction_ = false;
  int aboutToLooseCounter_ = 0;
  bool tutorialShown_ = false;
  bool isPoisonActivated_ = false;
  bool needSpeedUp_ = false;
  std::optional<std::vector<std::shared_ptr<Booster>>> startBoosters_;
  std::vector<std::shared_ptr<Ball8View>> activeBall8_;
  std::vector<std::shared_ptr<LinearMover>> activeSpikes_;
  uint64_t attempt_ = 0;
  bool frameListening_ = false;
  bool mouseUpListening_ = false;
  bool cannonReadyListening_ = false;
  // The method waiting for "EVENT_FALLING_BALLS_FINISHED", if any.
  void (LevelManager::*fallingWaiter_)() = nullptr;
  // The loss already counted for this attempt.
  bool lossCounted_ = false;
  tarnquill::CallbackEventDispatcher* tutorialPopup_ = nullptr;
  tarnquill::CallbackEventDispatcher* customTutorialView_ = nullptr;
  tarnquill::CallbackEventDispatcher* hamsterTutorialPopup_ = nullptr;

  struct Sounds {
    std::vector<std::shared_ptr<platform::Sound>> shot;
    std::vector<std::shared_ptr<platform::Sound>> collision;
    std::vector<std::shared_ptr<platform::Sound>> popped;
    std::shared_ptr<platform::Sound> bombShot;
  } sounds_;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
