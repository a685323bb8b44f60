// Art drawn by code: a command list of rectangles, ellipses and paths; hit by its geometry.
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform {

class Shape : public DisplayObject {
 public:
  Shape() { graphics_.owner_ = this; }

  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }

  std::optional<Rect> ownBounds() const override { return graphics_.bounds(); }
  bool hitsOwnContent(Point local, bool shapeFlag) const override;
  void accumulateBounds(const Matrix& toTarget, std::optional<Rect>& acc) const override;

 private:
  Graphics graphics_;
};

}  // namespace platform
