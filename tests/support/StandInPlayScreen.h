// A light play screen for driving the level controller headless: the field area, the cannon
// with its queue and its dealing rules, the hamster corners, the task and limit tests, falling
// balls that land at the laser line and score, and a record of every popup the level asks for.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/LevelManager.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "tarnquill/events/CallbackEventDispatcher.h"

namespace pelloria::test {

class StandInPlayScreen;

// The cannon and its queue of one or two balls.
class StandInCannon : public LevelManager::Shooter, public LevelManager::Queue {
 public:
  // Frames a ball takes to roll into the cannon, and a swap.
  static constexpr int ROLL_FRAMES = 12;
  // A frozen cannon thaws by itself after this many seconds.
  static constexpr double FREEZE_SECONDS = 10;

  StandInCannon(StandInPlayScreen& screen, std::function<void()> readyCallback);

  // Shooter.
  void reset() override;
  void shiftBallsQueue(bool checkFieldColors = true) override;
  bool isReady() const override { return ready_; }
  bool isBallsShifting() const override { return shifting_; }
  bool isLocked() const override { return locked_; }
  void lock() override { locked_ = true; }
  void unlock() override {
    if (!frozen_) locked_ = false;
  }
  bool isFreeze() const override { return frozen_; }
  void updateBallsView() override;
  LevelManager::Queue& ballsQueue() override { return *this; }
  tarnquill::CallbackEventDispatcher& dispatcher() override { return events_; }

  // Queue.
  int rainbowChance() const override { return rainbowChance_; }
  void setRainbowChance(int percent) override { rainbowChance_ = percent; }
  void clearFirstBalls() override { firstBalls_.clear(); }
  void addFirstBall(std::shared_ptr<Ball> ball) override { firstBalls_.push_back(std::move(ball)); }
  void insertFirstBall(std::shared_ptr<Ball> ball) override {
    firstBalls_.insert(firstBalls_.begin(), std::move(ball));
  }
  BallViewPtr getFirstBall() const override { return cells_[0]; }
  BallViewPtr removeFirstBall() override;
  bool hasFirstBall() const override { return cells_[0] != nullptr; }
  BallViewPtr getBallInQueue(int index) const override;
  int size() const override { return size_; }
  platform::Point getGlobalPosition(int cell) const override;
  void generateNewBallInCell(int cell) override;
  void changeBallInCell(int cell, const BallViewPtr& view) override;
  bool hasBomb() const override;
  void activateDesaturation() override;
  void deactivateDesaturation() override;

  // Vozuv's swap of the two queued balls; false when there is nothing to swap.
  bool swap();
  // A snowball arrived: frozen (and locked) until it thaws after FREEZE_SECONDS.
  void freeze();
  void thaw();
  void setSize(int cells);
  // The first balls still to deal.
  const std::vector<std::shared_ptr<Ball>>& firstBalls() const { return firstBalls_; }
  // Shifts asked for, with the field-colour check or without.
  int shiftsWithCheck = 0;
  int shiftsWithoutCheck = 0;

 private:
  std::shared_ptr<Ball> deal(bool checkFieldColors);
  void place(int cell, const BallViewPtr& view);
  void becomeReady(uint64_t serial);
  int ballsLeft() const;

  StandInPlayScreen& screen_;
  std::function<void()> readyCallback_;
  tarnquill::CallbackEventDispatcher events_;
  std::vector<std::shared_ptr<platform::Container>> places_;
  BallViewPtr cells_[2];
  int size_ = 1;
  int rainbowChance_ = 15;
  std::vector<std::shared_ptr<Ball>> firstBalls_;
  // Colours dealt, latest last, for the rule that brings back a colour not dealt for a while.
  std::vector<int> dealtColors_;
  bool ready_ = false;
  bool shifting_ = false;
  bool locked_ = false;
  bool frozen_ = false;
  uint64_t serial_ = 0;
  uint64_t freezeSerial_ = 0;
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

// One hamster's corner: bound to the player's hamster, shown when bought or lent; it records
// the gadget hooks the level calls, and charges the gadget by the hamster's own rule values:
// Runner's bombs over time (and the booster's bomb), Psycho's button, the helmet's timer.
class StandInHamsterView : public LevelManager::HamsterCorner {
 public:
  StandInHamsterView(int index, StandInCannon* cannon) : index_(index), cannon_(cannon) {}
  void updateHamsterProgress() override;
  void updateUpgrades(bool lent) override;
  void reset() override;
  void update(int elapsed) override;
  Hamster* hamster() const override { return hamster_; }
  tarnquill::CallbackEventDispatcher& dispatcher() override { return events_; }
  void startCharging() override;
  void stopCharging() override;
  void startChargeTimer() override;
  void onShoot() override { calls.push_back("onShoot"); }
  void onFrozen() override;
  void onUnFrozen() override { calls.push_back("onUnFrozen"); }
  void onColorBallsMatched(int color, int amount) override {
    calls.push_back("matched " + std::to_string(color) + " " + std::to_string(amount));
  }
  void onCombo(int combo) override { calls.push_back("combo " + std::to_string(combo)); }
  void setBoosterBombs(int bombs) override;
  void onButtonCharged() override;
  // Announces the charged gadget, as the real corner does.
  void announceAction() { events_.dispatchEvent(EVENT_ACTION, static_cast<LevelManager::HamsterCorner*>(this)); }

