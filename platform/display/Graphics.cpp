// The drawing commands of a shape.
#include "platform/display/Graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Shape.h"

namespace platform {
namespace {

// Curves become this many straight pieces for hit tests and bounds.
constexpr int kCurvePieces = 12;

// The control point is the second argument and the end point the third. The weights add up to 1:
// at t = 0.5 they are 0.25, 0.5 and 0.25, and at t = 0 and t = 1 the result is exactly a or b.
Point quadAt(Point a, Point c, Point b, double t) {
  const double u = 1 - t;
  return {u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y};
}

// The cubic counterpart of quadAt(), with both control points between the ends; at t = 0.5 the
// weights are 0.125, 0.375, 0.375 and 0.125.
Point cubicAt(Point a, Point c1, Point c2, Point b, double t) {
  const double u = 1 - t;
  const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
  return {w0 * a.x + w1 * c1.x + w2 * c2.x + w3 * b.x, w0 * a.y + w1 * c1.y + w2 * c2.y + w3 * b.y};
}

// The path as closed polygons (each subpath one polygon; open subpaths close for filling).
std::vector<std::vector<Point>> polygons(const std::vector<PathOp>& ops) {
  std::vector<std::vector<Point>> out;
  std::vector<Point> cur;
  Point pen;
  // Drops a subpath of a single point, such as a Move followed by another Move, so the polygons
  // handed on have at least two points.
  auto flush = [&] {
    if (cur.size() > 1) out.push_back(cur);
    cur.clear();
  };
  for (const auto& op : ops) {
    switch (op.kind) {
      case PathOp::Kind::Move:
        flush();
        cur.push_back(op.p);
        break;
      case PathOp::Kind::Line:
        // After a Close the list is empty although drawing may go on, so the new subpath has to
        // begin at the pen.
        if (cur.empty()) cur.push_back(pen);
        cur.push_back(op.p);
        break;
      case PathOp::Kind::Quad:
        if (cur.empty()) cur.push_back(pen);
        // Starts at 1 because the pen's point is already in the list; the last step has t = 1 and
        // lands on the end point.
        for (int i = 1; i <= kCurvePieces; ++i) cur.push_back(quadAt(pen, op.c1, op.p, double(i) / kCurvePieces));
        break;
      case PathOp::Kind::Cubic:
        if (cur.empty()) cur.push_back(pen);
        for (int i = 1; i <= kCurvePieces; ++i)
          cur.push_back(cubicAt(pen, op.c1, op.c2, op.p, double(i) / kCurvePieces));
        break;
      case PathOp::Kind::Close:
        if (!cur.empty()) {
          // Copied before flush() empties the list. The pen goes back to the start of the closed
          // subpath: after a Move to (0,0), two lines and a Close, a further Line starts at (0,0)
          // again.
          const Point first = cur.front();
          flush();
          pen = first;
          continue;
        }
        break;
    }
    if (op.kind != PathOp::Kind::Close) pen = op.p;
  }
  flush();
  return out;
}

// Outline polylines: like polygons, but a subpath is closed only when the path says so.
std::vector<std::pair<std::vector<Point>, bool>> polylines(const std::vector<PathOp>& ops) {
  std::vector<std::pair<std::vector<Point>, bool>> out;
  std::vector<Point> cur;
  Point pen;
  auto flush = [&](bool closed) {
    if (cur.size() > 1) out.emplace_back(cur, closed);
    cur.clear();
  };
  for (const auto& op : ops) {
    switch (op.kind) {
      case PathOp::Kind::Move:
        flush(false);
        cur.push_back(op.p);
        pen = op.p;
        break;
      case PathOp::Kind::Line:
        if (cur.empty()) cur.push_back(pen);
        cur.push_back(op.p);
        pen = op.p;
        break;
      case PathOp::Kind::Quad:
        if (cur.empty()) cur.push_back(pen);
        for (int i = 1; i <= kCurvePieces; ++i) cur.push_back(quadAt(pen, op.c1, op.p, double(i) / kCurvePieces));
        pen = op.p;
        break;
      case PathOp::Kind::Cubic:
        if (cur.empty()) cur.push_back(pen);
        for (int i = 1; i <= kCurvePieces; ++i)
          cur.push_back(cubicAt(pen, op.c1, op.c2, op.p, double(i) / kCurvePieces));
        pen = op.p;
        break;
      case PathOp::Kind::Close:
        // Read before flush() clears the points. A Close with no points collected leaves the pen
        // where it is and adds nothing.
        if (!cur.empty()) pen = cur.front();
        flush(true);
        break;
    }
  }
  flush(false);
  return out;
}

// Even-odd rule over all subpaths.
bool insidePolygons(const std::vector<std::vector<Point>>& polys, Point p) {
  // Casts a ray from the point towards greater x and flips the answer at each edge crossed. In a
  // square from 0 to 10, the point (5,5) has the right edge ahead at 10 and the left one behind at
  // 0, so one flip means inside. A second subpath around the same point flips it back, which makes
  // a hole.
  bool inside = false;
  for (const auto& poly : polys) {
    const size_t n = poly.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const Point a = poly[i], b = poly[j];
      // The uneven comparison counts a vertex lying exactly at p.y for one side alone, and skips
      // horizontal edges, so the division never meets a zero height.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
  }
  return inside;
}

// Projects p onto the line and clamps to the segment. From (0,0) to (10,0), the point (3,4) gives
// t = 0.3 and distance 4; (13,4) gives t = 1.3, clamped to 1, and distance 5. A segment of zero
// length uses a itself.
double segmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double qx = a.x + t * dx - p.x, qy = a.y + t * dy - p.y;
  return std::sqrt(qx * qx + qy * qy);
}

bool insideRoundRect(const ShapeItem& it, Point p) {
  const Rect& r = it.rect;
  if (!r.contains(p)) return false;
  // Radii are capped at half the side so that opposite corners cannot overlap. Without a positive
  // radius both ways the rectangle test above has already decided, and the divisions below are
  // avoided.
  const double rx = std::min(it.radiusX, r.width / 2), ry = std::min(it.radiusY, r.height / 2);
  if (rx <= 0 || ry <= 0) return true;
  // Which corner region, if any.
  const double cx = p.x < r.x + rx ? r.x + rx : (p.x > r.right() - rx ? r.right() - rx : p.x);
  const double cy = p.y < r.y + ry ? r.y + ry : (p.y > r.bottom() - ry ? r.bottom() - ry : p.y);
  // Away from the corners at least one of these is 0, so the point passes. In a 100 by 50 box at
  // the origin with radius 10, (2,2) is measured from (10,10): both are -0.8, the sum is 1.28, and
  // the point is outside.
  const double nx = (p.x - cx) / rx, ny = (p.y - cy) / ry;
  return nx * nx + ny * ny <= 1;
}

bool insideEllipse(const Rect& r, Point p) {
  // Keeps the divisions below from meeting a zero half-size; a flat ellipse has no inside.
  if (r.width <= 0 || r.height <= 0) return false;
  const double nx = (p.x - (r.x + r.width / 2)) / (r.width / 2);
  const double ny = (p.y - (r.y + r.height / 2)) / (r.height / 2);
  return nx * nx + ny * ny <= 1;
}

// Points along the outline of a non-path item, for stroke tests.
std::vector<Point> outlineOf(const ShapeItem& it) {
  std::vector<Point> pts;
  const Rect& r = it.rect;
  if (it.kind == ShapeItem::Kind::Rect) {
    pts = {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}, {r.x, r.y}};
  } else {
    // Ellipses and rounded corners: a fine polygon is close enough for a pointer.
    const int n = 64;
    for (int i = 0; i <= n; ++i) {
      const double a = 2 * M_PI * i / n;
      if (it.kind == ShapeItem::Kind::Ellipse) {
        pts.push_back({r.x + r.width / 2 + std::cos(a) * r.width / 2, r.y + r.height / 2 + std::sin(a) * r.height / 2});
      } else {
        // The signs of cosine and sine pick the corner whose centre is used. Where the angle
        // passes from one quarter to the next the centre jumps, and the segment across that jump
        // forms the straight side.
        const double rx = std::min(it.radiusX, r.width / 2), ry = std::min(it.radiusY, r.height / 2);
        const double ex = std::cos(a) >= 0 ? r.right() - rx : r.x + rx;
        const double ey = std::sin(a) >= 0 ? r.bottom() - ry : r.y + ry;
        pts.push_back({ex + std::cos(a) * rx, ey + std::sin(a) * ry});
      }
    }
  }
  return pts;
}

