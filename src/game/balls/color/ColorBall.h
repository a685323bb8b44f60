// The ball that matches by colour: one to three layers and maybe a bonus item.
#pragma once

#include "game/balls/Ball.h"

namespace pelloria {

class ColorBall : public Ball {
 public:
  explicit ColorBall(int color, int removesNeeded = 1, int bonus = 0)
      : color(color), removesNeeded(removesNeeded), bonusType(bonus) {}

  // Colour code 2 to 10, fixed for the ball's life.
  const int color;
  // Hits that destroy the ball: 1 plain, 2 hard, 3 shield.
  int removesNeeded;
  // Bonus item code (BallBonusTypes); the field writes it directly before any view exists.
  int bonusType;
  // The experiment whose fly art a fly item shows.
  int experimentId = 0;

  // Counts one hit; true when this hit destroys the ball.
  bool tryRemove();
  int getRemovesLeft() const { return removesNeeded - removeCount_; }
  // A hard ball keeps its cell when hit: untouched with more than one layer, or hit with any left.
  bool isHardBall() const;
  // An untouched two-layer ball, which an 8-ball's frown turns to stone.
  bool isHardBallFor8() const { return removeCount_ == 0 && removesNeeded == 2; }

  // Sets the item and has the view redraw its icon.
  void setBonus(int type);
  void clearBonus() { setBonus(0); }

 private:
  int removeCount_ = 0;
};

}  // namespace pelloria
