// The ball kind codes of level cells and of a level's first balls.
#pragma once

namespace pelloria {

class BallTypes {
 public:
  static constexpr int NONE = 0;
  static constexpr int COLOR_BALL = 1;
  static constexpr int STONE = 2;
  static constexpr int METAL = 3;
  static constexpr int DESATURATOR = 4;
  static constexpr int SNOW = 5;
  static constexpr int FIXED = 6;
  static constexpr int SPIKE = 7;
  static constexpr int HARD = 8;
  static constexpr int SHIELD = 9;
  static constexpr int BOMB = 10;
  static constexpr int RAINBOW = 11;
  static constexpr int CALTRAP = 12;
  static constexpr int BALL8 = 13;
  static constexpr int ICE = 14;
  static constexpr int COLORBOMB = 15;
  static constexpr int POISON = 16;

  static constexpr int LAST = POISON;
  // Kinds whose cell carries a "color".
  static constexpr bool hasColor(int kind) { return kind == COLOR_BALL || kind == HARD || kind == SHIELD; }
  // Kinds from which a cell builds a ball (the others leave the cell empty).
  static constexpr bool buildsBall(int kind) {
    return kind >= COLOR_BALL && kind <= LAST && kind != BOMB && kind != COLORBOMB;
  }
};

}  // namespace pelloria
