// The on-screen object of one ball: its art with the item icon, the colour and black-and-white
// pictures, the wobble of a hit, the "fly" animation and the frozen look of a slowed shot.
// `viewComponent` is the ball's art clip; none for a ball without art.
#pragma once

#include <memory>
#include <optional>

#include "platform/display/Point.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace platform {
class Clip;
class DisplayObject;
}  // namespace platform

namespace pelloria {

class Ball;
class DesaturatableClip;
class GameFieldView;

class BallView : public AbstractViewManager {
 public:
  // Sizes shared by every view and by the shot flight; setCellDiameter sets them.
  static constexpr int kStartDiameter = 60;
  static constexpr int kStartCollisionDiameter = 43;
  static inline int diameter = kStartDiameter;
  static inline double radius = kStartDiameter / 2.0;
  // Distance between centres at which a flying ball touches a field ball.
  static inline int collisionDiameter = kStartCollisionDiameter;
  static inline int collisionDiameterSquared = kStartCollisionDiameter * kStartCollisionDiameter;
  // Diameter, half of it, the diameter × 0.7 rounded up, and its square.
  static void setCellDiameter(int cellDiameter);
  // Back to the sizes a run starts with, before any field sets them.
  static void resetSizes();
  // Where an item icon stands, and at what scale, while the ball shows its colour hint.
  static constexpr double BONUS_HINT_SHIFT = 19;
  static constexpr double BONUS_HINT_SCALE = 0.55;

  // Makes the ball's art (none for a ball without art), its item icon and its picture
  // switch; the ball's `ballView` points here from now on.
  explicit BallView(std::shared_ptr<Ball> ball);
  ~BallView() override;
  BallView(const BallView&) = delete;
  BallView& operator=(const BallView&) = delete;

  const std::shared_ptr<Ball>& ball() const { return ball_; }
  // This view as the shared object it lives in.
  std::shared_ptr<BallView> self();

  // The clip's position in its parent; 0 without a clip, where writes do nothing.
  double x() const;
  double y() const;
  void setX(double value);
  void setY(double value);
  platform::Point getPoint() const { return {x(), y()}; }
  // The position on the stage, through the clip's parent.
  platform::Point getGlobalPoint() const;

  // Shows the icon of the ball's current item (none for no item).
  void updateBonusView();
  // Applies the colour-hint setting and the level's black and white at once.
  virtual void updateView();
  // Fades the ball and its icon to black and white, or back (0.2 s).
  virtual void activateDesaturation();
  virtual void deactivateDesaturation();

  // The wobble of a hit: out along the vector by `distance` px, then back to its place.
  void inertBall(platform::Point vector, double distance, double duration, double returnDuration);
  // Both pictures play from "fly" (a metal ball rising, a caltrap going off).
  void showFlyAnimation();
  // In a container, with its centre less than a diameter above the top of the field area.
  bool visibleOnField() const;
  void showFrozenEffect();
  void removeFrozenEffect();

  bool hasFrozenEffect() const { return freezeEffect_ != nullptr; }
  const std::shared_ptr<platform::Clip>& bonusClip() const { return bonusClip_; }
  DesaturatableClip* desaturatorView() const { return desaturator.get(); }

 protected:
  GameFieldView* gameField() const;

  std::shared_ptr<DesaturatableClip> desaturator;

 private:
  void iconToTop();

  std::shared_ptr<Ball> ball_;
  std::shared_ptr<platform::Clip> bonusClip_;
  std::shared_ptr<DesaturatableClip> desaturatorBonus_;
  std::shared_ptr<platform::Clip> freezeEffect_;
  // Where the clip rests while a wobble runs, so a wobble that starts during another one
  // still returns the ball to its cell.
  std::optional<platform::Point> wobbleRest_;
};

using BallViewPtr = std::shared_ptr<BallView>;

}  // namespace pelloria
