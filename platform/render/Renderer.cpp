// The renderer: walks the display tree and draws it with cairo, never changing it.
#include "platform/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/core/Trace.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Graphic.h"
#include "platform/display/Shape.h"
#include "platform/display/SvgSource.h"
#include "platform/display/TextField.h"
#include "platform/render/RasterBlit.h"
#include "platform/render/SvgArt.h"
#include "platform/render/TextPainter.h"

namespace platform {
namespace {

// Cached texts and tinted copies unused for this many renders are let go.
constexpr int64_t kTextKeepRenders = 120;
constexpr int64_t kTintKeepRenders = 2;

cairo_matrix_t toCairo(const Matrix& m) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  return cm;
}

bool finite(const Matrix& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.tx) && std::isfinite(m.ty);
}

bool singular(const Matrix& m) { return std::abs(m.a * m.d - m.b * m.c) < 1e-12; }

double channel(double value, double multiplier, double offset) {
  return std::clamp(value * multiplier + offset, 0.0, 255.0) / 255.0;
}

void setColour(cairo_t* cr, uint32_t rgb, double alpha, const ColorTransform& c) {
  cairo_set_source_rgba(cr, channel((rgb >> 16) & 0xFF, c.redMultiplier, c.redOffset),
                        channel((rgb >> 8) & 0xFF, c.greenMultiplier, c.greenOffset),
                        channel(rgb & 0xFF, c.blueMultiplier, c.blueOffset),
                        std::clamp(alpha * c.alphaMultiplier + c.alphaOffset / 255.0, 0.0, 1.0));
}

void addStops(cairo_pattern_t* p, const std::vector<GradientStop>& stops, const ColorTransform& c) {
  for (const auto& s : stops) {
    cairo_pattern_add_color_stop_rgba(
        p, std::clamp(s.offset, 0.0, 1.0), channel((s.color >> 16) & 0xFF, c.redMultiplier, c.redOffset),
        channel((s.color >> 8) & 0xFF, c.greenMultiplier, c.greenOffset),
        channel(s.color & 0xFF, c.blueMultiplier, c.blueOffset),
        std::clamp(s.alpha * c.alphaMultiplier + c.alphaOffset / 255.0, 0.0, 1.0));
  }
}

// Sets the item's fill as the source; false when it has none.
bool setFill(cairo_t* cr, const Fill& f, const ColorTransform& c) {
  switch (f.kind) {
    case Fill::Kind::None: return false;
    case Fill::Kind::Solid: setColour(cr, f.color, f.alpha, c); return true;
    case Fill::Kind::Linear: {
      cairo_pattern_t* p = cairo_pattern_create_linear(f.from.x, f.from.y, f.to.x, f.to.y);
      addStops(p, f.stops, c);
      cairo_set_source(cr, p);
      cairo_pattern_destroy(p);
      return true;
    }
    case Fill::Kind::Radial: {
      cairo_pattern_t* p =
          cairo_pattern_create_radial(f.focal.x, f.focal.y, 0, f.center.x, f.center.y, std::max(0.0, f.radius));
      addStops(p, f.stops, c);
      cairo_set_source(cr, p);
      cairo_pattern_destroy(p);
      return true;
    }
  }
  return false;
}