bool nearPolyline(const std::vector<Point>& pts, bool closed, Point p, double halfWidth) {
  for (size_t i = 1; i < pts.size(); ++i) {
    if (segmentDistance(p, pts[i - 1], pts[i]) <= halfWidth) return true;
  }
  // With two points the closing segment would only retrace the one already tested. For outlines
  // that repeat their first point it shrinks to a dot, which segmentDistance() can take.
  if (closed && pts.size() > 2 && segmentDistance(p, pts.back(), pts.front()) <= halfWidth) return true;
  return false;
}

// The extreme points of an item (outline width added by the caller).
std::vector<Point> hullOf(const ShapeItem& it) {
  if (it.kind == ShapeItem::Kind::Path) {
    std::vector<Point> pts;
    // polylines() leaves out single points, so a lone moveTo() does not stretch the bounds.
    for (const auto& poly : polylines(it.path)) pts.insert(pts.end(), poly.first.begin(), poly.first.end());
    return pts;
  }
  if (it.kind == ShapeItem::Kind::Rect) {
    const Rect& r = it.rect;
    return {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
  }
  return outlineOf(it);
}

}  // namespace

// Raises the owning shape's versions so that cached drawing is renewed; without an owner there is
// nothing to tell.
void Graphics::changed() {
  if (owner_) owner_->markChanged();
}

