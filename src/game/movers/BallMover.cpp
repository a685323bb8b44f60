// Carries one ball through the field in straight stretches.
#include "game/movers/BallMover.h"

#include <cmath>

#include "game/balls/Ball.h"
#include "game/balls/BallView.h"
#include "game/gamefield/GameField.h"
#include "game/gamefield/GameFieldView.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"

namespace pelloria {
namespace {

// A time in ms cut toward zero to whole ms; "never" for what lies beyond an int.
int wholeMillis(double t) {
  if (!std::isfinite(t) || t >= static_cast<double>(BallMover::NEVER)) return BallMover::NEVER;
  if (t <= -static_cast<double>(BallMover::NEVER)) return -BallMover::NEVER;
  return static_cast<int>(std::trunc(t));
}

}  // namespace

BallMover::BallMover(std::shared_ptr<BallView> ballView, Callback callback, bool bouncing)
    : ballView(std::move(ballView)), callback(std::move(callback)), isBouncing(bouncing) {}

BallMover::~BallMover() = default;

platform::Point BallMover::position() const { return ballView ? ballView->getPoint() : platform::Point{}; }

platform::Point BallMover::toFieldCoords(platform::Point point) const {
  const auto& clip = ballView ? ballView->viewComponent : nullptr;
  GameFieldView* field = GameFieldView::instance;
  if (!clip || !clip->parent() || !field) return point;
  return field->globalToLocal(clip->parent()->localToGlobal(point));
}

platform::Point BallMover::toFieldCoords() const { return toFieldCoords(position()); }

bool BallMover::start(platform::Point vector, double speedPerMs) {
  if (!(vector.y < 0) || !(speedPerMs > 0)) {
    platform::trace("A flight without an upward part or without speed was refused ({}, {}) at {}", vector.x, vector.y,
                    speedPerMs);
    return false;
  }
  direction = vector;
  speed = speedPerMs;
  findNextCollision();
  return true;
}

void BallMover::findNextCollision() {
  plannedFieldOffset_ = toFieldCoords(platform::Point{0, 0});
  collisionTime = NEVER;
  collisionType = COLLISION_NONE;
  const int t = findBallCollisionTime();
  timeCounter = 0;
  if (t == 0) {
    finish();
    return;
  }
  const int w = timeToBorderCollision();
  // A tie goes to the wall: the ball turns and looks for its contact anew from there.
  if (t > 0 && t < w) {
    collisionType = COLLISION_TYPE_BALL;
    collisionTime = t;
  } else {
    collisionType = COLLISION_TYPE_BORDER;
    collisionTime = w;
  }
}

int BallMover::timeToBallCollision(platform::Point p, platform::Point c) const {
  const double vx = direction.x * speed;
  const double vy = direction.y * speed;
  const double dx = p.x - c.x;
  const double dy = p.y - c.y;
  const double a = vx * vx + vy * vy;
  const double b = 2 * (vx * dx + vy * dy);
  const double k = dx * dx + dy * dy - BallView::collisionDiameterSquared;
  if (a <= 0) return k <= 0 ? 0 : -1;
  const double disc = b * b - 4 * a * k;
  if (disc < 0) return -1;
  double t;
  if (disc == 0) {
    t = -b / (2 * a);
  } else {
    const double root = std::sqrt(disc);
    const double t1 = (-b + root) / (2 * a);
    const double t2 = (-b - root) / (2 * a);
    // Already within the contact distance: touching now.
    if ((t1 <= 0 && t2 >= 0) || (t2 <= 0 && t1 >= 0)) return 0;
    t = std::min(t1, t2);
  }
  return wholeMillis(t);
}

int BallMover::findBallCollisionTime() const {
  GameFieldView* fieldView = GameFieldView::instance;
  const platform::Point p = toFieldCoords();
  const GameField* field = fieldView ? fieldView->gameFieldData().get() : nullptr;
  const Ball* own = ballView ? ballView->ball().get() : nullptr;
  if (field) {
    // The contact that comes first along the path decides, whatever its row: a lower row's
    // contact must not let the ball pass a ball it touches earlier.
    int best = -1;
    for (int y = field->rows() - 1; y >= 0; --y) {
      const auto& row = field->field[static_cast<size_t>(y)];
      for (int x = 0; x < static_cast<int>(row.size()); ++x) {
        const Ball* ball = row[static_cast<size_t>(x)].get();
        if (!ball || ball == own) continue;
        const int t = timeToBallCollision(p, fieldView->cellToScreen(x, y));
        if (t >= 0 && (best < 0 || t < best)) best = t;
      }
    }
    if (best >= 0) return best;
  }
  return timeToPlankCollision(p);
}

int BallMover::timeToPlankCollision(platform::Point fieldPosition) const {
  const double vy = direction.y * speed;
  if (vy == 0) return NEVER;
  return wholeMillis((BallView::radius - fieldPosition.y) / vy);
}

int BallMover::timeToBorderCollision() const {
  const double vx = direction.x * speed;
  if (vx == 0) return NEVER;
  GameFieldView* fieldView = GameFieldView::instance;
  platform::Rect bounds;
  double x = position().x;
  const auto& clip = ballView ? ballView->viewComponent : nullptr;
  auto* screen = fieldView ? fieldView->screen() : nullptr;
  auto screenClip = screen ? screen->screenClip() : nullptr;
  if (screenClip) {
    bounds = screen->gameFieldBounds();
    if (clip && clip->parent()) x = screenClip->globalToLocal(clip->parent()->localToGlobal(position())).x;
  } else if (fieldView) {
    // Without a play screen the walls are the field view's own area.
    bounds = fieldView->localBounds();
    x = toFieldCoords().x;
  }
  const double wall = vx > 0 ? bounds.right() - BallView::radius : bounds.left() + BallView::radius;
  // A ball already at or past the wall line turns at once.
  return std::max(0, wholeMillis((wall - x) / vx));
}

void BallMover::update(int timeDelta) {
  if (isFinished || collisionType == COLLISION_NONE || timeDelta <= 0) return;
  auto keep = shared_from_this();  // the report may drop the mover from its owner's list
  // The field moved since the stretch was planned (its lowering, a scroll, the helmet's
  // rewind): the contacts are found anew against the field where it stands now.
  if (toFieldCoords(platform::Point{0, 0}) != plannedFieldOffset_) {
    findNextCollision();
    if (isFinished) return;
  }
  const int step = std::min(collisionTime - timeCounter, timeDelta);
  timeCounter += step;
  if (ballView) {
    ballView->setX(ballView->x() + direction.x * speed * step);
    ballView->setY(ballView->y() + direction.y * speed * step);
  }
  if (timeCounter < collisionTime) return;
  if (collisionType == COLLISION_TYPE_BALL) {
    finish();
  } else if (isBouncing) {
    direction.x = -direction.x;
    findNextCollision();
  } else {
    finish();
  }
}

std::optional<CellPoint> BallMover::getDestinationCell() const {
  GameFieldView* fieldView = GameFieldView::instance;
  if (!fieldView || collisionTime == NEVER) return std::nullopt;
  const platform::Point p = position();
  const double travel = speed * (collisionTime - timeCounter);
  const platform::Point end = toFieldCoords({p.x + direction.x * travel, p.y + direction.y * travel});
  return fieldView->findNearestEmptyCell(end.x, end.y);
}

void BallMover::finish(std::optional<CellPoint> cell) {
  if (isFinished) return;
  auto keep = weak_from_this().lock();
  if (!cell) {
    GameFieldView* fieldView = GameFieldView::instance;
    const platform::Point p = toFieldCoords();
    if (fieldView) cell = fieldView->findNearestEmptyCell(p.x, p.y);
  }
  isFinished = true;
  collisionType = COLLISION_NONE;
  if (callback) {
    Callback cb = callback;
    cb(*this, cell);
  }
}

}  // namespace pelloria
