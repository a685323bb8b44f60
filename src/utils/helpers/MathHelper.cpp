// Small vector arithmetic for aiming.
#include "utils/helpers/MathHelper.h"

#include <cmath>

namespace pelloria {

// Subtracts the points and divides the difference by its length: from (1, 1) to (4, 5) gives (0.6,
// 0.8).
platform::Point MathHelper::calculateUnitVector(const platform::Point& from, const platform::Point& to) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double length = std::hypot(dx, dy);
  // The negated comparison also catches a NaN length, which a plain test for 0 would let through.
  if (!(length > 0) || !std::isfinite(length)) return {0, 0};
  return {dx / length, dy / length};
}

}  // namespace pelloria
