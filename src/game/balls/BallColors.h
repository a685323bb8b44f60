// The nine ball colour codes shared by the level files, the field and the views.
#pragma once

#include <array>

#include "platform/time/Random.h"

namespace pelloria {

class BallColors {
 public:
  static constexpr int BLUE = 2;
  static constexpr int GREEN = 3;
  static constexpr int LIGHT_BLUE = 4;
  static constexpr int RED = 5;
  static constexpr int LILAC = 6;
  static constexpr int ORANGE = 7;
  static constexpr int PINK = 8;
  static constexpr int TEAL = 9;
  static constexpr int YELLOW = 10;

  static constexpr int FIRST_COLOR_INDEX = 2;
  // Every colour code, ascending.
  static constexpr std::array<int, 9> colors{2, 3, 4, 5, 6, 7, 8, 9, 10};

  // True for the codes a colour ball may carry (2 to 10).
  static constexpr bool isColor(int code) { return code >= BLUE && code <= YELLOW; }

  // One of the nine colours, each with the same chance.
  static int getRandomColor(platform::RandomStream& random = platform::Random::play());
};

}  // namespace pelloria
