// The one play screen of every level: the masked field area with the field view, the turning
// shooter and its dotted aim line, the plank and the laser line, the balls that fall out of
// the field, the head-up display, the combo picture, the key counter, the count-down, the
// win's ball-outs and the lost animation, the goal popup and the last-chance popup.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/LevelManager.h"
#include "game/gamefield/GameFieldView.h"
#include "game/hamsters/HamsterView.h"
#include "game/hamsters/vozuv/HamsterViewVozuv.h"
#include "game/hamsters/vozuv/cannon/Cannon.h"
#include "platform/display/Point.h"
#include "platform/display/Rect.h"
#include "screens/AbstractScreen.h"
#include "screens/level/hud/restrictions/HudRestrictionViewContainer.h"
#include "screens/level/hud/scores/ScoresBar.h"
#include "screens/level/hud/tasks/HudTaskViewContainer.h"
#include "tarnquill/ui/components/UIButton01.h"
#include "tarnquill/utils/Service.h"

namespace platform {
class Clip;
class Event;
class Sound;
class Stage;
}  // namespace platform

namespace tarnquill {
class CustomButton;
class MaskButton;
}  // namespace tarnquill

namespace pelloria {

class AbstractPopupScreen;
class Ball;
class Combo;
class FrameHelper;
class FrameSoundPlayer;
class LevelProgress;
class LevelScreenController;
class LevelTaskScreen;
class Restriction;
class RestrictionView;
class SettingsComponent;
class TaskTypeView;
class Crack;
class LightOut;
class TeslaTower;

class LevelScreen : public AbstractScreen, public LevelManager::Screen, public tarnquill::Service<LevelScreen> {
 public:
  static constexpr const char* CLASS_NAME = "LevelScreenClip";
  static constexpr const char* LOST_CLASS_NAME = "levelLostScreen";
  static constexpr const char* REWARD_POP_CLASS_NAME = "RewardPop";
  static constexpr const char* EVENT_FALLING_BALLS_FINISHED = "EVENT_FALLING_BALLS_FINISHED";
  static constexpr int AIM_SHIFT = 80;
  static constexpr int AIM_DOTS = 10;
  // The plain aim line's length as a share of the field area's height.
  static constexpr double AIM_LENGTH_SHARE = 0.4;
  // The aim point stays this far above the field area's bottom.
  static constexpr double AIM_POINT_MARGIN = 100;
  static constexpr int BALL_OUTS = 5;
  static constexpr int BACKGROUNDS = 9;
  static constexpr int MAX_DELTAS = 5;
  // The laser warns while the last row is within this many laser heights above it.
  static constexpr double DANGER_LASER_HEIGHTS = 3;
  // Points of a ball counted out of the cannon at a win.
  static constexpr int WIN_BALL_SCORES = 30;
  // The goal popup's wait.
  static constexpr double GOAL_POPUP_SECONDS = 10;

  // Builds the screen from "LevelScreenClip" with the text list "level_screen_config" (in its
  // construction step), with its goal popup.
  LevelScreen();
  ~LevelScreen() override;

  // --- Set-up and level data ---
  // Empties and masks the field container, keeps the view and hands it the container.
  void setGameFieldView(const std::shared_ptr<GameFieldView>& view) override;
  // The cannon on the art's "cannon" and "shootBallPlace" (ready: the controller's
  // onShooterReady), Vozuv on it, and the other three hamsters on their clips.
  void createHamsterViews(LevelManager& controller) override;
  // The same parts with any ready callback (and no link to a level controller).
  void buildHamsterViews(std::function<void()> onShooterReady);
  Cannon& cannon() override { return *cannon_; }
  HamsterView& hamsterView(int index) override;
  const std::shared_ptr<Cannon>& cannonView() const { return cannon_; }
  const std::shared_ptr<HamsterViewVozuv>& vozuvView() const { return vozuvView_; }
  ScoresBar* scoresBar() override { return scoresBar_.get(); }
  void setTargetScores(const std::vector<int>& scores) override;
  tarnquill::UIButton01* pauseButton() override { return pauseButton_.get(); }
  void showPauseState(bool paused) override;
  void activatePauseButton() override;
  void deactivatePauseButton() override;
  tarnquill::CallbackEventDispatcher& dispatcher() override { return *this; }
  bool isOnStage() const override { return AbstractScreen::isOnStage(); }
  // The experiment's background (0 to 8); the same one again builds nothing.
  void setExperiment(int experiment) override;
  // A new attempt: no ball-out, the plank at 0, falls of the last attempt cancelled without
  // points and the count at 0, the lost animation hidden, the Tesla button hidden, cracks gone,
  // the keys text refreshed.
  void reset() override;
  // The keys text, and the level controller's task and limit to the head-up display.
  void updateLevelData() override;
  void showLazer() override;
  void hideLazer() override;
  // The darkness on and off.
  void showLightOut() override;
  void hideLightOut() override;
  // The darkness off and the goal popup destroyed.
  void stopGame() override;
  // Takes the ball's art off when the screen's art holds it directly.
  void removeShootBall(const BallViewPtr& shootBall) override;

