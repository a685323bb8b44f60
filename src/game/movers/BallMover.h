// Carries one ball through the field in straight stretches: works out in advance when it will
// touch a field ball, the top line or a side wall, bounces off the walls and reports the empty
// cell it has reached.
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <optional>

#include "game/gamefield/CellPoint.h"
#include "platform/core/Lifetime.h"
#include "platform/display/Point.h"

namespace pelloria {

class BallView;

class BallMover : public platform::Lifetime, public std::enable_shared_from_this<BallMover> {
 public:
  // Called once when the ball stops, with the cell it reached (none when the field has none).
  using Callback = std::function<void(BallMover&, std::optional<CellPoint>)>;

  static constexpr int COLLISION_NONE = 0;
  static constexpr int COLLISION_TYPE_BALL = 1;    // a field ball or the top line
  static constexpr int COLLISION_TYPE_BORDER = 2;  // a side wall
  // "Never", in whole milliseconds.
  static constexpr int NEVER = INT_MAX;

  BallMover(std::shared_ptr<BallView> ballView, Callback callback, bool bouncing = true);
  ~BallMover() override;
  BallMover(const BallMover&) = delete;
  BallMover& operator=(const BallMover&) = delete;

  // Plans the first stretch; a ball already touching a field ball reports before this
  // returns. A direction without an upward part is refused (false): the ball would never
  // reach anything.
  bool start(platform::Point vector, double speed);
  // Advances the ball by the frame's milliseconds, never past the end of the stretch. At a
  // wall a bouncing ball turns and plans anew; the rest of the frame is not travelled. A field
  // that moved since the plan is planned against anew first.
  void update(int timeDelta);
  // The cell for the point where the current stretch ends (asked right after start).
  std::optional<CellPoint> getDestinationCell() const;
  // Reports once: the cell given, or the nearest empty cell to where the ball is.
  void finish(std::optional<CellPoint> cell = std::nullopt);
  // A point of the flight layer (the ball clip's parent) in the field view's frame.
  platform::Point toFieldCoords(platform::Point point) const;
  platform::Point toFieldCoords() const;

  // Times of the planning, each in whole milliseconds (negative: behind the ball).
  int findBallCollisionTime() const;
  int timeToBallCollision(platform::Point ballPosition, platform::Point fieldBallCenter) const;
  int timeToPlankCollision(platform::Point fieldPosition) const;
  int timeToBorderCollision() const;

  std::shared_ptr<BallView> ballView;
  double speed = 0;
  platform::Point direction;
  Callback callback;
  bool isBouncing;
  int collisionType = COLLISION_NONE;
  int collisionTime = NEVER;
  int timeCounter = 0;
  bool isFinished = false;

 private:
  void findNextCollision();
  platform::Point position() const;

  // Where the flight layer's origin stood in the field's frame when the stretch was planned.
  platform::Point plannedFieldOffset_;
};

}  // namespace pelloria
