// Small vector arithmetic for aiming.
#pragma once

#include "platform/display/Point.h"

namespace pelloria {

struct MathHelper {
  // The vector from `from` to `to` scaled to length 1; (0, 0) when the two points are equal.
  static platform::Point calculateUnitVector(const platform::Point& from, const platform::Point& to);
};

}  // namespace pelloria