void addItemPath(cairo_t* cr, const ShapeItem& item) {
  const Rect& r = item.rect;
  switch (item.kind) {
    case ShapeItem::Kind::Rect: cairo_rectangle(cr, r.x, r.y, r.width, r.height); break;
    case ShapeItem::Kind::RoundRect: {
      double rx = std::min(std::abs(item.radiusX), std::abs(r.width) / 2);
      double ry = std::min(std::abs(item.radiusY), std::abs(r.height) / 2);
      if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        break;
      }
      // Quarter ellipses in each corner, clockwise from the top right.
      constexpr double k = 0.5522847498;
      double x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
      cairo_new_sub_path(cr);
      cairo_move_to(cr, x0 + rx, y0);
      cairo_line_to(cr, x1 - rx, y0);
      cairo_curve_to(cr, x1 - rx + k * rx, y0, x1, y0 + ry - k * ry, x1, y0 + ry);
      cairo_line_to(cr, x1, y1 - ry);
      cairo_curve_to(cr, x1, y1 - ry + k * ry, x1 - rx + k * rx, y1, x1 - rx, y1);
      cairo_line_to(cr, x0 + rx, y1);
      cairo_curve_to(cr, x0 + rx - k * rx, y1, x0, y1 - ry + k * ry, x0, y1 - ry);
      cairo_line_to(cr, x0, y0 + ry);
      cairo_curve_to(cr, x0, y0 + ry - k * ry, x0 + rx - k * rx, y0, x0 + rx, y0);
      cairo_close_path(cr);
      break;
    }
    case ShapeItem::Kind::Ellipse: {
      if (r.width == 0 || r.height == 0) break;
      cairo_save(cr);
      cairo_translate(cr, r.x + r.width / 2, r.y + r.height / 2);
      cairo_scale(cr, r.width / 2, r.height / 2);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_close_path(cr);
      cairo_restore(cr);
      break;
    }
    case ShapeItem::Kind::Path: {
      bool started = false;
      Point pen{0, 0};
      for (const auto& op : item.path) {
        switch (op.kind) {
          case PathOp::Kind::Move: cairo_move_to(cr, op.p.x, op.p.y); started = true; break;
          case PathOp::Kind::Line:
            if (!started) cairo_move_to(cr, pen.x, pen.y);
            cairo_line_to(cr, op.p.x, op.p.y);
            started = true;
            break;
          case PathOp::Kind::Quad: {
            if (!started) cairo_move_to(cr, pen.x, pen.y);
            double cx, cy;
            cairo_get_current_point(cr, &cx, &cy);
            // The quadratic as a cubic with the same curve.
            cairo_curve_to(cr, cx + 2.0 / 3 * (op.c1.x - cx), cy + 2.0 / 3 * (op.c1.y - cy),
                           op.p.x + 2.0 / 3 * (op.c1.x - op.p.x), op.p.y + 2.0 / 3 * (op.c1.y - op.p.y), op.p.x,
                           op.p.y);
            started = true;
            break;
          }
          case PathOp::Kind::Cubic:
            if (!started) cairo_move_to(cr, pen.x, pen.y);
            cairo_curve_to(cr, op.c1.x, op.c1.y, op.c2.x, op.c2.y, op.p.x, op.p.y);
            started = true;
            break;
          case PathOp::Kind::Close: cairo_close_path(cr); break;
        }
        pen = op.p;
      }
      break;
    }
  }
}

// Where the renderer keeps a source's parsed art.
struct ArtHolder {
  std::shared_ptr<SvgArt> art;
};

// Pixel test for graphics: the art's drawn pixels at scale 1 (alpha above a quarter).
bool graphicPixelHit(const Graphic& g, Point local) {
  if (!g.source()) return false;
  SvgArt* art = Renderer::artFor(*g.source());
  if (!art) return false;
  // Any raster made for drawing will do; only art never drawn is rasterised for the test.
  const SvgArt::Raster& r = art->anyRaster();
  int px = static_cast<int>(std::floor((local.x - r.originX) * r.scale));
  int py = static_cast<int>(std::floor((local.y - r.originY) * r.scale));
  return (r.bitmap->getPixel32(px, py) >> 24) >= 64;
}

bool sameSettings(const TextFieldSettings& a, const TextFieldSettings& b) {
  return std::tie(a.text, a.font, a.size, a.bold, a.align, a.color, a.width, a.height, a.multiline, a.wordWrap,
                  a.letterSpacing) == std::tie(b.text, b.font, b.size, b.bold, b.align, b.color, b.width, b.height,
                                               b.multiline, b.wordWrap, b.letterSpacing);
}

TextStyle styleOf(const TextFieldSettings& s) {
  TextStyle t;
  t.size = s.size;
  t.bold = s.bold;
  t.color = s.color;
  t.align = s.align == TextAlign::Center  ? TextStyle::Align::Center
            : s.align == TextAlign::Right ? TextStyle::Align::Right
                                          : TextStyle::Align::Left;
  t.width = s.width;
  t.height = s.height;
  t.wordWrap = s.wordWrap;
  t.multiline = s.multiline;
  t.letterSpacing = s.letterSpacing;
  return t;
}

}  // namespace