void Graphics::clear() {
  items_.clear();
  fill_ = {};
  stroke_ = {};
  pathOpen_ = false;
  pen_ = {};
  changed();
}

// The items bring their own fills and strokes. The current styles and pen are reset, so drawing
// afterwards does not pick up settings from before the swap.
void Graphics::assign(std::vector<ShapeItem> items) {
  items_ = std::move(items);
  fill_ = {};
  stroke_ = {};
  pathOpen_ = false;
  pen_ = {};
  changed();
}

// Ends the current item without adding a Close command, so an open outline stays open. The next
// line or curve starts a new item, with the styles then in force.
void Graphics::closePath() { pathOpen_ = false; }

void Graphics::beginFill(uint32_t rgb, double alpha) {
  // An item copies its styles when it is created, so the open path has to end before they change;
  // otherwise later lines would join it and keep the old fill. No change is reported, as nothing
  // has been drawn yet.
  closePath();
  fill_ = {};
  fill_.kind = Fill::Kind::Solid;
  fill_.color = rgb & 0xFFFFFF;
  fill_.alpha = alpha;
}

void Graphics::beginLinearGradientFill(std::vector<GradientStop> stops, Point from, Point to) {
  closePath();
  fill_ = {};
  fill_.kind = Fill::Kind::Linear;
  fill_.stops = std::move(stops);
  fill_.from = from;
  fill_.to = to;
}

void Graphics::beginRadialGradientFill(std::vector<GradientStop> stops, Point center, double radius) {
  // The focal point defaults to the centre.
  beginRadialGradientFill(std::move(stops), center, radius, center);
}

void Graphics::beginRadialGradientFill(std::vector<GradientStop> stops, Point center, double radius, Point focal) {
  closePath();
  fill_ = {};
  fill_.kind = Fill::Kind::Radial;
  fill_.stops = std::move(stops);
  fill_.center = center;
  fill_.focal = focal;
  fill_.radius = radius;
}

void Graphics::endFill() {
  // Fills close open subpaths by themselves, but strokes follow the commands, so this Close is
  // what draws the last edge of a filled outline. pathOpen_ guarantees that the last item is the
  // path in question.
  if (pathOpen_ && fill_.kind != Fill::Kind::None && !items_.empty()) {
    auto& path = items_.back().path;
    if (!path.empty() && path.back().kind != PathOp::Kind::Close) path.push_back({PathOp::Kind::Close, {}, {}, {}});
  }
  closePath();
  fill_ = {};
  changed();
}

void Graphics::lineStyle(double width, uint32_t rgb, double alpha) {
  closePath();
  stroke_.enabled = true;
  stroke_.width = width;
  stroke_.color = rgb & 0xFFFFFF;
  stroke_.alpha = alpha;
}

void Graphics::lineStyle() {
  closePath();
  stroke_ = {};
}

void Graphics::add(ShapeItem item) {
  // Needed before the push: while pathOpen_ is set, items_.back() must be the open path, or a
  // later lineTo() would add its commands to this item.
  closePath();
  item.fill = fill_;
  item.stroke = stroke_;
  items_.push_back(std::move(item));
  changed();
}

void Graphics::drawRect(double x, double y, double width, double height) {
  ShapeItem it;
  it.kind = ShapeItem::Kind::Rect;
  it.rect = {x, y, width, height};
  add(std::move(it));
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth) {
  drawRoundRect(x, y, width, height, ellipseWidth, ellipseWidth);
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
  ShapeItem it;
  it.kind = ShapeItem::Kind::RoundRect;
  it.rect = {x, y, width, height};
  // The arguments are full corner diameters, so 20 becomes a radius of 10.
  it.radiusX = ellipseWidth / 2;
  it.radiusY = ellipseHeight / 2;
  add(std::move(it));
}

void Graphics::drawCircle(double centerX, double centerY, double radius) {
  // Passes on the enclosing box: centre (50,50) with radius 10 becomes 40, 40, 20, 20.
  drawEllipse(centerX - radius, centerY - radius, 2 * radius, 2 * radius);
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
  ShapeItem it;
  it.kind = ShapeItem::Kind::Ellipse;
  it.rect = {x, y, width, height};
  add(std::move(it));
}

