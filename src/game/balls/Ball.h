// A ball of the level: in the field, in the cannon's queue or in flight. Base of every kind.
#pragma once

#include <optional>

#include "game/gamefield/CellPoint.h"

namespace pelloria {

class BallView;

class Ball {
 public:
  // Redraw calls into the ball views, installed by the view layer; unset, nothing is drawn.
  struct ViewHooks {
    void (*bonusChanged)(BallView& view) = nullptr;    // the item icon changed
    void (*counterChanged)(BallView& view) = nullptr;  // a poison counter went down
  };
  static ViewHooks viewHooks;

  Ball() = default;
  Ball(const Ball&) = delete;
  Ball& operator=(const Ball&) = delete;
  virtual ~Ball() = default;

  // The ball's cell: none until first placed, kept after removal.
  std::optional<CellPoint> cellPosition;
  // The view showing the ball; it sets and clears this itself and is not owned.
  BallView* ballView = nullptr;
  // The last hanging-test pass that reached the ball.
  int lastPassNumber = -1;

  void setPosition(int cellX, int cellY);
  void setPositionByPoint(const CellPoint& cell) { setPosition(cell.x, cell.y); }
  // The row of the ball's cell (0 before it was placed); loose metal balls are sorted by it.
  double y() const { return cellPosition ? static_cast<double>(cellPosition->y) : 0.0; }

  // Marks the ball as gone for good; never undone.
  void destroy() { destroyed_ = true; }
  bool destroyed() const { return destroyed_; }

 private:
  bool destroyed_ = false;
};

}  // namespace pelloria