  // The gadget is charged and may be used now (for Runner: a bomb is held).
  bool charged() const;
  // Uses the charged gadget: Runner's bomb into the cannon, Psycho's strike at the lowest rows,
  // the helmet's field sequence (rewind, stop, slow lowering); false when it cannot act.
  bool useGadget(LevelManager& level);

  bool shown = false;
  int64_t updatedMillis = 0;
  std::vector<std::string> calls;

 private:
  enum class Helmet { Charging, Charged, Rewind, Stopped, Slow };
  void stepHelmet(int elapsed);
  void setFieldSpeed(double speed);

  int index_;
  StandInCannon* cannon_;
  Hamster* hamster_ = nullptr;
  bool charging_ = false;
  double charge_ = 0;  // Runner's charge out of 100, or ms charged
  int bombs_ = 0;
  bool buttonCharged_ = false;
  Helmet helmet_ = Helmet::Charging;
  bool helmetTimer_ = false;
  int helmetMs_ = 0;
  double helmetPeriod_ = 10000;
  double fieldSpeed_ = 0;
  tarnquill::CallbackEventDispatcher events_;
};

// The task's tests over the level controller's field, flies and score.
class StandInTaskView : public LevelManager::TaskView {
 public:
  bool isComplete() const override;
  bool isIncomplete() const override;
  void updateView() override { ++updates; }
  void showWinEffect() override {
    ++winEffects;
    if (onWinEffect) onWinEffect();
  }
  int updates = 0;
  int winEffects = 0;
  // Told when the win begins (tests read the state of that moment).
  std::function<void()> onWinEffect;
};

// The limit's view: balls or time, with the time's win count-down one second per frame.
class StandInLimitView : public LevelManager::LimitView {
 public:
  void updateView() override { ++updates; }
  void playWinAnimation() override { calls.push_back("win_anim"); }
  void playFinishWinAnimation() override { calls.push_back("win_close"); }
  void waitForDangerAnimationFinish(std::function<void()> callback) override;
  void playWinAnimation(std::function<void()> callback) override;
  void showAddTimeAnimation() override { calls.push_back("add5Seconds"); }
  // Frames the danger animation still plays before "danger_effect_end".
  int dangerFrames = 0;
  int updates = 0;
  std::vector<std::string> calls;

 private:
  void countDown(std::function<void()> callback);
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

class StandInPlayScreen : public LevelManager::Screen {
 public:
  // The build-size layout: the field area, the laser line just under it, the cannon below.
  static constexpr platform::Rect FIELD{55, 100, 690, 900};
  static constexpr double LAZER_Y = 1000;
  static constexpr platform::Point GUN{400, 1120};
  static constexpr platform::Rect SHOOT_MASK{0, 100, 800, 1000};
  static constexpr int COUNTDOWN_FRAMES = 60;
  static constexpr int BALL_OUT_FRAMES = 20;
  static constexpr int LOST_FRAMES = 30;

  // What the level asked the screen for that a player would see as a popup or a sequence.
  struct Offer {
    int reason;
    int offer;
  };

  StandInPlayScreen();
  ~StandInPlayScreen() override;

  // GameFieldView::Screen.
  std::shared_ptr<platform::Container> screenClip() const override { return clip; }
  platform::Rect gameFieldBounds() const override { return FIELD; }
  int fallingBallsAmount() const override { return falling_; }
  void setFallingBallsAmount(int amount) override { falling_ = amount; }
  void decreaseFallingBallAmount() override;
  void fallBall(const BallViewPtr& view, const std::shared_ptr<platform::Container>& container,
                int fallingTime) override;

