// The on-screen object of one ball.
#include "game/balls/BallView.h"

#include <cmath>

#include "game/balls/BallViewCreator.h"
#include "data/DataTypes.h"
#include "game/balls/BallBonusTypes.h"
#include "game/balls/DesaturatableClip.h"
#include "game/balls/color/ColorBall.h"
#include "game/gamefield/GameFieldView.h"
#include "platform/anim/Tweener.h"
#include "platform/display/Clip.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {
namespace {

// The icon's art class by item code; empty for no icon.
std::string iconClassName(const ColorBall& ball) {
  // NO_BONUS and unknown codes fall to the default, and the empty name tells updateBonusView to
  // leave the ball without an icon.
  switch (ball.bonusType) {
    case BallBonusTypes::SPEED_UP:
      return "BallIconSpeedUp";
    case BallBonusTypes::CLOCK:
      return "BallIconClock";
    case BallBonusTypes::KEY:
      return "BallIconKey";
    case BallBonusTypes::FLY: {
      // A fly's icon depends on the ball's experimentId, not on the item code alone; without
      // loaded data, a matching fly or an icon name, no icon is shown.
      const FlyType* fly =
          DataTypes::instance ? DataTypes::instance->getFlyTypeByExperimentId(ball.experimentId) : nullptr;
      if (!fly || !fly->ballIconName()) return {};
      return *fly->ballIconName();
    }
    case BallBonusTypes::ADD_BALLS:
      return "BallIconAddBalls";
    case BallBonusTypes::SLOWDOWN:
      return "BallIconSpeedSlow";
    default:
      return {};
  }
}

// Lets the ball classes ask for a redraw through plain function pointers without knowing BallView.
// Each new view installs the same two functions again, which changes nothing after the first.
void installViewHooks() {
  Ball::viewHooks.bonusChanged = [](BallView& view) { view.updateBonusView(); };
  Ball::viewHooks.counterChanged = [](BallView& view) { view.updateView(); };
}

}  // namespace

void BallView::setCellDiameter(int cellDiameter) {
  diameter = cellDiameter;
  radius = cellDiameter / 2.0;
  // The small subtraction keeps a product that should be whole, but comes out a hair above it,
  // from rounding up to the next pixel. A cell of 44 gives 30.8, so 31 and a square of 961; a cell
  // of 60 gives 42.
  collisionDiameter = static_cast<int>(std::ceil(cellDiameter * 0.7 - 1e-9));
  collisionDiameterSquared = collisionDiameter * collisionDiameter;
}

void BallView::resetSizes() {
  diameter = kStartDiameter;
  radius = kStartDiameter / 2.0;
  // The starting 43 is set apart from the formula: setCellDiameter(60) would give 42, so the two
  // calls are not interchangeable.
  collisionDiameter = kStartCollisionDiameter;
  collisionDiameterSquared = kStartCollisionDiameter * kStartCollisionDiameter;
}

// The base class is initialised before `ball_`, so the art is made from `ball` while the parameter
// still holds it; only then is it moved.
BallView::BallView(std::shared_ptr<Ball> ball)
    : AbstractViewManager(BallViewCreator::createView(ball.get())), ball_(std::move(ball)) {
  installViewHooks();
  if (ball_) ball_->ballView = this;
  if (!viewComponent) return;
  // The picture switch doesn't exist yet, so this call places the icon as if no hint were shown;
  // the iconToTop at the end corrects its place once `desaturator` is known.
  if (dynamic_cast<ColorBall*>(ball_.get())) updateBonusView();
  viewComponent->setMouseEnabled(false);
  viewComponent->setMouseChildren(false);
  desaturator = std::make_shared<DesaturatableClip>(viewComponent);
  iconToTop();
}

BallView::~BallView() {
  if (viewComponent) platform::Tweener::killTweensOf(*viewComponent);
  // Another view may have taken over the ball since, so the link is cleared only while it still
  // points here.
  if (ball_ && ball_->ballView == this) ball_->ballView = nullptr;
}

double BallView::x() const { return viewComponent ? viewComponent->x() : 0; }
double BallView::y() const { return viewComponent ? viewComponent->y() : 0; }

void BallView::setX(double value) {
  if (viewComponent) viewComponent->setX(value);
}

void BallView::setY(double value) {
  if (viewComponent) viewComponent->setY(value);
}

platform::Point BallView::getGlobalPoint() const {
  const platform::Point p = getPoint();
  // The clip's position is in its parent's coordinates, so the parent converts it; without a
  // parent the local point is returned unchanged.
  if (!viewComponent || !viewComponent->parent()) return p;
  return viewComponent->parent()->localToGlobal(p);
}

// Null while no shared_ptr owns the view, which includes the time its constructor runs.
std::shared_ptr<BallView> BallView::self() { return std::static_pointer_cast<BallView>(weak_from_this().lock()); }

