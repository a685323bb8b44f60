// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/display/Point.h"
#include "platform/display/Rect.h"

namespace platform {

struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Scale, then rotate (degrees, clockwise on screen), then move.
  static Matrix fromTransform(double x, double y, double scaleX, double scaleY, double rotationDegrees) {
    if (rotationDegrees == 0) return {scaleX, 0, 0, scaleY, x, y};
    const double r = rotationDegrees * M_PI / 180.0;
    const double cs = std::cos(r), sn = std::sin(r);
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
  }
  // Applies `inner` first, then `outer`.
  static Matrix concat(const Matrix& inner, const Matrix& outer) {
    return {outer.a * inner.a + outer.c * inner.b,
            outer.b * inner.a + outer.d * inner.b,
            outer.a * inner.c + outer.c * inner.d,
            outer.b * inner.c + outer.d * inner.d,
            outer.a * inner.tx + outer.c * inner.ty + outer.tx,
            outer.b * inner.tx + outer.d * inner.ty + outer.ty};
  }

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The inverse; a singular matrix (a zero scale) inverts to one that maps everything far away.
  Matrix inverted() const {
    const double det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, HUGE_VAL, HUGE_VAL};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  }
  // The bounding box of the transformed rectangle.
  Rect applyToRect(const Rect& r) const {
    const Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                        apply({r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rt = p[0].x, bt = p[0].y;
    for (const auto& q : p) {
      l = std::min(l, q.x);
      t = std::min(t, q.y);
      rt = std::max(rt, q.x);
      bt = std::max(bt, q.y);
    }
    return {l, t, rt - l, bt - t};
  }
  bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  bool operator==(const Matrix&) const = default;
};

}  // namespace platform
