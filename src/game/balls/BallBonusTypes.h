// The bonus item codes a colour ball may carry; the item acts when its ball is destroyed.
#pragma once

namespace pelloria {

class BallBonusTypes {
 public:
  static constexpr int NO_BONUS = 0;
  static constexpr int SPEED_UP = 1;   // the field moves down two rows after the shot
  static constexpr int CLOCK = 2;      // five seconds more for a time limit
  static constexpr int KEY = 3;        // the key of that cell, recorded at a win
  static constexpr int FLY = 4;        // one fly freed
  static constexpr int ADD_BALLS = 5;  // three shots more for a shots limit
  static constexpr int SLOWDOWN = 6;   // the field moves up two rows

  static constexpr int LAST = SLOWDOWN;
  static constexpr bool isBonus(int code) { return code >= NO_BONUS && code <= LAST; }
};

}  // namespace pelloria