struct Renderer::Context {
  cairo_t* cr = nullptr;
  Matrix toFrame;  // root space to the target's device space
  Rect cull;       // the target's drawable area in device space
  // The frame itself while nothing clips or groups the drawing: turned rasters go straight
  // into its pixels.
  BitmapData* direct = nullptr;
  int clipDepth = 0;
  int masksApplied = 0;
  // While a layer is drawn: the bitmaps its subtree shows.
  std::vector<std::pair<std::weak_ptr<BitmapData>, uint64_t>>* bitmaps = nullptr;
};

bool Renderer::TintKey::operator<(const TintKey& o) const {
  auto tie = [](const TintKey& k) {
    const ColorTransform& c = k.colour;
    return std::tie(k.source, k.version, c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier,
                    c.redOffset, c.greenOffset, c.blueOffset, c.alphaOffset);
  };
  return tie(*this) < tie(o);
}

Renderer::Renderer(int width, int height)
    : frame_(std::make_unique<BitmapData>(width, height, false, 0xFF000000)),
      pixelHitTest_(std::make_shared<const Graphic::PixelHitTest>(&graphicPixelHit)) {
  Graphic::lendPixelHitTest(pixelHitTest_);
}

Renderer::~Renderer() = default;

void Renderer::resize(int width, int height) {
  if (width == frame_->width() && height == frame_->height()) return;
  frame_ = std::make_unique<BitmapData>(width, height, false, 0xFF000000);
}

void Renderer::setDisplayScale(double scale) {
  if (!(scale > 0) || !std::isfinite(scale)) return;
  displayScale_ = scale;
}

SvgArt* Renderer::artFor(const SvgSource& source) {
  if (!source.renderData) {
    auto holder = std::make_shared<ArtHolder>();
    holder->art = SvgArt::fromText(source.svg(), source.registrationX(), source.registrationY(), source.name());
    source.renderData = holder;
  }
  return static_cast<ArtHolder*>(source.renderData.get())->art.get();
}

