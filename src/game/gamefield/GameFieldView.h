// The display of the ball field: one view per ball, cells to pixels and back, snapping a
// flying ball to the nearest empty cell, lowering and scrolling, the balls in flight, the
// bursts, score popups and item collection, the ice balls and the item spawners.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/balls/BallView.h"
#include "game/gamefield/BallItemSpawner.h"
#include "game/gamefield/CellPoint.h"
#include "game/gamefield/EffectClipPool.h"
#include "platform/anim/Tweener.h"
#include "platform/display/Container.h"
#include "platform/display/Rect.h"
#include "tarnquill/utils/Service.h"

namespace platform {
class Clip;
}

namespace pelloria {

class Ball;
class BallMover;
class ColorBall;
class CaltrapBall;
class GameField;
class IceBall;
class IceBallView;

class GameFieldView : public platform::Container, public tarnquill::Service<GameFieldView> {
 public:
  // What the field view tells the level controller and asks of it.
  class Controller {
   public:
    virtual ~Controller() = default;
    // A flying ball (a shot, or a rising metal ball) has come to rest at the cell.
    virtual void onBallCollision(const BallViewPtr& view, CellPoint cell) = 0;
    // A flying ball found no empty cell anywhere: it has fallen out without points, and the
    // next shot is due.
    virtual void onBallLost(const BallViewPtr&) {}
    // A ball with a fly was replaced by another ball (the level is lost).
    virtual void onFlyFreezed() {}
    // The collected items.
    virtual void onClockGot() {}
    virtual void onKeyGot(const std::shared_ptr<Ball>&) {}
    virtual void onFlyGot() {}
    virtual void onBonusAddBallsGot() {}
    virtual void onBonusFieldSlowDownGot() {}
    // A caltrap went off: the glass cracks over it.
    virtual void onCaltrapActivated(const BallViewPtr&) {}
    // One of the three pop sounds.
    virtual void playBallPoppedSound() {}
    // The level's combo, 1 to 5.
    virtual int combo() const { return 1; }
  };

  // What the field view needs of the play screen that holds it.
  class Screen {
   public:
    virtual ~Screen() = default;
    // The play screen's clip: score popups go into it, and the field area is in its frame.
    virtual std::shared_ptr<platform::Container> screenClip() const = 0;
    // The field area in the screen clip's frame; the side walls of the shot flight.
    virtual platform::Rect gameFieldBounds() const = 0;
    // Balls falling after a drop plus balls flying through the field.
    virtual int fallingBallsAmount() const = 0;
    virtual void setFallingBallsAmount(int amount) = 0;
    // One ball less; at 0 the play screen reports that none falls any more.
    virtual void decreaseFallingBallAmount() = 0;
    // Lets a dropped ball fall to the laser line in the container; it scores when it lands.
    virtual void fallBall(const BallViewPtr& view, const std::shared_ptr<platform::Container>& container,
                          int fallingTime) = 0;
  };

  // One ball on the field and its view, in the order the views entered the field.
  struct Entry {
    std::shared_ptr<Ball> ball;
    BallViewPtr view;
  };
  using BallViews = std::list<Entry>;

  // Row 0 hangs just under the plank at this y.
  static constexpr int PLANK_SHIFT = 15;
  static constexpr int MIN_VISIBLE_ROWS = 7;
  // The fall of a dropped ball, in ms.
  static constexpr int FALLING_BALL_TIME = 1000;
  // The ordinary pop sounds at most once in this many ms of the program clock.
  static constexpr int POP_SOUND_INTERVAL = 700;

  // Sets `instance` and the ball views' sizes.
  explicit GameFieldView(int cellDiameter);
  ~GameFieldView() override;

  void setController(Controller* controller) { controller_ = controller; }
  Controller* controller() const { return controller_; }
  // Takes the field area of the screen as `localBounds`.
  void setScreen(Screen* screen);
  Screen* screen() const { return screen_; }
  // Receives the effect clips, the balls in flight and the falling balls.
  // Held weakly: the container is usually the field's own parent.
  void setEffectsContainer(const std::shared_ptr<platform::Container>& container) { effectsContainer_ = container; }
  std::shared_ptr<platform::Container> effectsContainer();

