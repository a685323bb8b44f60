// Alignment codes of the bitmap text field.
#pragma once

namespace pelloria {

struct ZtTextAlign {
  static constexpr int LEFT = 1;
  static constexpr int RIGHT = 2;
  static constexpr int CENTER = 3;
};

}  // namespace pelloria