void Renderer::render(const DisplayObject& root) {
  ++renders_;
  stats_ = {};
  if (!frame_->valid()) return;
  cairo_t* cr = cairo_create(frame_->surface());
  cairo_set_source_rgb(cr, ((background_ >> 16) & 0xFF) / 255.0, ((background_ >> 8) & 0xFF) / 255.0,
                       (background_ & 0xFF) / 255.0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  Context ctx;
  ctx.cr = cr;
  ctx.toFrame = Matrix::concat(root.concatenatedMatrix().inverted(), root.matrix());
  ctx.cull = {0, 0, static_cast<double>(frame_->width()), static_cast<double>(frame_->height())};
  ctx.direct = frame_.get();
  drawNode(ctx, root, root.matrix(), {}, false);
  cairo_destroy(cr);
  frame_->markChanged();
  sweepCaches();
}

void Renderer::drawSubtree(cairo_t* cr, const DisplayObject& object, const Matrix& matrix,
                           const ColorTransform& colour) {
  ++renders_;
  stats_ = {};
  Context ctx;
  ctx.cr = cr;
  ctx.toFrame = Matrix::concat(object.concatenatedMatrix().inverted(), matrix);
  double x1, y1, x2, y2;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  cairo_restore(cr);
  ctx.cull = {x1, y1, x2 - x1, y2 - y1};
  // The colour given applies over the object's own: draw the object as if its parent had it.
  drawNode(ctx, object, matrix, colour, false);
  sweepCaches();
}

void Renderer::drawNode(Context& ctx, const DisplayObject& o, const Matrix& m, const ColorTransform& parentColour,
                        bool asMask) {
  if (!asMask) {
    if (!o.visible() || o.maskedObject() != nullptr) return;
  }
  ColorTransform c = asMask ? ColorTransform{} : o.colorTransform().concat(parentColour);
  if (!asMask && c.alphaMultiplier <= 0 && c.alphaOffset <= 0) return;
  if (!finite(m) || singular(m)) return;

  int maskMode = kMaskNone;
  Matrix maskMatrix;
  if (!asMask && o.mask()) {
    ++ctx.masksApplied;
    cairo_save(ctx.cr);
    maskMode = applyMask(ctx, *o.mask(), maskMatrix);
    if (maskMode == kMaskEmpty) {
      cairo_restore(ctx.cr);
      return;
    }
    if (maskMode == kMaskPixels) cairo_push_group(ctx.cr);
    ++ctx.clipDepth;
  }
  const bool layerable = !asMask && maskMode == kMaskNone && ctx.direct && ctx.clipDepth == 0 &&
                         o.parent() != nullptr && dynamic_cast<const Container*>(&o) != nullptr;
  if (layerable && drawFromLayer(ctx, o, m, c)) return;
  const int objectsBefore = stats_.objects;
  const int masksBefore = ctx.masksApplied;
  drawContent(ctx, o, m, c, asMask);
  if (layerable) {
    int drawn = stats_.objects - objectsBefore;
    noteLayerCandidate(o, m, c, drawn, ctx.masksApplied == masksBefore && drawn >= kLayerMinObjects);
  }
  if (maskMode == kMaskPixels) {
    // The content shows through the mask's drawn pixels (their alpha), within its boxes.
    cairo_pattern_t* content = cairo_pop_group(ctx.cr);
    cairo_push_group(ctx.cr);
    drawNode(ctx, *o.mask(), maskMatrix, {}, true);
    cairo_pattern_t* coverage = cairo_pop_group(ctx.cr);
    cairo_identity_matrix(ctx.cr);
    cairo_set_source(ctx.cr, content);
    cairo_mask(ctx.cr, coverage);
    cairo_pattern_destroy(coverage);
    cairo_pattern_destroy(content);
  }
  if (maskMode != kMaskNone) {
    --ctx.clipDepth;
    cairo_restore(ctx.cr);
  }
}

void Renderer::drawContent(Context& ctx, const DisplayObject& o, const Matrix& m, const ColorTransform& c,
                           bool asMask) {
  ++stats_.objects;
  drawOwn(ctx, o, m, c, asMask);
  if (auto* container = dynamic_cast<const Container*>(&o)) {
    for (const auto& child : container->children()) {
      if (!child) continue;
      drawNode(ctx, *child, Matrix::concat(child->matrix(), m), c, asMask);
    }
  }
}

void Renderer::noteLayerCandidate(const DisplayObject& o, const Matrix& m, const ColorTransform& c, int objects,
                                  bool cachable) {
  auto found = layers_.find(&o);
  if (found == layers_.end() && !cachable) return;  // only candidates are followed
  LayerEntry& e = found != layers_.end() ? found->second : layers_[&o];
  bool same = !e.alive.expired() && e.alive.lock().get() == &o && e.version == o.version() && e.matrix == m &&
              e.colour == c && e.scale == displayScale_ && e.lastRender == renders_ - 1;
  if (!same) {
    e = LayerEntry{};
    e.alive = o.sharedAs<const DisplayObject>();
    e.version = o.version();
    e.matrix = m;
    e.colour = c;
    e.scale = displayScale_;
  }
  e.objects = objects;
  e.cachable = cachable;
  e.stableRenders = same ? e.stableRenders + 1 : 1;
  e.lastRender = renders_;
}

bool Renderer::drawFromLayer(Context& ctx, const DisplayObject& o, const Matrix& m, const ColorTransform& c) {
  auto found = layers_.find(&o);
  if (found == layers_.end()) return false;
  LayerEntry& e = found->second;
  bool still = !e.alive.expired() && e.alive.lock().get() == &o && e.version == o.version() && e.matrix == m &&
               e.colour == c && e.scale == displayScale_ && e.lastRender == renders_ - 1;
  if (still && e.layer) {
    for (const auto& [bitmap, version] : e.bitmaps) {
      auto b = bitmap.lock();
      if (!b || b->version() != version) still = false;
    }
  }
  if (!still) {
    e.layer.reset();
    return false;
  }
  if (!e.layer) {
    if (!e.cachable || e.stableRenders < kLayerStableRenders) return false;
    // The subtree's box on the frame, with room for smoothed edges.
    std::optional<Rect> bounds;
    o.accumulateBounds(m, bounds);
    if (!bounds) return false;
    Rect box = bounds->intersected(ctx.cull);
    if (box.isEmpty()) return false;
    int x0 = static_cast<int>(std::floor(box.x)) - 2, y0 = static_cast<int>(std::floor(box.y)) - 2;
    int x1 = static_cast<int>(std::ceil(box.right())) + 2, y1 = static_cast<int>(std::ceil(box.bottom())) + 2;
    auto layer = std::make_shared<BitmapData>(x1 - x0, y1 - y0, true, 0);
    if (!layer->valid()) return false;
    Context lc;
    lc.cr = cairo_create(layer->surface());
    Matrix shift{1, 0, 0, 1, -static_cast<double>(x0), -static_cast<double>(y0)};
    lc.toFrame = Matrix::concat(ctx.toFrame, shift);
    lc.cull = {0, 0, static_cast<double>(layer->width()), static_cast<double>(layer->height())};
    lc.direct = layer.get();
    std::vector<std::pair<std::weak_ptr<BitmapData>, uint64_t>> bitmaps;
    lc.bitmaps = &bitmaps;
    drawContent(lc, o, Matrix::concat(m, shift), c, false);
    cairo_destroy(lc.cr);
    layer->markChanged();
    e.layer = std::move(layer);
    e.layerX = x0;
    e.layerY = y0;
    e.bitmaps = std::move(bitmaps);
    ++stats_.layersBuilt;
  } else {
    ++stats_.layersReused;
    // A layer painted into another's keeps watching its bitmaps through that one.
    if (ctx.bitmaps) ctx.bitmaps->insert(ctx.bitmaps->end(), e.bitmaps.begin(), e.bitmaps.end());
  }
  e.lastRender = renders_;
  cairo_t* cr = ctx.cr;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, e.layer->surface(), e.layerX, e.layerY);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  return true;
}