  // Shows a new field: its own tweens stop, its children go, a view is made for every ball
  // and the field hangs at PLANK_SHIFT.
  void setGameFieldData(std::shared_ptr<GameField> gameFieldData);
  const std::shared_ptr<GameField>& gameFieldData() const { return gameFieldData_; }
  // The level stopped: its scroll stops, and its item spawners and ice state go.
  void reset();
  void resetPosition() { setFieldY(0); }
  // The play screen's field area moved to (0, 0).
  void updateLocalBounds();
  const platform::Rect& localBounds() const { return localBounds_; }

  const int cellDiameter;
  const int cellHeight;

  // --- Geometry, in the field view's own frame ---
  platform::Point cellToScreen(int cellX, int cellY) const;
  CellPoint screenToCellRough(double screenX, double screenY) const;
  // The cell under the point when it is in the field and empty, or the nearest of its empty
  // neighbours in the field; none when there is none.
  std::optional<CellPoint> screenToNearestEmptyCell(double screenX, double screenY) const;
  // The same, and when that finds none, the nearest empty cell of the field down to the row
  // below the last one; none only without a field.
  std::optional<CellPoint> findNearestEmptyCell(double screenX, double screenY) const;
  int getLastRowY() const;
  // The stage point of the row's top edge; a negative row counts from the end.
  platform::Point getRowPositionGlobal(int row) const;

  // --- Views ---
  void addBallView(const BallViewPtr& view);
  void removeBallView(const BallViewPtr& view);
  void setBallToField(const BallViewPtr& view, CellPoint cell);
  // Replaces the cell's ball (a fly replaced loses the level) by the view's ball.
  void changeBallOnField(const BallViewPtr& view, CellPoint cell);
  // A new view for the ball, drawn with its layers left.
  void updateBallView(const std::shared_ptr<Ball>& ball);
  std::shared_ptr<BallView> removeBall(const std::shared_ptr<Ball>& ball);
  BallViewPtr getBallView(const std::shared_ptr<Ball>& ball) const;
  void updateBallsView();
  void activateDesaturation();
  void deactivateDesaturation();
  const BallViews& ballViews() const { return ballViews_; }
  // A landed ball glides to its cell's centre and is then registered there, unless it has
  // left the cell meanwhile (popped on the frame it landed).
  void glideBallToCell(const BallViewPtr& view, CellPoint cell, double seconds);
  // The view that makes a ball of this kind (8-ball, ice, poison, or the plain view).
  static BallViewPtr createViewFor(const std::shared_ptr<Ball>& ball);

  // --- Position and scrolling ---
  double fieldY() const { return y(); }
  void setFieldY(double value) { setY(value); }
  double movementDownSpeed() const { return movementDownSpeed_; }
  void setMoveDownSpeed(double pixelsPerMillis) { movementDownSpeed_ = pixelsPerMillis; }
  void scrollDown(double rows, double durationInSec, std::function<void()> callback);
  void scrollToRow(int row, double durationInSecs, std::function<void()> onComplete);
  void scrollToRowBySpeed(int row, double speedPerRow, std::function<void()> onComplete);
  void showMinimumRows(int numRows, double speed, std::function<void()> callback);
  bool isScrolling() const { return scroll_.has_value(); }

  // --- Flying balls and the frame ---
  // Sends the ball's clip through the field in the effects container; false when the
  // direction has no upward part (nothing is started).
  bool moveBall(const BallViewPtr& view, platform::Point direction, double speed);
  void updateMovers(int timeDelta);
  bool hasMovers() const { return !fieldMovers_.empty(); }
  const std::vector<std::shared_ptr<BallMover>>& fieldMovers() const { return fieldMovers_; }
  // Movers, visible balls, ice balls, item spawners, then the lowering.
  void update(int timeDelta);
  void updateVisibleBalls() {}

