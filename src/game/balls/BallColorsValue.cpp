// The colour of the aiming line for each ball colour.
#include "game/balls/BallColorsValue.h"

#include <array>

#include "game/balls/BallColors.h"
#include "game/balls/color/ColorBall.h"

namespace pelloria {
namespace {
// By colour code from 2: blue, green, light blue, red, lilac, orange, pink, teal, yellow.
constexpr std::array<uint32_t, 9> kAimColors{0x0427BF, 0x009900, 0x00A7FF, 0xD40202, 0x7A0099,
                                             0xFF7E00, 0xFF007A, 0x00CC99, 0xFBF200};
}  // namespace

uint32_t BallColorsValue::getBallColor(const ColorBall& ball) { return colorValue(ball.color); }

uint32_t BallColorsValue::colorValue(int color) {
  if (!BallColors::isColor(color)) return 0x000000;
  return kAimColors[static_cast<size_t>(color - BallColors::FIRST_COLOR_INDEX)];
}

}  // namespace pelloria
