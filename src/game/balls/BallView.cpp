// The on-screen object of one ball.
#include "game/balls/BallView.h"

#include <cmath>

#include "creators/BallViewCreator.h"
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
  switch (ball.bonusType) {
    case BallBonusTypes::SPEED_UP:
      return "BallIconSpeedUp";
    case BallBonusTypes::CLOCK:
      return "BallIconClock";
    case BallBonusTypes::KEY:
      return "BallIconKey";
    case BallBonusTypes::FLY: {
      const FlyType* fly = DataTypes::instance ? DataTypes::instance->getFlyTypeByExperimentId(ball.experimentId)
                                               : nullptr;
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

void installViewHooks() {
  Ball::viewHooks.bonusChanged = [](BallView& view) { view.updateBonusView(); };
  Ball::viewHooks.counterChanged = [](BallView& view) { view.updateView(); };
}

}  // namespace

void BallView::setCellDiameter(int cellDiameter) {
  diameter = cellDiameter;
  radius = cellDiameter / 2.0;
  collisionDiameter = static_cast<int>(std::ceil(cellDiameter * 0.7 - 1e-9));
  collisionDiameterSquared = collisionDiameter * collisionDiameter;
}

BallView::BallView(std::shared_ptr<Ball> ball) : ball_(std::move(ball)) {
  installViewHooks();
  viewComponent_ = BallViewCreator::createView(ball_.get());
  if (ball_) ball_->ballView = this;
  if (!viewComponent_) return;
  if (dynamic_cast<ColorBall*>(ball_.get())) updateBonusView();
  viewComponent_->setMouseEnabled(false);
  viewComponent_->setMouseChildren(false);
  desaturator = std::make_unique<DesaturatableClip>(viewComponent_);
  iconToTop();
}

BallView::~BallView() {
  if (viewComponent_) platform::Tweener::killTweensOf(*viewComponent_);
  if (ball_ && ball_->ballView == this) ball_->ballView = nullptr;
}

double BallView::x() const { return viewComponent_ ? viewComponent_->x() : 0; }
double BallView::y() const { return viewComponent_ ? viewComponent_->y() : 0; }

void BallView::setX(double value) {
  if (viewComponent_) viewComponent_->setX(value);
}

void BallView::setY(double value) {
  if (viewComponent_) viewComponent_->setY(value);
}

platform::Point BallView::getGlobalPoint() const {
  const platform::Point p = getPoint();
  if (!viewComponent_ || !viewComponent_->parent()) return p;
  return viewComponent_->parent()->localToGlobal(p);
}

void BallView::removeFromParent() {
  if (viewComponent_ && viewComponent_->parent()) viewComponent_->parent()->removeChild(viewComponent_.get());
}

void BallView::updateBonusView() {
  if (!viewComponent_) return;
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
  desaturatorBonus_ = std::make_unique<DesaturatableClip>(bonusClip_);
  viewComponent_->addChild(bonusClip_);
}

void BallView::iconToTop() {
  if (viewComponent_ && bonusClip_ && bonusClip_->parent() == viewComponent_.get()) viewComponent_->addChild(bonusClip_);
  // The frozen look stays over everything.
  if (viewComponent_ && freezeEffect_ && freezeEffect_->parent() == viewComponent_.get())
    viewComponent_->addChild(freezeEffect_);
}

void BallView::updateView() {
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

void BallView::inertBall(platform::Point vector, double distance, double duration, double returnDuration) {
  if (!viewComponent_) return;
  // A wobble that is over (or was cut short by a move) leaves no rest place behind.
  if (!platform::Tweener::isTweening(*viewComponent_)) wobbleRest_.reset();
  const platform::Point rest = wobbleRest_ ? *wobbleRest_ : getPoint();
  wobbleRest_ = rest;
  auto clip = viewComponent_;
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
  if (!viewComponent_ || !viewComponent_->parent()) return false;
  return viewComponent_->y() + viewComponent_->parent()->y() + diameter > 0;
}

void BallView::showFrozenEffect() {
  if (!viewComponent_) return;
  removeFrozenEffect();
  freezeEffect_ = BallViewCreator::createClip("frozenBall_effect");
  if (!freezeEffect_) return;
  freezeEffect_->setMouseEnabled(false);
  viewComponent_->addChild(freezeEffect_);
}

void BallView::removeFrozenEffect() {
  if (freezeEffect_ && freezeEffect_->parent()) freezeEffect_->parent()->removeChild(freezeEffect_.get());
  freezeEffect_.reset();
}

GameFieldView* BallView::gameField() const { return GameFieldView::instance; }

}  // namespace pelloria