  // --- Effects ---
  void destroyBall(const std::shared_ptr<Ball>& ball, bool checkBonus, int scores = 0);
  void destroyBalls(const std::vector<std::shared_ptr<Ball>>& balls, bool withBonus);
  // One hit: a layer off, or the ball destroyed with its item and 10 × combo points.
  void destroyColorBall(const std::shared_ptr<ColorBall>& ball);
  void destroyColorBalls(const std::vector<std::shared_ptr<ColorBall>>& balls);
  void explodeBall(const std::shared_ptr<Ball>& ball);
  void showDestroyBall(const BallViewPtr& view, bool autoRemove = false,
                       std::shared_ptr<platform::Container> effectContainer = nullptr, int scores = 0);
  void showExplodingBall(const BallViewPtr& view, bool autoRemove = false);
  void showEffect(const std::shared_ptr<platform::Clip>& effect,
                  std::shared_ptr<platform::Container> effectsContainer = nullptr,
                  const platform::DisplayObject* ballContainer = nullptr);
  void showScores(const BallViewPtr& view, int scores);
  void showFallingBall(const std::shared_ptr<Ball>& ball);
  void showAttractingBall(const std::shared_ptr<Ball>& ball, double speed);
  void inertBalls(const std::vector<std::shared_ptr<Ball>>& balls, const std::shared_ptr<Ball>& fromBall,
                  double distance, double duration, double returnDuration);
  void activateCaltrap(const std::shared_ptr<Ball>& ball);

  // --- Item spawners ---
  void addItemSpawner(std::shared_ptr<BallItemSpawner> spawner);
  BallItemSpawner* getItemSpawner(int itemType) const;
  void startItemSpawners();
  const std::vector<std::shared_ptr<BallItemSpawner>>& itemSpawners() const { return itemSpawners_; }

  // --- Ice balls ---
  const std::shared_ptr<IceBall>& selectedIceBall() const { return selectedIceBall_; }

  // When the ordinary pop sound last played (program clock, ms).
  int64_t lastColorBallEffectSoundTime = 0;

 private:
  struct Scroll {
    uint64_t serial = 0;
    platform::TweenId tween = 0;
    double target = 0;
    std::function<void()> callback;
  };

  void makeViews();
  void startScroll(double targetY, double seconds, std::function<void()> callback);
  void completeScroll();
  double rowPosition(int row) const;
  void ballMoverFinished(BallMover& mover, std::optional<CellPoint> cell);
  void fallOut(const BallViewPtr& view);
  // Drops the view from the field's index and unlinks its ball from it.
  void forgetBallView(const BallViewPtr& view);
  void tryRemoveBall(const std::shared_ptr<Ball>& ball);
  void removeAtEffectLabel(const std::shared_ptr<Ball>& ball, const platform::Clip* effect);
  void showDestroyBallWithBonus(const BallViewPtr& view, bool autoRemove,
                                std::shared_ptr<platform::Container> container, int scores);
  void showCollectionClip(const std::string& className, platform::Point stagePoint, platform::Container* stage,
                          const char* sound, std::function<void()> then);
  void playDestroySound(const platform::Clip& effect);
  void updateIceBalls(int timeDelta);
  void selectIceBall();
  void activateIceBall(IceBallView& view);
  void restartSpawner(int itemType);
  platform::Container* stageOf(const BallViewPtr& view) const;
  void dropMovers();
  // Plays a sound effect by class name through the audio manager (silent without one).
  static void playSound(const std::string& className);

  std::shared_ptr<GameField> gameFieldData_;
  Controller* controller_ = nullptr;
  Screen* screen_ = nullptr;
  std::weak_ptr<platform::Container> effectsContainer_;
  // The finished bursts and score popups, for the next ones.
  EffectClipPool effects_;
  static constexpr size_t kBurstsReady = 16;
  platform::Rect localBounds_;
  double movementDownSpeed_ = 0;
  std::optional<Scroll> scroll_;
  uint64_t scrollSerial_ = 0;
  BallViews ballViews_;
  std::unordered_map<const Ball*, BallViews::iterator> viewIndex_;
  std::vector<std::shared_ptr<BallMover>> fieldMovers_;
  std::vector<std::shared_ptr<BallItemSpawner>> itemSpawners_;
  std::shared_ptr<IceBall> selectedIceBall_;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