void Renderer::drawOwn(Context& ctx, const DisplayObject& o, const Matrix& m, const ColorTransform& c, bool asMask) {
  if (auto* shape = dynamic_cast<const Shape*>(&o)) {
    drawShape(ctx, *shape, m, c, asMask);
  } else if (auto* bitmap = dynamic_cast<const Bitmap*>(&o)) {
    if (ctx.bitmaps && bitmap->bitmapData())
      ctx.bitmaps->emplace_back(bitmap->bitmapData(), bitmap->bitmapData()->version());
    if (bitmap->bitmapData() && bitmap->bitmapData()->valid())
      drawRaster(ctx, bitmap->bitmapData(), m, 0, 0, 1, bitmap->smoothing(), c, asMask);
  } else if (auto* graphic = dynamic_cast<const Graphic*>(&o)) {
    if (!graphic->source()) return;
    SvgArt* art = artFor(*graphic->source());
    if (!art) return;
    const SvgArt::Raster& r = art->rasterAt(displayScale_);
    drawRaster(ctx, r.bitmap, m, r.originX, r.originY, r.scale, true, c, asMask);
  } else if (auto* text = dynamic_cast<const TextField*>(&o)) {
    if (text->text().empty()) return;
    const TextEntry& e = textFor(*text);
    drawRaster(ctx, e.bitmap, m, e.originX, e.originY, e.scale, true, c, asMask);
  }
}

