// The colour of the aiming line for each ball colour.
#pragma once

#include <cstdint>

namespace pelloria {

class ColorBall;

class BallColorsValue {
 public:
  // The aiming-line colour (0xRRGGBB) of the ball's colour; black for a ball without one.
  static uint32_t getBallColor(const ColorBall& ball);
  // The same by colour code; black outside 2 to 10.
  static uint32_t colorValue(int color);
};

}  // namespace pelloria
