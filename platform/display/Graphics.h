// The drawing commands of a shape: rectangles, rounded rectangles, ellipses, paths, fills, strokes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rect.h"

namespace platform {

struct GradientStop {
  double offset = 0;   // 0..1 along the gradient
  uint32_t color = 0;  // 0xRRGGBB
  double alpha = 1;
};

struct Fill {
  enum class Kind { None, Solid, Linear, Radial };
  Kind kind = Kind::None;
  uint32_t color = 0;  // solid: 0xRRGGBB
  double alpha = 1;    // solid
  std::vector<GradientStop> stops;
  Point from, to;  // linear: the gradient runs from `from` (offset 0) to `to` (offset 1)
  Point center;    // radial: offset 0 at the focal point, 1 on the circle
  Point focal;
  double radius = 0;
};

struct Stroke {
  bool enabled = false;
  double width = 1;
  uint32_t color = 0;
  double alpha = 1;
};

struct PathOp {
  enum class Kind { Move, Line, Quad, Cubic, Close };
  Kind kind = Kind::Move;
  Point p;       // the end point
  Point c1, c2;  // control points (quad uses c1)
};

// One drawn item, in the shape's own space.
struct ShapeItem {
  enum class Kind { Rect, RoundRect, Ellipse, Path };
  Kind kind = Kind::Rect;
  Rect rect;           // rect, round rect, ellipse (its bounding box)
  double radiusX = 0;  // round rect corners
  double radiusY = 0;
  std::vector<PathOp> path;  // path
  Fill fill;
  Stroke stroke;
};

class Shape;

class Graphics {
 public:
  Graphics() = default;
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // Forgets every item, the fill and the line style.
  void clear();
  // The fill for the items drawn from now on (until endFill).
  void beginFill(uint32_t rgb, double alpha = 1);
  void beginLinearGradientFill(std::vector<GradientStop> stops, Point from, Point to);
  void beginRadialGradientFill(std::vector<GradientStop> stops, Point center, double radius);
  void beginRadialGradientFill(std::vector<GradientStop> stops, Point center, double radius, Point focal);
  // Closes an open path and drops the fill.
  void endFill();
  // The outline for the items drawn from now on; lineStyle() with no width draws none.
  void lineStyle(double width, uint32_t rgb = 0, double alpha = 1);
  void lineStyle();

  void drawRect(double x, double y, double width, double height);
  // Corner sizes are the full width and height of the corner ellipse.
  void drawRoundRect(double x, double y, double width, double height, double ellipseWidth);
  void drawRoundRect(double x, double y, double width, double height, double ellipseWidth, double ellipseHeight);
  void drawCircle(double centerX, double centerY, double radius);
  void drawEllipse(double x, double y, double width, double height);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double controlX, double controlY, double x, double y);
  void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);

  // Replaces everything drawn by ready-made items (art data); fill and line style reset.
  void assign(std::vector<ShapeItem> items);

  // Items in drawing order (an open path is included as it stands).
  const std::vector<ShapeItem>& items() const { return items_; }
  // Everything drawn, outlines included; none when nothing is.
  std::optional<Rect> bounds() const;
  // Filled areas (at any alpha) and outlines cover the point.
  bool hitTest(Point p) const;
  // Adds the bounds of the items seen through a transform.
  void accumulateBounds(const Matrix& m, std::optional<Rect>& acc) const;

 private:
  friend class Shape;
  void changed();
  void closePath();
  ShapeItem& openPath();
  void add(ShapeItem item);

  Shape* owner_ = nullptr;
  std::vector<ShapeItem> items_;
  Fill fill_;
  Stroke stroke_;
  bool pathOpen_ = false;
  Point pen_;
};

}  // namespace platform