void Renderer::drawShape(Context& ctx, const Shape& s, const Matrix& m, const ColorTransform& c, bool asMask) {
  const auto& items = s.graphics().items();
  if (items.empty()) return;
  if (auto b = s.graphics().bounds()) {
    Rect device = m.applyToRect(*b);
    if (device.intersected(ctx.cull).isEmpty() && !(device.width == 0 && device.height == 0)) {
      ++stats_.culled;
      return;
    }
  }
  cairo_t* cr = ctx.cr;
  cairo_save(cr);
  cairo_matrix_t cm = toCairo(m);
  cairo_set_matrix(cr, &cm);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  for (const auto& item : items) {
    cairo_new_path(cr);
    addItemPath(cr, item);
    if (asMask) {
      if (item.fill.kind != Fill::Kind::None) {
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
      }
      continue;
    }
    if (setFill(cr, item.fill, c)) cairo_fill_preserve(cr);
    if (item.stroke.enabled) {
      setColour(cr, item.stroke.color, item.stroke.alpha, c);
      double w = item.stroke.width;
      if (w <= 0) {
        // A hairline: one device pixel whatever the scale.
        double dx = 1, dy = 0;
        cairo_device_to_user_distance(cr, &dx, &dy);
        w = std::hypot(dx, dy);
      }
      cairo_set_line_width(cr, w);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke_preserve(cr);
    }
  }
  cairo_new_path(cr);
  cairo_restore(cr);
}

void Renderer::drawRaster(Context& ctx, const std::shared_ptr<BitmapData>& bitmap, const Matrix& m, double originX,
                          double originY, double scale, bool smooth, const ColorTransform& c, bool asMask) {
  if (!bitmap || !bitmap->valid() || !(scale > 0)) return;
  // Pixel (0, 0) of the raster sits at art point `origin`; one pixel is 1/scale art units.
  Matrix pm = Matrix::concat({1 / scale, 0, 0, 1 / scale, originX, originY}, m);
  Rect device = pm.applyToRect({0, 0, static_cast<double>(bitmap->width()), static_cast<double>(bitmap->height())});
  if (device.intersected(ctx.cull).isEmpty()) {
    ++stats_.culled;
    return;
  }
  ++stats_.rasters;
  std::shared_ptr<BitmapData> pixels = bitmap;
  double alpha = 1;
  if (!asMask) {
    alpha = std::clamp(c.alphaMultiplier, 0.0, 1.0);
    if (c.changesColour()) {
      // Colours are transformed on a cached copy; the alpha multiplier stays a paint alpha
      // unless an alpha offset must come after it.
      ColorTransform onPixels = c;
      if (c.alphaOffset == 0) {
        onPixels.alphaMultiplier = 1;
      } else {
        alpha = 1;
      }
      pixels = tinted(bitmap, onPixels);
      if (!pixels) return;
    }
  }
  cairo_t* cr = ctx.cr;
  bool axisAligned = pm.b == 0 && pm.c == 0;
  bool unitScale = axisAligned && std::abs(pm.a - 1) < 1e-9 && std::abs(pm.d - 1) < 1e-9;
  if (!axisAligned && smooth && ctx.direct && ctx.clipDepth == 0) {
    // Turned art straight into the frame: cairo's general bilinear path is slower.
    cairo_surface_t* target = ctx.direct->surface();
    cairo_surface_t* source = pixels->surface();
    cairo_surface_flush(target);
    cairo_surface_flush(source);
    RasterBlit::Pixels dst{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target)),
                           cairo_image_surface_get_stride(target), ctx.direct->width(), ctx.direct->height()};
    RasterBlit::Pixels src{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(source)),
                           cairo_image_surface_get_stride(source), pixels->width(), pixels->height()};
    RasterBlit::drawTransformed(dst, src, pm, alpha, 0, 0, dst.width, dst.height);
    cairo_surface_mark_dirty(target);
    return;
  }
  cairo_save(cr);
  // Unrotated rasters shown at their own pixel size land on whole pixels: sharp and fast.
  if (unitScale) {
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, pixels->surface(), std::round(pm.tx), std::round(pm.ty));
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  } else {
    cairo_matrix_t cm = toCairo(pm);
    cairo_set_matrix(cr, &cm);
    cairo_set_source_surface(cr, pixels->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  }
  if (alpha >= 1) {
    cairo_paint(cr);
  } else {
    cairo_paint_with_alpha(cr, alpha);
  }
  cairo_restore(cr);
}

