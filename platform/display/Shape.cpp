// Art drawn by code; hit by its geometry.
#include "platform/display/Shape.h"

namespace platform {

bool Shape::hitsOwnContent(Point local, bool shapeFlag) const {
  if (!shapeFlag) {
    auto b = graphics_.bounds();
    return b && b->contains(local);
  }
  return graphics_.hitTest(local);
}

void Shape::accumulateBounds(const Matrix& toTarget, std::optional<Rect>& acc) const {
  graphics_.accumulateBounds(toTarget, acc);
}

}  // namespace platform