  // --- Per frame ---
  // The darkness, the cracks, the aim, the plank, the laser warning, the limit view, the tower.
  void update(int delta) override;
  // The frames-per-second text; nothing once it is taken off (build platform 1).
  void updateFPS(int delta) override;

  // --- Win and loss ---
  // Takes the five ball-out clips off the screen.
  void hideBallOuts() override;
  // A ball left in the cannon flies out; after the clip's frame count − 1 frames the callback.
  void showBallOutAnimation(const BallViewPtr& ballView,
                            std::function<void(const BallViewPtr&)> finishCallback) override;
  // The ball that flew out bursts for 30 points.
  void showWinBallDestroy(const BallViewPtr& ballView) override;
  // The lost overlay and animation, then the callback.
  void showLostAnimation(std::function<void()> callback) override;
  // Ball-out animations running.
  int ballOuted() const override { return ballOuted_; }

  // --- Popups, notices and effects ---
  // The goal popup for the level, as the current popup.
  void showStartScreen(LevelProgress& level) override;
  // A popup is current and the goal popup is not on the display.
  bool isAnyInGameScreenShown() const override;
  // The last-chance popup with the reason and the offer number (at most 3).
  void showAboutToLooseScreen(const std::shared_ptr<Restriction>& restriction, int buyRate) override;
  // The last offer again, with its reason and offer number.
  void showAboutToLooseScreen();
  // The count-down, then the callback.
  void showStartingAnimation(std::function<void()> callback) override;
  // A glass crack over the field at the ball for that many ms of play.
  void showGlassCrack(const BallViewPtr& ballView, int duration) override;
  void clearCracks();
  // The combo picture, on top of the screen.
  void showCombo(int comboAmount) override;
  // The key animation; the text shows the keys at its "keys_added".
  void showKeysGot() override;
  // "got/needed", when a level is current.
  void updateKeys();
  // The keys counter as the level stands.
  void writeKeys();
  void updateBallViews() override;
  void showBoosterTeslaButton() override;
  void hideBoosterTeslaButton() override;
  // The tower goes down to the row and strikes it.
  void teslaDestroyRow(int row) override;

  // --- Aim ---
  // Tints the dots in use and shows them (added on top the first time).
  void showAim(uint32_t color) override;
  void setAimColor(uint32_t color) override;
  void makeAimVisible();
  void makeAimInvisible();
  // The dots leave the display.
  void hideAim() override;
  bool isAimShown() const override { return aimShown_; }
  // Lays the dots along the aim line; nothing while the aim is not shown, and no line for a
  // direction without an upward part.
  void updateAims() override;
  // The pointer, its y at most the field area's bottom − 100.
  platform::Point getAimPoint() const override;
  // The unit vector from the shooter to the point.
  platform::Point getUnitVectorFromGun(platform::Point destPoint) const override;
  bool isMouseInsideAimArea() const override;
  // On an enabled tap area, on the Tesla booster button or the long-aim button while shown, or
  // on any button's skin.
  bool isPressOnControl(const platform::Event& press) const override;
  // The aim line's segments from the shooter toward the point: each a start and an end.
  struct Segment {
    platform::Point from;
    platform::Point to;
  };
  std::vector<Segment> aimSegments(platform::Point aimPoint) const;

  // --- Field geometry and the laser ---
  double getLastRowY() const;
  bool isLazerCollision() const override;
  int getVisibleRows() const override;
  void updateLazerState();
  void hidePlank() override;

  // --- Falling balls ---
  // Lets a dropped ball fall to the laser line; it scores when it lands.
  void fallBall(const BallViewPtr& view, const std::shared_ptr<platform::Container>& container,
                int fallingBallTime) override;
  int fallingBallsAmount() const override { return fallingBallsAmount_; }
  void setFallingBallsAmount(int amount) override { fallingBallsAmount_ = amount; }
  // One moving ball fewer; at exactly 0 "EVENT_FALLING_BALLS_FINISHED".
  void decreaseFallingBallAmount() override;
  // 50 a stone ball, 20 a desaturator, 30 any other.
  static int dropScores(const Ball& ball);
  int getDropScores(const Ball& ball) const override { return dropScores(ball); }
  // Falls under way.
  int fallingBallsRunning() const { return static_cast<int>(falls_.size()); }

  // --- The field view's side ---
  std::shared_ptr<platform::Container> screenClip() const override;
  platform::Rect gameFieldBounds() const override { return gameFieldBounds_; }

  // --- Head-up display ---
  std::shared_ptr<RestrictionView> currentRestrictionView() const;
  std::shared_ptr<TaskTypeView> currentTaskView() const;
  HudTaskViewContainer* taskView() override { return taskView_.get(); }
  HudRestrictionViewContainer* restrictionView() override { return restrictionView_.get(); }

