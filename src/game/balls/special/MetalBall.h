// A metal ball: held only while a ball sits above it; cut loose, it rises instead of falling.
#pragma once

#include <optional>

#include "game/balls/special/SpecialBall.h"

namespace pelloria {

class MetalBall : public SpecialBall {
 public:
  MetalBall() : SpecialBall(false) {}

  // The cell it is rising to, kept by the field view while it flies.
  std::optional<CellPoint> reservedPlace;
};

}  // namespace pelloria