void BallView::updateBonusView() {
  if (!viewComponent) return;
  // The old icon goes before anything can return early, so a ball that loses its item, or whose
  // new art is not found, doesn't keep the previous icon.
  if (bonusClip_ && bonusClip_->parent()) bonusClip_->parent()->removeChild(bonusClip_.get());
  bonusClip_.reset();
  desaturatorBonus_.reset();
  const auto* colorBall = dynamic_cast<const ColorBall*>(ball_.get());
  if (!colorBall) return;
  const std::string name = iconClassName(*colorBall);
  if (name.empty()) return;
  bonusClip_ = BallViewCreator::createClip(name);
  if (!bonusClip_) return;
  bonusClip_->setMouseEnabled(false);
  bonusClip_->setMouseChildren(false);
  // The icon gets its own picture switch, which applies the level's current black and white at
  // once, so an item added later matches its ball.
  desaturatorBonus_ = std::make_shared<DesaturatableClip>(bonusClip_);
  viewComponent->addChild(bonusClip_);
  iconToTop();
}

// Restores the stacking order after the pictures change: ball picture, item icon, frozen look. The
// parent checks keep a clip that was taken off from being put back.
void BallView::iconToTop() {
  if (viewComponent && bonusClip_ && bonusClip_->parent() == viewComponent.get()) {
    viewComponent->addChild(bonusClip_);
    // With the colour hints shown, the item moves to the ball's lower edge and leaves the
    // hint's symbol in the middle in sight.
    const bool hints =
        desaturator && desaturator->colorblind() && desaturator->currentMain() == desaturator->colorblind();
    // Both cases write position and scale, so turning the hints off brings the icon back to the
    // centre at full size.
    bonusClip_->setX(hints ? BONUS_HINT_SHIFT : 0);
    bonusClip_->setY(hints ? BONUS_HINT_SHIFT : 0);
    bonusClip_->setScaleX(hints ? BONUS_HINT_SCALE : 1);
    bonusClip_->setScaleY(hints ? BONUS_HINT_SCALE : 1);
  }
  // The frozen look stays over everything.
  if (viewComponent && freezeEffect_ && freezeEffect_->parent() == viewComponent.get())
    viewComponent->addChild(freezeEffect_);
}

void BallView::updateView() {
  // The ball's picture is switched first because iconToTop reads which picture is in use to place
  // the icon.
  if (desaturator) desaturator->updateView();
  if (desaturatorBonus_) desaturatorBonus_->updateView();
  iconToTop();
}

void BallView::activateDesaturation() {
  if (desaturator) desaturator->activateDesaturation();
  if (desaturatorBonus_) desaturatorBonus_->activateDesaturation();
  iconToTop();
}

void BallView::deactivateDesaturation() {
  if (desaturator) desaturator->deactivateDesaturation();
  if (desaturatorBonus_) desaturatorBonus_->deactivateDesaturation();
  iconToTop();
}

// `distance` is in pixels only for a vector of length 1, since the two are multiplied.
void BallView::inertBall(platform::Point vector, double distance, double duration, double returnDuration) {
  if (!viewComponent) return;
  // A wobble that is over (or was cut short by a move) leaves no rest place behind.
  if (!platform::Tweener::isTweening(*viewComponent)) wobbleRest_.reset();
  // A ball resting at x 100 and hit again while at 103 still takes 100 as its rest place; using
  // the current position would let it drift out of its cell with each hit.
  const platform::Point rest = wobbleRest_ ? *wobbleRest_ : getPoint();
  wobbleRest_ = rest;
  auto clip = viewComponent;
  // The way back starts only when the way out ends, and the rest place is forgotten only after the
  // return. Both callbacks use `this`, hence the life token.
  auto back = [this, clip, rest, returnDuration] {
    platform::Tweener::to(*clip, returnDuration, {{"x", rest.x}, {"y", rest.y}}, platform::Ease::linear,
                          platform::Callback([this] { wobbleRest_.reset(); }, lifeToken()));
  };
  platform::Tweener::to(*clip, duration, {{"x", rest.x + vector.x * distance}, {"y", rest.y + vector.y * distance}},
                        platform::Ease::linear, platform::Callback(back, lifeToken()));
}

void BallView::showFlyAnimation() {
  if (desaturator) desaturator->showAnimation("fly");
}

bool BallView::visibleOnField() const {
  if (!viewComponent || !viewComponent->parent()) return false;
  // With diameter 60 and the parent at -65, a clip at y 10 gives 5 and counts as visible; with the
  // parent at -70 the sum is 0 and it doesn't.
  return viewComponent->y() + viewComponent->parent()->y() + diameter > 0;
}

void BallView::showFrozenEffect() {
  if (!viewComponent) return;
  // Clearing first keeps repeated calls from stacking several effects on one ball.
  removeFrozenEffect();
  freezeEffect_ = BallViewCreator::createClip("frozenBall_effect");
  if (!freezeEffect_) return;
  freezeEffect_->setMouseEnabled(false);
  viewComponent->addChild(freezeEffect_);
}

void BallView::removeFrozenEffect() {
  if (freezeEffect_ && freezeEffect_->parent()) freezeEffect_->parent()->removeChild(freezeEffect_.get());
  freezeEffect_.reset();
}

GameFieldView* BallView::gameField() const { return GameFieldView::instance; }

}  // namespace pelloria