  // --- Screen hooks ---
  void onScreenShown() override;
  void onScreenHide() override;
  void onBackKeyPressed(platform::Event& event) override;

  // --- Parts ---
  std::shared_ptr<platform::Clip> gameFieldContainer;
  std::shared_ptr<GameFieldView> gameFieldView;
  std::shared_ptr<tarnquill::MaskButton> psychoArea;
  std::shared_ptr<tarnquill::MaskButton> wiseArea;
  std::shared_ptr<tarnquill::MaskButton> runnerArea;
  std::shared_ptr<LevelTaskScreen> levelTaskScreen;
  // The last-chance popup, with the step that gives it the reason and the offer number.
  std::shared_ptr<AbstractPopupScreen> aboutToLooseScreen;
  std::function<void(const std::shared_ptr<Restriction>&, int)> setLooseRestriction;
  // Psycho's Tesla tower over the field.
  std::shared_ptr<TeslaTower> tesla;
  // The darkness over the field, and the glass cracks shown now.
  std::shared_ptr<LightOut> lightOut;
  std::vector<std::shared_ptr<Crack>> cracks;
  std::shared_ptr<Combo> combo;
  std::shared_ptr<SettingsComponent> settingsComponent;
  std::shared_ptr<platform::Clip> shooter;
  std::shared_ptr<platform::Clip> plank;
  std::shared_ptr<platform::Clip> lazerClip;
  std::shared_ptr<platform::Clip> lightOutClip;
  std::shared_ptr<platform::Clip> start123;
  std::shared_ptr<platform::Clip> addKey;
  std::shared_ptr<platform::Clip> lostScreen;
  std::shared_ptr<platform::Clip> lostAnimation;
  std::shared_ptr<platform::Clip> backgroundContainer;
  std::shared_ptr<platform::Clip> boosterTeslaButtonClip;
  std::shared_ptr<tarnquill::CustomButton> boosterTeslaButton;
  std::array<std::shared_ptr<platform::Clip>, AIM_DOTS> aims;
  std::array<std::shared_ptr<platform::Clip>, BALL_OUTS> ballOuts;
  int currentBallOutIndex = -1;
  int shownBackground = -1;
  bool isKeysGotShown = false;
  // Vozuv's long aim: twice the length, all ten dots, one bounce.
  bool longAim = false;
  int aimShift = AIM_SHIFT;
  int aimMaxLength = 0;
  platform::Rect shootBounds;
  double looseY = 0;
  double dangerY = 0;

  LevelScreenController* controller() const;

 protected:
  void constructView() override;
  // The text list, then the combo and count-down pictures in the current language.
  void doLocalization() override;

 private:
  struct Fall;
  void initHud();
  void initAim();
  void initEffects();
  void updateFieldMask();
  void updatePlank();
  void layAims(const std::vector<Segment>& segments);
  std::vector<int> aimDotsInUse() const;
  void translatePictures();
  void landBall(uint64_t fallId);
  void cancelFalls();
  void onKeysAdded();
  void onBoosterTeslaClick();
  void onTeslaKey(platform::Event& event);

  platform::Rect gameFieldBounds_;
  int ballOuted_ = 0;
  std::shared_ptr<ScoresBar> scoresBar_;
  std::shared_ptr<tarnquill::UIButton01> pauseButton_;
  std::shared_ptr<Cannon> cannon_;
  std::shared_ptr<HamsterViewVozuv> vozuvView_;
  std::array<std::shared_ptr<HamsterView>, 4> hamsterViews_;
  std::unique_ptr<LevelScreenController> link_;
  int fallingBallsAmount_ = 0;
  bool aimShown_ = false;
  std::shared_ptr<platform::DisplayObject> fieldMask_;
  std::shared_ptr<platform::DisplayObject> fpsText_;
  std::vector<int> deltas_;
  std::shared_ptr<HudTaskViewContainer> taskView_;
  std::shared_ptr<HudRestrictionViewContainer> restrictionView_;
  std::unique_ptr<FrameHelper> keysFrames_;
  std::unique_ptr<FrameSoundPlayer> keysSounds_;
  std::shared_ptr<platform::Sound> defeatSound_;
  std::vector<std::unique_ptr<Fall>> falls_;
  uint64_t fallSerial_ = 0;
  // Which use of each ball-out clip is the latest: an earlier one's end leaves the clip be.
  std::array<uint64_t, BALL_OUTS> ballOutUse_{};
  uint64_t ballOutSerial_ = 0;
  // Each attempt's number: frame-counted waits of an earlier attempt do nothing.
  uint64_t attempt_ = 0;
  std::weak_ptr<platform::Stage> keyStage_;
  std::shared_ptr<Restriction> lastLooseRestriction_;
  int lastBuyRate_ = 1;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