// Starts the item with a Move to the pen, so a lineTo() without a moveTo() carries on from the
// last pen position; drawRect() and its like do not move the pen. The returned reference holds
// until items_ next grows.
ShapeItem& Graphics::openPath() {
  if (!pathOpen_) {
    ShapeItem it;
    it.kind = ShapeItem::Kind::Path;
    it.fill = fill_;
    it.stroke = stroke_;
    it.path.push_back({PathOp::Kind::Move, pen_, {}, {}});
    items_.push_back(std::move(it));
    pathOpen_ = true;
  }
  return items_.back();
}

void Graphics::moveTo(double x, double y) {
  pen_ = {x, y};
  // In an open path this begins another subpath of the same item, which lets an inner outline cut
  // a hole. Otherwise the pen alone is noted, and openPath() uses it later.
  if (pathOpen_) {
    items_.back().path.push_back({PathOp::Kind::Move, pen_, {}, {}});
    changed();
  }
}

void Graphics::lineTo(double x, double y) {
  // openPath() has to run before pen_ is updated, because a new path starts from the old position.
  openPath().path.push_back({PathOp::Kind::Line, {x, y}, {}, {}});
  pen_ = {x, y};
  changed();
}

void Graphics::curveTo(double controlX, double controlY, double x, double y) {
  // The end point goes first in the command and the control point second, the reverse of the
  // argument order.
  openPath().path.push_back({PathOp::Kind::Quad, {x, y}, {controlX, controlY}, {}});
  pen_ = {x, y};
  changed();
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  openPath().path.push_back({PathOp::Kind::Cubic, {x, y}, {c1x, c1y}, {c2x, c2y}});
  pen_ = {x, y};
  changed();
}

void Graphics::accumulateBounds(const Matrix& m, std::optional<Rect>& acc) const {
  for (const auto& it : items_) {
    const std::vector<Point> pts = hullOf(it);
    if (pts.empty()) continue;
    // Half the stroke lies outside the outline, so that much is added on each side.
    const double half = it.stroke.enabled ? it.stroke.width / 2 : 0;
    double l = pts[0].x, t = pts[0].y, r = pts[0].x, b = pts[0].y;
    for (const auto& p : pts) {
      l = std::min(l, p.x);
      t = std::min(t, p.y);
      r = std::max(r, p.x);
      b = std::max(b, p.y);
    }
    Rect box{l - half, t - half, r - l + 2 * half, b - t + 2 * half};
    Rect out;
    // Without rotation the corners of the box map to the corners of the result, so transforming
    // the box is exact.
    if (m.b == 0 && m.c == 0) {
      out = m.applyToRect(box);
    } else {
      // Rotated: the transformed points give a tighter box than the transformed box.
      double ol = HUGE_VAL, ot = HUGE_VAL, orr = -HUGE_VAL, ob = -HUGE_VAL;
      for (const auto& p : pts) {
        const Point q = m.apply(p);
        ol = std::min(ol, q.x);
        ot = std::min(ot, q.y);
        orr = std::max(orr, q.x);
        ob = std::max(ob, q.y);
      }
      // How far a circle of radius `half` reaches along each axis once transformed: at 45 degrees
      // without scaling, a half-width of 1 still gives 1 both ways. For a circle of radius 10 the
      // points give about 20 across, where its turned box would give about 28.
      const double hx = half * std::hypot(m.a, m.c), hy = half * std::hypot(m.b, m.d);
      out = {ol - hx, ot - hy, orr - ol + 2 * hx, ob - ot + 2 * hy};
    }
    acc = acc ? acc->united(out) : out;
  }
}

std::optional<Rect> Graphics::bounds() const {
  std::optional<Rect> acc;
  accumulateBounds(Matrix{}, acc);
  return acc;
}

bool Graphics::hitTest(Point p) const {
  // Any item that is hit settles the answer, so stacking order does not matter, nor do the alphas
  // of fill and stroke.
  for (const auto& it : items_) {
    if (it.fill.kind != Fill::Kind::None) {
      switch (it.kind) {
        case ShapeItem::Kind::Rect:
          if (it.rect.contains(p)) return true;
          break;
        case ShapeItem::Kind::RoundRect:
          if (!it.rect.isEmpty() && insideRoundRect(it, p)) return true;
          break;
        case ShapeItem::Kind::Ellipse:
          if (insideEllipse(it.rect, p)) return true;
          break;
        case ShapeItem::Kind::Path:
          if (insidePolygons(polygons(it.path), p)) return true;
          break;
      }
    }
    if (it.stroke.enabled) {
      // Lines thinner than 1 are tested as if they were 1 wide, so a hairline can be hit within
      // 0.5 of its centre.
      const double half = std::max(it.stroke.width, 1.0) / 2;
      if (it.kind == ShapeItem::Kind::Path) {
        for (const auto& [pts, closed] : polylines(it.path)) {
          if (nearPolyline(pts, closed, p, half)) return true;
        }
      } else if (nearPolyline(outlineOf(it), true, p, half)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace platform