int Renderer::applyMask(Context& ctx, const DisplayObject& mask, Matrix& maskMatrix) {
  // The mask's place: its own concatenated transform in the tree it lives in.
  maskMatrix = Matrix::concat(mask.concatenatedMatrix(), ctx.toFrame);
  cairo_t* cr = ctx.cr;
  bool needsPixels = false;
  cairo_new_path(cr);
  addMaskPath(ctx, mask, maskMatrix, needsPixels);
  // Shapes clip by their geometry; art first clips to its boxes, then masks by its pixels.
  cairo_identity_matrix(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  if (!(x2 > x1 && y2 > y1)) return kMaskEmpty;
  return needsPixels ? kMaskPixels : kMaskClip;
}

void Renderer::addMaskPath(Context& ctx, const DisplayObject& o, const Matrix& m, bool& needsPixels) {
  cairo_t* cr = ctx.cr;
  if (!finite(m) || singular(m)) return;
  cairo_matrix_t cm = toCairo(m);
  if (auto* shape = dynamic_cast<const Shape*>(&o)) {
    cairo_set_matrix(cr, &cm);
    for (const auto& item : shape->graphics().items())
      if (item.fill.kind != Fill::Kind::None) addItemPath(cr, item);
  } else if (auto b = o.ownBounds()) {
    // Bitmaps, texts and art mask with their box.
    if (dynamic_cast<const Graphic*>(&o)) needsPixels = true;
    cairo_set_matrix(cr, &cm);
    cairo_rectangle(cr, b->x, b->y, b->width, b->height);
  }
  if (auto* container = dynamic_cast<const Container*>(&o)) {
    for (const auto& child : container->children())
      if (child) addMaskPath(ctx, *child, Matrix::concat(child->matrix(), m), needsPixels);
  }
}

const Renderer::TextEntry& Renderer::textFor(const TextField& t) {
  TextEntry& e = texts_[&t];
  auto self = t.sharedAs<const DisplayObject>();
  bool sameObject = !e.alive.expired() && e.alive.lock().get() == &t;
  if (!sameObject || e.scale != displayScale_ || !sameSettings(e.settings, t.settings()) || !e.bitmap) {
    TextPainter::Raster r = TextPainter::rasterise(t.text(), styleOf(t.settings()), displayScale_);
    e.alive = self;
    e.settings = t.settings();
    e.scale = displayScale_;
    e.bitmap = r.bitmap;
    e.originX = r.originX;
    e.originY = r.originY;
    e.boxWidth = r.boxWidth;
    e.boxHeight = r.boxHeight;
    ++stats_.textRasters;
  }
  e.lastUsed = renders_;
  return e;
}

std::shared_ptr<BitmapData> Renderer::tinted(const std::shared_ptr<BitmapData>& source, const ColorTransform& c) {
  TintKey key{source.get(), source->version(), c};
  auto found = tints_.find(key);
  if (found != tints_.end() && !found->second.alive.expired()) {
    found->second.lastUsed = renders_;
    return found->second.bitmap;
  }
  auto copy = source->clone();
  copy->colorTransform(0, 0, copy->width(), copy->height(), c.redMultiplier, c.greenMultiplier, c.blueMultiplier,
                       c.alphaMultiplier, c.redOffset, c.greenOffset, c.blueOffset, c.alphaOffset);
  ++stats_.tintedCopies;
  tints_[key] = TintEntry{source, copy, renders_};
  return copy;
}

void Renderer::sweepCaches() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.alive.expired() || renders_ - it->second.lastUsed > kTextKeepRenders)
      it = texts_.erase(it);
    else
      ++it;
  }
  for (auto it = layers_.begin(); it != layers_.end();) {
    if (it->second.alive.expired() || it->second.lastRender < renders_)
      it = layers_.erase(it);
    else
      ++it;
  }
  for (auto it = tints_.begin(); it != tints_.end();) {
    if (it->second.alive.expired() || renders_ - it->second.lastUsed > kTintKeepRenders)
      it = tints_.erase(it);
    else
      ++it;
  }
}

}  // namespace platform