  // LevelManager::Screen.
  void setGameFieldView(const std::shared_ptr<GameFieldView>& view) override;
  void createHamsterViews(LevelManager& controller) override;
  LevelManager::Shooter& cannon() override { return *cannon_; }
  LevelManager::HamsterCorner& hamsterView(int index) override { return *hamsters_[static_cast<size_t>(index)]; }
  ScoresManager::Bar* scoresBar() override { return &bar_; }
  void setTargetScores(const std::vector<int>& scores) override { targetScores = scores; }
  platform::EventDispatcher* pauseButton() override { return pauseButton_.get(); }
  void activatePauseButton() override { pauseActive = true; }
  void deactivatePauseButton() override { pauseActive = false; }
  tarnquill::CallbackEventDispatcher& dispatcher() override { return events_; }
  void setExperiment(int experiment) override { this->experiment = experiment; }
  void reset() override;
  void showLazer() override { lazerShown = true; }
  void hideLazer() override { lazerShown = false; }
  void showLightOut() override { lightOut = true; }
  void hideLightOut() override { lightOut = false; }
  void updateLevelData() override { ++levelDataUpdates; }
  void showStartScreen(LevelProgress& level) override;
  void showStartingAnimation(std::function<void()> callback) override;
  bool isOnStage() const override { return clip->stage() != nullptr; }
  bool isAnyInGameScreenShown() const override { return popupShown; }
  void stopGame() override { ++stops; }
  void update(int timeDelta) override;
  int getVisibleRows() const override;
  bool isLazerCollision() const override;
  LevelManager::TaskView* taskView() override { return &task_; }
  LevelManager::LimitView* restrictionView() override;
  int getDropScores(const Ball& ball) const override;
  void hideBallOuts() override { ++ballOutsHidden; }
  void showBallOutAnimation(const BallViewPtr& view, std::function<void(const BallViewPtr&)> callback) override;
  int ballOuted() const override { return ballOuted_; }
  void showWinBallDestroy(const BallViewPtr& view) override;
  void showLostAnimation(std::function<void()> callback) override;
  void showAboutToLooseScreen(const std::shared_ptr<Restriction>& reason, int offer) override;
  void removeShootBall(const BallViewPtr& view) override;
  void showAim(uint32_t color) override {
    aimShown = true;
    aimColor = color;
  }
  void setAimColor(uint32_t color) override { aimColor = color; }
  void updateAims() override {}
  void hideAim() override { aimShown = false; }
  bool isAimShown() const override { return aimShown; }
  bool isMouseInsideAimArea() const override;
  platform::Point getAimPoint() const override;
  platform::Point getUnitVectorFromGun(platform::Point point) const override;
  void showCombo(int combo) override { combos.push_back(combo); }
  void showGlassCrack(const BallViewPtr&, int duration) override { glassCracks.push_back(duration); }
  void showKeysGot() override { ++keysShown; }
  void updateBallViews() override { ++ballViewUpdates; }
  void hidePlank() override { plankHidden = true; }
  void showBoosterTeslaButton() override { teslaButton = true; }
  void hideBoosterTeslaButton() override { teslaButton = false; }
  void teslaDestroyRow(int row) override { teslaRows.push_back(row); }

  StandInCannon& standInCannon() { return *cannon_; }
  StandInHamsterView& standInHamster(int index) { return *hamsters_[static_cast<size_t>(index)]; }
  StandInTaskView& standInTask() { return task_; }
  StandInLimitView& standInLimit() { return limit_; }
  // The pointer in the screen clip's frame.
  platform::Point pointer() const;
  // The goal popup is answered: it hides and the level begins.
  void answerGoalPopup();

  std::shared_ptr<platform::Container> clip = std::make_shared<platform::Container>();
  std::shared_ptr<platform::Container> fieldContainer = std::make_shared<platform::Container>();
  std::shared_ptr<platform::Shape> background = std::make_shared<platform::Shape>();
  std::vector<int> targetScores;
  int experiment = -1;
  bool pauseActive = false;
  bool lazerShown = false;
  bool lightOut = false;
  bool aimShown = false;
  uint32_t aimColor = 0;
  bool plankHidden = false;
  bool teslaButton = false;
  // A popup other than the goal popup is current.
  bool popupShown = false;
  int levelDataUpdates = 0;
  int resets = 0;
  int stops = 0;
  int ballOutsHidden = 0;
  int keysShown = 0;
  int ballViewUpdates = 0;
  int frameUpdates = 0;
  int lostAnimations = 0;
  // The goal popup is up.
  bool goalPopup = false;
  int goalPopups = 0;
  std::vector<Offer> offers;
  std::vector<int> combos;
  std::vector<int> glassCracks;
  std::vector<int> teslaRows;
  // Points of the balls that landed at the laser line.
  int dropPoints = 0;

 private:
  class Bar : public ScoresManager::Bar {
   public:
    void setScores(int scores) override;
    int shown = 0;
  };

  StandInPlayScreen(const StandInPlayScreen&) = delete;

  std::shared_ptr<GameFieldView> fieldView_;
  std::unique_ptr<StandInCannon> cannon_;
  std::vector<std::unique_ptr<StandInHamsterView>> hamsters_;
  std::shared_ptr<platform::Container> pauseButton_ = std::make_shared<platform::Container>();
  tarnquill::CallbackEventDispatcher events_;
  StandInTaskView task_;
  StandInLimitView limit_;
  Bar bar_;
  int falling_ = 0;
  int ballOuted_ = 0;
  // Falls still running, so a new attempt can cancel them.
  std::vector<std::weak_ptr<platform::DisplayObject>> falls_;
  uint64_t fallSerial_ = 0;
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace pelloria::test
