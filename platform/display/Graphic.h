// A vector art piece from SVG, drawn around its registration point; hit by its box.
#pragma once

#include <functional>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/display/SvgSource.h"

namespace platform {

class Graphic : public DisplayObject {
 public:
  Graphic() = default;
  explicit Graphic(std::shared_ptr<const SvgSource> source);
  ~Graphic() override;

  const std::shared_ptr<const SvgSource>& source() const { return source_; }
  void setSource(std::shared_ptr<const SvgSource> source);

  // The art's box in own space: its top-left is minus the registration point.
  std::optional<Rect> ownBounds() const override;
  // Without shapeFlag, or without a pixel test installed, the box counts.
  bool hitsOwnContent(Point local, bool shapeFlag) const override;

  // A test of the art's drawn pixels at a local point.
  using PixelHitTest = std::function<bool(const Graphic&, Point)>;
  // The drawing side lends one for as long as it keeps it: once its owner drops it (a renderer
  // that goes), the box counts again. Of several lent, the latest still kept answers.
  static void lendPixelHitTest(const std::shared_ptr<const PixelHitTest>& test);

 private:
  std::shared_ptr<const SvgSource> source_;
};

}  // namespace platform
