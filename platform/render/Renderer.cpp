// The renderer: walks the display tree and draws it with cairo, never changing it.
#include "platform/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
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

// Takes the affine over field by field, in the order cairo_matrix_init expects: x' = a*x + c*y +
// tx and y' = b*x + d*y + ty.
cairo_matrix_t toCairo(const Matrix& m) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  return cm;
}

bool finite(const Matrix& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) && std::isfinite(m.tx) &&
         std::isfinite(m.ty);
}

// Tests the determinant. A zero scale on one axis gives 0, and scaling both axes by 1e-7 gives
// 1e-14, so both count as singular. Callers skip such matrices because cairo cannot invert them:
// cairo_set_matrix would put the context into an error state, and later drawing on it would do
// nothing.
bool singular(const Matrix& m) { return std::abs(m.a * m.d - m.b * m.c) < 1e-12; }

// Applies the multiplier and offset in the 0 to 255 range and then scales to cairo's 0 to 1. A
// value of 200 with multiplier 1.5 and offset 0 reaches 300, is clamped to 255 and comes out as
// 1.0.
double channel(double value, double multiplier, double offset) {
  return std::clamp(value * multiplier + offset, 0.0, 255.0) / 255.0;
}

// Alpha is already a fraction, unlike the colour channels, so its offset is divided by 255 before
// it is added. Alpha 0.5 with multiplier 1 and offset 51 gives 0.5 + 0.2 = 0.7.
void setColour(cairo_t* cr, uint32_t rgb, double alpha, const ColorTransform& c) {
  cairo_set_source_rgba(cr, channel((rgb >> 16) & 0xFF, c.redMultiplier, c.redOffset),
                        channel((rgb >> 8) & 0xFF, c.greenMultiplier, c.greenOffset),
                        channel(rgb & 0xFF, c.blueMultiplier, c.blueOffset),
                        std::clamp(alpha * c.alphaMultiplier + c.alphaOffset / 255.0, 0.0, 1.0));
}

// The colour transform goes into each stop by the same arithmetic as setColour, so a gradient and
// a solid fill under one transform agree at the stops. Offsets outside 0 to 1 are pulled to the
// nearest end.
void addStops(cairo_pattern_t* p, const std::vector<GradientStop>& stops, const ColorTransform& c) {
  for (const auto& s : stops) {
    cairo_pattern_add_color_stop_rgba(p, std::clamp(s.offset, 0.0, 1.0),
                                      channel((s.color >> 16) & 0xFF, c.redMultiplier, c.redOffset),
                                      channel((s.color >> 8) & 0xFF, c.greenMultiplier, c.greenOffset),
                                      channel(s.color & 0xFF, c.blueMultiplier, c.blueOffset),
                                      std::clamp(s.alpha * c.alphaMultiplier + c.alphaOffset / 255.0, 0.0, 1.0));
  }
}

// Sets the item's fill as the source; false when it has none.
bool setFill(cairo_t* cr, const Fill& f, const ColorTransform& c) {
  switch (f.kind) {
    case Fill::Kind::None:
      return false;
    case Fill::Kind::Solid:
      setColour(cr, f.color, f.alpha, c);
      return true;
    case Fill::Kind::Linear: {
      cairo_pattern_t* p = cairo_pattern_create_linear(f.from.x, f.from.y, f.to.x, f.to.y);
      addStops(p, f.stops, c);
      cairo_set_source(cr, p);
      // cairo_set_source took its own reference, so this gives up just ours. Without it each
      // gradient drawn would leak a pattern.
      cairo_pattern_destroy(p);
      return true;
    }
    // The gradient runs from a circle of radius 0 at the focal point to the full circle around the
    // centre. A negative radius is treated as 0.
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

// Appends the item's outline to the current path in the item's own units; the caller sets the
// matrix first and fills, strokes or clips afterwards. It doesn't clear the path, because
// addMaskPath gathers many items into one.
void addItemPath(cairo_t* cr, const ShapeItem& item) {
  const Rect& r = item.rect;
  switch (item.kind) {
    case ShapeItem::Kind::Rect:
      cairo_rectangle(cr, r.x, r.y, r.width, r.height);
      break;
    case ShapeItem::Kind::RoundRect: {
      // Radii lose their sign and are held to half the side, so opposite corners can meet but not
      // cross. With a width of 10 and a radius of 8, rx becomes 5 and the straight top edge
      // shrinks to nothing.
      double rx = std::min(std::abs(item.radiusX), std::abs(r.width) / 2);
      double ry = std::min(std::abs(item.radiusY), std::abs(r.height) / 2);
      // Without a radius on both axes there is no corner to round, so a plain rectangle is enough.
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
      // Each curve leaves its straight edge and heads for the corner for k times the radius before
      // bending; with rx = 10 the first control point lies about 5.5 units past the end of the top
      // edge. The other three corners mirror this one.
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
      // A zero side would make the scale below non-invertible and put the context into an error
      // state, so a flat ellipse adds nothing to the path.
      if (r.width == 0 || r.height == 0) break;
      cairo_save(cr);
      cairo_translate(cr, r.x + r.width / 2, r.y + r.height / 2);
      // A unit circle under this scale becomes the ellipse. The path isn't part of what cairo_save
      // keeps and is stored already transformed, so the restore below puts the matrix back and
      // leaves the ellipse in place.
      cairo_scale(cr, r.width / 2, r.height / 2);
      // Starts a fresh subpath. Otherwise cairo_arc would join the current point, left by an
      // earlier item of a mask, to the start of the arc with a line.
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_close_path(cr);
      cairo_restore(cr);
      break;
    }
    case ShapeItem::Kind::Path: {
      bool started = false;
      // Where a path starts when its first operation draws instead of moving. The explicit move to
      // it also keeps such a path from continuing where the previous item's path ended.
      Point pen{0, 0};
      for (const auto& op : item.path) {
        switch (op.kind) {
          case PathOp::Kind::Move:
            cairo_move_to(cr, op.p.x, op.p.y);
            started = true;
            break;
          case PathOp::Kind::Line:
            if (!started) cairo_move_to(cr, pen.x, pen.y);
            cairo_line_to(cr, op.p.x, op.p.y);
            started = true;
            break;
          case PathOp::Kind::Quad: {
            if (!started) cairo_move_to(cr, pen.x, pen.y);
            double cx, cy;
            // The start of the curve is asked of cairo and not taken from pen, because after a
            // Close the current point is the start of the subpath. From (0, 0) with control point
            // (3, 3) and end (6, 0), the cubic's control points come out as (2, 2) and (4, 2).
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
          case PathOp::Kind::Close:
            cairo_close_path(cr);
            break;
        }
        pen = op.p;
      }
      break;
    }
  }
}

// Where the renderer keeps a source's parsed art.
struct ArtHolder {
  // Null when the source's text gave no art. artFor stores the holder even then, which is how a
  // failure is remembered.
  std::shared_ptr<SvgArt> art;
};

// Pixel test for graphics: the art's drawn pixels at scale 1 (alpha above a quarter).
bool graphicPixelHit(const Graphic& g, Point local) {
  if (!g.source()) return false;
  SvgArt* art = Renderer::artFor(*g.source());
  if (!art) return false;
  // Any raster made for drawing will do; only art never drawn is rasterised for the test.
  const SvgArt::Raster& r = art->anyRaster();
  // Floor, not a plain cast: a point 0.3 pixels left of the raster must give column -1, where
  // truncation would give 0 and test a pixel of the art.
  int px = static_cast<int>(std::floor((local.x - r.originX) * r.scale));
  int py = static_cast<int>(std::floor((local.y - r.originY) * r.scale));
  // The top byte of the pixel is its alpha, so 64 of 255 is the least that counts as a hit.
  return (r.bitmap->getPixel32(px, py) >> 24) >= 64;
}

// Decides whether textFor may keep a rasterised text. A setting that affects the text's look must
// be added here as well as to styleOf, or changing it would leave the old raster on screen.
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
  // An alignment other than Center or Right falls to Left.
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

// A node of the tree as the last render saw it: where it drew and what it covered.
struct Renderer::Seen {
  // Guards the raw pointer below: once the object is dead, a new one may be given the same
  // address, so compareSeen trusts `object` only while this has not expired.
  std::weak_ptr<const DisplayObject> alive;
  const DisplayObject* object = nullptr;
  // Compared to skip a whole unchanged subtree, so it has to cover changes in descendants as well
  // as the object's own placement.
  uint64_t version = 0;
  // Unlike `version`, compared to tell whether a moved leaf still has the same content, in which
  // case landing on the same pixels means nothing to redraw.
  uint64_t content = 0;
  Matrix device;          // its transform to the frame
  ColorTransform colour;  // its own
  bool visible = false;
  const DisplayObject* mask = nullptr;
  std::optional<Rect> box;  // the frame area it covered, with a pixel of room
  // A raster drawn at its own size lands on whole pixels: which.
  std::optional<std::pair<int64_t, int64_t>> pixel;
  // The children below are as drawn (else only this node's box is known).
  bool childrenKnown = false;
  // Matched by position with the container's children, null ones included, which keep an empty
  // record. Meaningful while childrenKnown is set.
  std::vector<Seen> children;
};

struct Renderer::Context {
  cairo_t* cr = nullptr;
  Matrix toFrame;  // root space to the target's device space
  Rect target;     // the target's area in device space
  Rect maskClip;   // what the masks on the way leave of it, whole pixels
  // The same where masks are rectangles, to the nearest pixel: turned and scaled rasters
  // are drawn by RasterBlit within it.
  Rect blitClip;
  // Turns false once a mask on the way is not a single upright rectangle. RasterBlit clips to
  // rectangles and nothing finer, so turned rasters then go through cairo, whose clip follows the
  // mask's real outline.
  bool rectMasks = true;
  Rect cull;  // what is being drawn: the mask clip within the boxes
  // The boxes drawn this render, disjoint (none: all of the target).
  const std::vector<Rect>* boxes = nullptr;
  // The frame itself while nothing groups the drawing: turned rasters go straight into its
  // pixels, within the boxes.
  BitmapData* direct = nullptr;
  int clipDepth = 0;
  // The masks applied on the way, in order, for layers drawn apart; a pixel mask rules
  // layers out below it.
  std::vector<const DisplayObject*> masks;
  bool pixelMask = false;
  // Off while building the backdrop, while filling a layer and in drawSubtree, so layers don't
  // nest and aren't made for a foreign target.
  bool layers = true;
  // Objects of the backdrop still to pass: shown by it, not drawn (or, building the backdrop,
  // the objects still to draw into it).
  int backdropLeft = 0;
  // Changes what backdropLeft means in drawNode: objects are drawn until the count reaches 0 and
  // then nothing more is, where a normal render skips that many and draws the rest.
  bool buildingBackdrop = false;
  // Where this render has drawn so far, besides the backdrop.
  std::optional<Rect> drawn;
  // Drawing the frame itself: what it shows is watched for changes the tree does not report.
  bool watch = false;
  // While a layer is drawn: the bitmaps its subtree shows.
  std::vector<std::pair<std::weak_ptr<BitmapData>, uint64_t>>* bitmaps = nullptr;

  // Whether a frame rectangle touches anything being drawn.
  bool touches(const Rect& r) const {
    // The cull rectangle spans all the boxes, gaps included, so passing this test isn't enough
    // when there are several; the loop below then asks each box.
    if (r.intersected(cull).isEmpty()) return false;
    if (!boxes) return true;
    for (const Rect& b : *boxes)
      if (!r.intersected(b).isEmpty()) return true;
    return false;
  }
  // Keeps one bounding rectangle, which may claim more than was really covered. That errs on the
  // right side: drawFromLayer merely declines a layer it could have used.
  void drewAt(const Rect& r) { drawn = drawn ? drawn->united(r) : r; }
};

bool Renderer::TintKey::operator<(const TintKey& o) const {
  // Ties references to the members, so comparing two keys copies nothing. The source's version is
  // part of the order, which gives changed pixels a new key.
  auto tie = [](const TintKey& k) {
    const ColorTransform& c = k.colour;
    return std::tie(k.source, k.version, c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier,
                    c.redOffset, c.greenOffset, c.blueOffset, c.alphaOffset);
  };
  return tie(*this) < tie(o);
}

// Call it on the newer key with the older one as argument; the expiry test is applied to `o`
// alone.
bool Renderer::BackdropKey::same(const BackdropKey& o) const {
  // `o` is the older key: its object, dead, may have left its address to this one.
  return object == o.object && !o.alive.expired() && version == o.version && matrix == o.matrix && colour == o.colour &&
         pixels == o.pixels && pixelsVersion == o.pixelsVersion;
}

Renderer::Renderer(int width, int height)
    : frame_(std::make_unique<BitmapData>(width, height, false, 0xFF000000)),
      pixelHitTest_(std::make_shared<const Graphic::PixelHitTest>(&graphicPixelHit)) {
  Graphic::lendPixelHitTest(pixelHitTest_);
}

Renderer::~Renderer() = default;

void Renderer::resize(int width, int height) {
  // Asking for the present size keeps the frame with its pixels and all caches. Otherwise
  // everything cut to the old size goes, including layers, which were clipped to the old frame.
  if (width == frame_->width() && height == frame_->height()) return;
  frame_ = std::make_unique<BitmapData>(width, height, false, 0xFF000000);
  seen_.reset();
  backdrop_.reset();
  backdropKeys_.clear();
  layers_.clear();
}

void Renderer::setDisplayScale(double scale) {
  // Written as !(scale > 0) so that NaN is refused too, together with zero, negative and infinite
  // scales; the current scale then stays in force.
  if (!(scale > 0) || !std::isfinite(scale) || scale == displayScale_) return;
  displayScale_ = scale;
  seen_.reset();
  backdrop_.reset();
  backdropKeys_.clear();
}

void Renderer::setBackground(uint32_t rgb) {
  if (rgb == background_) return;
  background_ = rgb;
  // Without a record of the last render the next one paints the whole frame, which it must, as the
  // new colour shows wherever nothing covers it.
  seen_.reset();
  backdrop_.reset();
  backdropKeys_.clear();
}

void Renderer::setRedrawChanged(bool on) {
  redrawChanged_ = on;
  // Changes made while this is off are not recorded, so an old record would be misleading later.
  // After switching on again the first render is a full one.
  if (!on) seen_.reset();
}

// Parses a source's text on first use and keeps the result on the source itself, so all graphics
// showing that source share one SvgArt.
SvgArt* Renderer::artFor(const SvgSource& source) {
  if (!source.renderData) {
    auto holder = std::make_shared<ArtHolder>();
    holder->art = SvgArt::fromText(source.svg(), source.registrationX(), source.registrationY(), source.name());
    if (holder->art) holder->art->setSource(&source);
    // Stored even when parsing failed, so a bad text is tried once and later calls return null at
    // once.
    source.renderData = holder;
  }
  return static_cast<ArtHolder*>(source.renderData.get())->art.get();
}

// ---- What objects draw, and where ----

const std::optional<Rect>& Renderer::extentOf(const DisplayObject& o) {
  DisplayObject::DrawnExtent& e = o.drawnExtent;
  if (e.contentVersion == o.contentVersion() && e.scale == displayScale_) return e.box;
  std::optional<Rect> box;
  int objects = 1;
  if (auto* shape = dynamic_cast<const Shape*>(&o)) {
    box = shape->graphics().bounds();
  } else if (auto* bitmap = dynamic_cast<const Bitmap*>(&o)) {
    box = bitmap->ownBounds();
  } else if (auto* graphic = dynamic_cast<const Graphic*>(&o)) {
    if (graphic->source()) {
      if (SvgArt* art = artFor(*graphic->source())) box = art->rasterBox(displayScale_);
    }
  } else if (auto* text = dynamic_cast<const TextField*>(&o)) {
    if (!text->text().empty()) {
      const TextFieldSettings& s = text->settings();
      // A field with a set height covers that whole box, at least 1 wide; without one, the text
      // has to be measured to know what it covers.
      box = s.height > 0 ? Rect{0, 0, std::max(1.0, s.width), s.height} : TextPainter::inkBox(s.text, styleOf(s));
    }
  }
  if (auto* container = dynamic_cast<const Container*>(&o)) {
    for (const auto& child : container->children()) {
      if (!child || !child->visible() || child->maskedObject()) continue;
      // Placing the child also refreshes its kept extent, so this has to come before its object
      // count is read on the next line.
      if (auto placed = placedExtentOf(*child)) box = box ? box->united(*placed) : *placed;
      objects += child->drawnExtent.objects;
    }
  }
  e.box = box;
  e.objects = objects;
  // The placed box was worked out from the old box. Forgetting it is needed here because a change
  // of display scale can alter the box while the object's version stays the same.
  e.placedVersion = ~0ull;
  e.contentVersion = o.contentVersion();
  e.scale = displayScale_;
  return e.box;
}

// The extent in the parent's space. It is recomputed when the object's version changes, as it
// depends on the object's matrix as well as its box, and this makes it cheap enough to cull
// children before composing any transform.
std::optional<Rect> Renderer::placedExtentOf(const DisplayObject& o) {
  const std::optional<Rect>& box = extentOf(o);
  if (!box) return std::nullopt;
  DisplayObject::DrawnExtent& e = o.drawnExtent;
  if (e.placedVersion != o.version()) {
    e.placed = o.matrix().applyToRect(*box);
    e.placedVersion = o.version();
  }
  return e.placed;
}

std::optional<Rect> Renderer::deviceBox(const DisplayObject& o, const Matrix& m) {
  const std::optional<Rect>& box = extentOf(o);
  if (!box) return std::nullopt;
  const Rect r = m.applyToRect(*box);
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
    return std::nullopt;
  // Smoothed edges and whole pixels: a pixel of room on every side.
  const double x0 = std::floor(r.x) - 1, y0 = std::floor(r.y) - 1;
  return Rect{x0, y0, std::ceil(r.right()) + 1 - x0, std::ceil(r.bottom()) + 1 - y0};
}

// A mask with no extent gives an empty rectangle, so intersecting with it leaves nothing, which is
// what such a mask lets through.
Rect Renderer::maskBox(const DisplayObject& mask, const Matrix& toFrame) {
  auto box = deviceBox(mask, Matrix::concat(mask.concatenatedMatrix(), toFrame));
  return box ? *box : Rect{};
}

// ---- The backdrop ----

bool Renderer::collectBackdropKeys(const DisplayObject& o, const Matrix& m, const ColorTransform& parentColour,
                                   std::vector<BackdropKey>& keys) {
  // The same objects, in the same order, as drawNode visits them.
  if (!o.visible() || o.maskedObject() != nullptr) return true;
  const ColorTransform c = o.colorTransform().concat(parentColour);
  if (c.alphaMultiplier <= 0 && c.alphaOffset <= 0) return true;
  if (!finite(m) || singular(m)) return true;
  // A masked object ends the list because drawNode handles backdrop objects before it reaches its
  // mask code, so a mask would be ignored there.
  if (o.mask() || static_cast<int>(keys.size()) >= kBackdropMaxObjects) return false;
  BackdropKey key;
  key.object = &o;
  key.alive = o.weak_from_this();
  key.matrix = m;
  key.colour = c;
  auto* container = dynamic_cast<const Container*>(&o);
  // Containers go without a version: it changes with anything below them, and a single moving
  // descendant would then unsettle the key of the root and leave no stable prefix at all.
  if (!container) key.version = o.version();
  if (auto* bitmap = dynamic_cast<const Bitmap*>(&o); bitmap && bitmap->bitmapData()) {
    // A bitmap's pixels can change without the object's own version moving, so they are compared
    // separately.
    key.pixels = bitmap->bitmapData().get();
    key.pixelsVersion = bitmap->bitmapData()->version();
  }
  keys.push_back(std::move(key));
  if (container) {
    for (const auto& child : container->children()) {
      if (child && !collectBackdropKeys(*child, Matrix::concat(child->matrix(), m), c, keys)) return false;
    }
  }
  return true;
}

// Keeps the longest run of leading objects that have stayed the same drawn into one bitmap. Each
// position has an age, the number of renders in a row its key has matched. Being a prefix is
// essential: a backdrop lies under everything else, so nothing in it may belong above an object
// that is still changing.
void Renderer::updateBackdrop(const DisplayObject& root) {
  std::vector<BackdropKey> keys;
  collectBackdropKeys(root, root.matrix(), {}, keys);
  std::vector<int> ages(keys.size(), 1);
  int stable = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i < firstKeys_.size() && keys[i].same(firstKeys_[i])) ages[i] = firstAges_[i] + 1;
    // Advances while the run is unbroken. With the first two positions old enough, the third new
    // and the fourth old enough, stable stops at 2.
    if (static_cast<int>(i) == stable && ages[i] >= kBackdropStableRenders) ++stable;
  }
  // Trailing containers add nothing to the picture.
  while (stable > 0 && keys[static_cast<size_t>(stable - 1)].version == 0 &&
         dynamic_cast<const Container*>(keys[static_cast<size_t>(stable - 1)].object)) {
    --stable;
  }
  // A backdrop stays usable while its keys are still the start of the new list, even if more
  // objects have settled since or new ones follow.
  bool valid = backdrop_ && backdropKeys_.size() <= keys.size();
  for (size_t i = 0; valid && i < backdropKeys_.size(); ++i) valid = keys[i].same(backdropKeys_[i]);
  if (!valid && backdrop_) {
    backdrop_.reset();
    backdropKeys_.clear();
    // Layers hold a copy of the backdrop's pixels beneath their own, so they compare this number
    // and are rebuilt when it moves.
    ++backdropGeneration_;
  }
  // Rebuilds when the settled run has become longer than what the backdrop holds. The keys are
  // copied before the list itself is moved into firstKeys_ below, and if building fails the
  // backdrop and its keys are left empty.
  if (stable > static_cast<int>(backdropKeys_.size()) && buildBackdrop(root, stable)) {
    backdropKeys_.assign(keys.begin(), keys.begin() + stable);
  }
  firstKeys_ = std::move(keys);
  firstAges_ = std::move(ages);
}

// Draws the first `objects` objects of the walk over the background colour, using the ordinary
// drawNode with its countdown. The old backdrop is gone even when false is returned.
bool Renderer::buildBackdrop(const DisplayObject& root, int objects) {
  backdrop_.reset();  // a frame's worth of pixels: not two at once
  backdropKeys_.clear();
  auto backdrop = std::make_unique<BitmapData>(frame_->width(), frame_->height(), false, 0xFF000000);
  if (!backdrop->valid()) return false;
  cairo_t* cr = cairo_create(backdrop->surface());
  cairo_set_source_rgb(cr, ((background_ >> 16) & 0xFF) / 255.0, ((background_ >> 8) & 0xFF) / 255.0,
                       (background_ & 0xFF) / 255.0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  Context ctx;
  ctx.cr = cr;
  ctx.toFrame = toFrame_;
  ctx.target = ctx.maskClip = ctx.blitClip =
      ctx.cull = {0, 0, static_cast<double>(backdrop->width()), static_cast<double>(backdrop->height())};
  ctx.direct = backdrop.get();
  ctx.layers = false;
  ctx.buildingBackdrop = true;
  ctx.backdropLeft = objects;
  // drawNode counts what it draws, and that work isn't part of the render's own figures. The
  // counters are put back before backdropsBuilt is raised, or that count would be lost too.
  const Stats before = stats_;
  drawNode(ctx, root, root.matrix(), {}, false);
  stats_ = before;
  cairo_destroy(cr);
  backdrop->markChanged();
  backdrop_ = std::move(backdrop);
  ++backdropGeneration_;
  ++stats_.backdropsBuilt;
  return true;
}

// ---- What changed ----

std::optional<std::pair<int64_t, int64_t>> Renderer::unitPixel(const DisplayObject& o, const Matrix& m) {
  // The raster's place as drawRaster works it out: drawn at its own size, it is rounded.
  double scale = 0, originX = 0, originY = 0;
  if (auto* graphic = dynamic_cast<const Graphic*>(&o)) {
    SvgArt* art = graphic->source() ? artFor(*graphic->source()) : nullptr;
    if (!art) return std::nullopt;
    art->rasterPlacement(displayScale_, scale, originX, originY);
  } else if (auto* bitmap = dynamic_cast<const Bitmap*>(&o)) {
    if (!bitmap->bitmapData()) return std::nullopt;
    scale = 1;
  } else if (auto* text = dynamic_cast<const TextField*>(&o)) {
    if (text->text().empty()) return std::nullopt;
    // Asking for a text's place may rasterise it, because origin and scale come from the raster.
    const TextEntry& e = textFor(*text);
    scale = e.scale;
    originX = e.originX;
    originY = e.originY;
  } else {
    return std::nullopt;
  }
  if (!(scale > 0)) return std::nullopt;
  // Maps raster pixels to frame pixels. A raster at scale 2 with originX -3, drawn through a
  // matrix with a = 2 and tx = 10.3, gets a = 1 and tx = -6 + 10.3 = 4.3, so it lands on column 4.
  const Matrix pm = Matrix::concat({1 / scale, 0, 0, 1 / scale, originX, originY}, m);
  // The same test of own size as in drawRaster. The two have to agree, since compareSeen and
  // signature take an equal pixel to mean equal output.
  if (pm.b != 0 || pm.c != 0 || std::abs(pm.a - 1) >= 1e-9 || std::abs(pm.d - 1) >= 1e-9) return std::nullopt;
  if (!std::isfinite(pm.tx) || !std::isfinite(pm.ty)) return std::nullopt;
  return std::pair{static_cast<int64_t>(std::round(pm.tx)), static_cast<int64_t>(std::round(pm.ty))};
}

// Overwrites the record with the object's present state and forgets its children. Whoever needs
// the old box as damage must take it before calling this.
void Renderer::recordSeen(Seen& s, const DisplayObject& o, const Matrix& m) {
  s.alive = o.weak_from_this();
  s.object = &o;
  s.version = o.version();
  s.content = o.contentVersion();
  s.device = m;
  s.colour = o.colorTransform();
  s.visible = o.visible();
  s.mask = o.mask().get();
  const bool shown = o.visible() && !o.maskedObject();
  // Hidden objects and objects serving as masks draw nothing themselves, so they have no box and
  // cause no damage.
  s.box = shown ? deviceBox(o, m) : std::nullopt;
  s.pixel = shown && !dynamic_cast<const Container*>(&o) ? unitPixel(o, m) : std::nullopt;
  s.childrenKnown = false;
  s.children.clear();
}

// Goes one level deep. A child container starts with its own children unknown, and compareSeen
// opens it up when it changes without moving as a whole.
void Renderer::recordChildren(Seen& s, const Container& c) {
  const auto& kids = c.children();
  s.children.resize(kids.size());
  for (size_t i = 0; i < kids.size(); ++i) {
    if (kids[i]) recordSeen(s.children[i], *kids[i], Matrix::concat(kids[i]->matrix(), s.device));
  }
  s.childrenKnown = true;
}

namespace {
// Damage outside the clip is dropped, as nothing there can have been visible.
void addDamage(std::vector<Rect>& damage, const std::optional<Rect>& box, const Rect& clip) {
  if (!box) return;
  const Rect r = box->intersected(clip);
  if (!r.isEmpty()) damage.push_back(r);
}
bool sameLinear(const Matrix& a, const Matrix& b) { return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d; }
}  // namespace

Renderer::LocalArea::LocalArea(const Matrix& m, const Rect& area) {
  // A square transform maps a frame area back to one box of the parent's space; anything
  // else tests every child in the frame.
  if (m.b != 0 || m.c != 0 || m.a == 0 || m.d == 0) return;
  // The area is widened by 2 on each side before mapping back. With scale 2 and an offset of 10,
  // frame columns 10 to 110 become 8 to 112 and then -1 to 51 in the parent's space.
  box_ = m.inverted().applyToRect({area.x - 2, area.y - 2, area.width + 4, area.height + 4});
  // If the mapping isn't finite, square_ stays unset and touches() answers yes to everything, so
  // the exact tests that follow it decide.
  square_ = std::isfinite(box_.x) && std::isfinite(box_.y) && std::isfinite(box_.width) && std::isfinite(box_.height);
}

bool Renderer::LocalArea::touches(const Rect& r) const {
  // Edges that meet count: a hairline has no area.
  return !square_ || (r.x <= box_.right() && box_.x <= r.right() && r.y <= box_.bottom() && box_.y <= r.bottom());
}

// Compares a node with its record, adds the frame areas that need repainting to `damage`, and
// brings the record up to date. Leaves give their old and new boxes; containers recurse if their
// children are known. `parent` maps the parent's space to the frame, and `parentStill` says it
// equals the matrix of the last render.
void Renderer::compareSeen(Seen& s, const DisplayObject& o, const Matrix& parent, bool parentStill, const Rect& clip,
                           std::vector<Rect>& damage) {
  // Unchanged below a parent that has not moved: not even its place needs working out.
  if (parentStill && s.version == o.version()) return;
  const Matrix m = Matrix::concat(o.matrix(), parent);
  if (s.version == o.version() && s.device == m) return;
  auto* container = dynamic_cast<const Container*>(&o);
  // Moved without turning or scaling, its colour, visibility and mask as they were.
  const bool shifted =
      sameLinear(m, s.device) && o.colorTransform() == s.colour && o.visible() == s.visible && o.mask().get() == s.mask;
  if (!container) {
    if (shifted && o.contentVersion() == s.content && s.pixel && unitPixel(o, m) == s.pixel) {
      // Less than a pixel: drawn on the same whole pixels.
      s.version = o.version();
      s.device = m;
      s.box = o.visible() && !o.maskedObject() ? deviceBox(o, m) : std::nullopt;
      return;
    }
    // The old place must be taken before recordSeen replaces it, and the new one after. Leaving
    // out the first would leave a ghost of the object where it was.
    addDamage(damage, s.box, clip);
    recordSeen(s, o, m);
    addDamage(damage, s.box, clip);
    return;
  }
  if (!shifted || !s.childrenKnown) {
    // All of it, before and now; its parts are looked at one by one from now on unless it
    // keeps changing as a whole.
    addDamage(damage, s.box, clip);
    recordSeen(s, o, m);
    addDamage(damage, s.box, clip);
    // Children are recorded when the container kept its look and orientation. One that turns,
    // scales or fades at each render stays unopened and costs two boxes instead of a walk.
    if (shifted) recordChildren(s, *container);
    return;
  }
  Rect inner = clip;
  // Outside the mask's box none of the children show, so their changes needn't be repainted there.
  // A move of the mask itself is found by checkWatches.
  if (o.mask()) inner = inner.intersected(maskBox(*o.mask(), toFrame_));
  const bool still = m == s.device;
  const LocalArea near(m, inner);
  // A child that has not changed itself and was and is outside the clip has no pixels to
  // redraw: its record may stay as it is (a big field, mostly out of sight, moving).
  auto compareChild = [&](Seen& child, const DisplayObject& kid) {
    if (!still && child.version == kid.version() && (!child.box || child.box->intersected(inner).isEmpty())) {
      auto placed = placedExtentOf(kid);
      if (!placed || !near.touches(*placed)) return;
    }
    compareSeen(child, kid, m, still, inner, damage);
  };
  const auto& kids = container->children();
  bool aligned = kids.size() == s.children.size();
  for (size_t i = 0; aligned && i < kids.size(); ++i) {
    // Besides the address, the record must belong to a living object: a dead child's address may
    // have been reused by a new child in the same position.
    aligned = kids[i].get() == s.children[i].object && !s.children[i].alive.expired();
  }
  if (aligned) {
    for (size_t i = 0; i < kids.size(); ++i) {
      if (kids[i]) compareChild(s.children[i], *kids[i]);
    }
  } else {
    // Children came, went or changed places: match them up.
    std::unordered_map<const DisplayObject*, size_t> before;
    for (size_t j = 0; j < s.children.size(); ++j) {
      // Records of dead children are left out, so a new object at an old address counts as new and
      // the old box is damaged with the removed ones below.
      if (!s.children[j].alive.expired()) before.emplace(s.children[j].object, j);
    }
    std::vector<bool> kept(s.children.size(), false);
    std::vector<Seen> now(kids.size());
    size_t last = 0;
    bool any = false;
    for (size_t i = 0; i < kids.size(); ++i) {
      if (!kids[i]) continue;
      auto found = before.find(kids[i].get());
      if (found != before.end() && !kept[found->second]) {
        const size_t j = found->second;
        kept[j] = true;
        // `last` is the highest old position matched so far in order. If A, B, C becomes B, A, C,
        // then B sets last to 1, A at old position 0 is behind it and its old and new boxes are
        // repainted, and C at 2 is compared as usual.
        if (any && j < last) {
          // Moved above children it was below: where it is, the order changed.
          addDamage(damage, s.children[j].box, inner);
          recordSeen(now[i], *kids[i], Matrix::concat(kids[i]->matrix(), m));
          addDamage(damage, now[i].box, inner);
          continue;
        }
        last = j;
        any = true;
        // The record moves to its new position and keeps its known children, so a child that
        // merely shifted in the list isn't treated as new.
        now[i] = std::move(s.children[j]);
        compareChild(now[i], *kids[i]);
      } else {
        recordSeen(now[i], *kids[i], Matrix::concat(kids[i]->matrix(), m));
        addDamage(damage, now[i].box, inner);
      }
    }
    for (size_t j = 0; j < s.children.size(); ++j) {
      // Not matched to any present child: it was removed or is dead, and what lay under it has to
      // show again.
      if (!kept[j]) addDamage(damage, s.children[j].box, inner);
    }
    s.children = std::move(now);
  }
  s.version = o.version();
  s.content = o.contentVersion();
  s.device = m;
  s.box = o.visible() && !o.maskedObject() ? deviceBox(o, m) : std::nullopt;
}

// Notes the mask's place and version at drawing time. A mask sits at its own place in the tree, so
// it can move without the masked object's version changing, and compareSeen would not see it
// there.
void Renderer::watchMask(const DisplayObject& o, const DisplayObject& mask, const Rect& drawn) {
  Watch& w = watches_[&o];
  w.alive = o.weak_from_this();
  w.mask = mask.weak_from_this();
  w.maskMatrix = mask.concatenatedMatrix();
  w.maskVersion = mask.version();
  w.drawn = drawn;
}

// Notes which pixels were shown and their version, because drawing into a BitmapData isn't
// reported through the tree.
void Renderer::watchBitmap(const Bitmap& b, const Rect& drawn) {
  Watch& w = watches_[&b];
  w.alive = b.weak_from_this();
  w.pixels = b.bitmapData().get();
  w.pixelsVersion = b.bitmapData() ? b.bitmapData()->version() : 0;
  w.drawn = drawn;
}

// Turns changes noticed through the watches into damage. Entries whose object has died or left
// this root are dropped, and each one kept takes over the present state, so a change is reported
// once.
void Renderer::checkWatches(const DisplayObject& root, std::vector<Rect>& damage) {
  const Rect frame{0, 0, static_cast<double>(frame_->width()), static_cast<double>(frame_->height())};
  for (auto it = watches_.begin(); it != watches_.end();) {
    auto o = it->second.alive.lock();
    if (!o || o->root() != &root) {
      it = watches_.erase(it);
      continue;
    }
    Watch& w = it->second;
    bool changed = false;
    if (auto* bitmap = dynamic_cast<const Bitmap*>(o.get())) {
      const BitmapData* pixels = bitmap->bitmapData().get();
      changed = pixels != w.pixels || (pixels && pixels->version() != w.pixelsVersion);
      w.pixels = pixels;
      w.pixelsVersion = pixels ? pixels->version() : 0;
    } else {
      auto mask = w.mask.lock();
      if (!mask || o->mask() != mask) {
        it = watches_.erase(it);  // a new mask is a change the tree reports
        continue;
      }
      changed = mask->version() != w.maskVersion || !(mask->concatenatedMatrix() == w.maskMatrix);
      w.maskMatrix = mask->concatenatedMatrix();
      w.maskVersion = mask->version();
    }
    if (changed) {
      // Repaints the area drawn last time as well as the present one below; a mask that moved
      // uncovers one place and covers another.
      damage.push_back(w.drawn);
      if (auto now = deviceBox(*o, Matrix::concat(o->concatenatedMatrix(), toFrame_))) {
        Rect r = now->intersected(frame);
        if (o->mask()) r = r.intersected(maskBox(*o->mask(), toFrame_));
        if (!r.isEmpty()) damage.push_back(r);
        w.drawn = r;
      }
    }
    ++it;
  }
}

// Turns damage into a small set of whole-pixel boxes inside the frame that don't overlap. That
// matters to drawing: a translucent raster blitted once per box would be blended twice where two
// boxes met.
std::vector<Renderer::Box> Renderer::mergeBoxes(const std::vector<Rect>& damage, int width, int height) {
  struct B {
    int x0, y0, x1, y1;
    int64_t area() const { return static_cast<int64_t>(x1 - x0) * (y1 - y0); }
    bool meets(const B& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    B with(const B& o) const {
      return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
  };
  std::vector<B> boxes;
  for (const Rect& r : damage) {
    // Rounds outwards to whole pixels and cuts to the frame; a rectangle with nothing left is
    // discarded by the test below.
    B b{std::max(0, static_cast<int>(std::floor(r.x))), std::max(0, static_cast<int>(std::floor(r.y))),
        std::min(width, static_cast<int>(std::ceil(r.right()))),
        std::min(height, static_cast<int>(std::ceil(r.bottom())))};
    if (b.x1 > b.x0 && b.y1 > b.y0) boxes.push_back(b);
  }
  // Overlapping boxes become one (the boxes must not overlap), and so do near ones whose
  // union adds little.
  constexpr int kMaxBoxes = 8;
  // Starts over after each merge, since the larger box may now meet one that was already passed.
  // It ends because each merge removes a box.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < boxes.size() && !merged; ++i) {
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const B u = boxes[i].with(boxes[j]);
        // Near boxes are joined when the union is at most 1.25 times their summed area. Two 10 x
        // 10 boxes side by side with a gap of 5 have a union of 250, and 1000 <= 1000 joins them;
        // with a gap of 6 it is 1040 and they stay apart.
        if (boxes[i].meets(boxes[j]) || u.area() * 4 <= (boxes[i].area() + boxes[j].area()) * 5) {
          boxes[i] = u;
          boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
      }
    }
    if (!merged && boxes.size() > kMaxBoxes) {
      // Too many: the pair whose union adds the least.
      size_t bi = 0, bj = 1;
      int64_t least = INT64_MAX;
      for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
          const int64_t extra = boxes[i].with(boxes[j]).area() - boxes[i].area() - boxes[j].area();
          if (extra < least) {
            least = extra;
            bi = i;
            bj = j;
          }
        }
      boxes[bi] = boxes[bi].with(boxes[bj]);
      boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
      // Forces another round, because the union made here may overlap a third box.
      merged = true;
    }
  }
  std::vector<Box> out;
  for (const B& b : boxes) out.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
  return out;
}

// ---- Drawing ----

void Renderer::render(const DisplayObject& root) {
  ++renders_;
  PixelCache::nextFrame();
  stats_ = {};
  redrawn_.clear();
  if (!frame_->valid()) return;
  const int w = frame_->width(), h = frame_->height();
  const Rect frameRect{0, 0, static_cast<double>(w), static_cast<double>(h)};
  // Undoes the root's full transform and applies its own matrix alone, so ancestors of the root
  // don't affect the picture. It has to be set before the backdrop, the comparison and the
  // watches, which all use it to place objects.
  toFrame_ = Matrix::concat(root.concatenatedMatrix().inverted(), root.matrix());
  updateBackdrop(root);

  std::vector<Box> boxes;
  // Comparing needs a record of this same, still living root; otherwise the whole frame is drawn
  // and recorded afresh.
  const bool compare = redrawChanged_ && seen_ && seenRoot_ == &root && !seen_->alive.expired();
  if (compare) {
    std::vector<Rect> damage;
    // An identity parent that counts as still lets an unchanged root return at the first test,
    // without a walk of the tree.
    compareSeen(*seen_, root, Matrix{}, true, frameRect, damage);
    checkWatches(root, damage);
    boxes = mergeBoxes(damage, w, h);
    // Smoothed shapes come out a little differently when a clip cuts them: a box that
    // touches one takes all of it in.
    for (int pass = 0; pass < 8 && !boxes.empty(); ++pass) {
      bool grew = false;
      for (auto it = loose_.begin(); it != loose_.end();) {
        auto shape = it->second.lock();
        if (!shape || shape->root() != &root) {
          it = loose_.erase(it);
          continue;
        }
        ++it;
        auto box = deviceBox(*shape, Matrix::concat(shape->concatenatedMatrix(), toFrame_));
        if (!box) continue;
        const Rect r = box->intersected(frameRect);
        if (r.isEmpty()) continue;
        bool touched = false, inside = false;
        for (const Box& b : boxes) {
          const Rect br{static_cast<double>(b.x), static_cast<double>(b.y), static_cast<double>(b.width),
                        static_cast<double>(b.height)};
          if (r.intersected(br).isEmpty()) continue;
          touched = true;
          inside = br.intersected(r) == r;
        }
        if (touched && !inside) {
          damage.push_back(r);
          grew = true;
        }
      }
      if (!grew) break;
      boxes = mergeBoxes(damage, w, h);
    }
    // Nothing visible changed: the frame stays as it is, is not marked as changed, and redrawn_
    // remains empty.
    if (boxes.empty()) {
      sweepCaches();
      return;
    }
  } else {
    boxes.push_back({0, 0, w, h});
    if (redrawChanged_) {
      seen_ = std::make_unique<Seen>();
      seenRoot_ = &root;
      recordSeen(*seen_, root, root.matrix());
      if (auto* container = dynamic_cast<const Container*>(&root)) recordChildren(*seen_, *container);
      // Both lists are filled again by the full drawing that follows.
      watches_.clear();
      loose_.clear();
    }
  }
  const bool whole = boxes.size() == 1 && boxes[0] == Box{0, 0, w, h};
  std::vector<Rect> rects;
  Rect all;
  for (const Box& b : boxes) {
    rects.push_back({static_cast<double>(b.x), static_cast<double>(b.y), static_cast<double>(b.width),
                     static_cast<double>(b.height)});
    // The rectangle around all boxes serves as the first, cheap culling test; the boxes themselves
    // are checked after it.
    all = rects.size() == 1 ? rects.back() : all.united(rects.back());
    stats_.pixels += static_cast<int64_t>(b.width) * b.height;
  }

  cairo_t* cr = cairo_create(frame_->surface());
  if (!whole) {
    // The boxes lie on whole pixels, so this clip has no soft edges and leaves the pixels outside
    // exactly as they were.
    for (const Rect& r : rects) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
  }
  // Replaces the old pixels in the boxes instead of blending over them.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  if (backdrop_) {
    cairo_set_source_surface(cr, backdrop_->surface(), 0, 0);
  } else {
    cairo_set_source_rgb(cr, ((background_ >> 16) & 0xFF) / 255.0, ((background_ >> 8) & 0xFF) / 255.0,
                         (background_ & 0xFF) / 255.0);
  }
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  Context ctx;
  ctx.cr = cr;
  ctx.toFrame = toFrame_;
  ctx.target = ctx.maskClip = ctx.blitClip = frameRect;
  ctx.cull = all;
  ctx.boxes = whole ? nullptr : &rects;
  ctx.direct = frame_.get();
  // As many objects are skipped in the walk as the backdrop was built with. The number must match
  // its keys, or objects would be drawn twice or be missing.
  ctx.backdropLeft = backdrop_ ? static_cast<int>(backdropKeys_.size()) : 0;
  ctx.watch = redrawChanged_;
  stats_.backdropObjects = ctx.backdropLeft;
  drawNode(ctx, root, root.matrix(), {}, false);
  cairo_destroy(cr);
  frame_->markChanged();
  redrawn_ = std::move(boxes);
  sweepCaches();
}

// Draws one object into a cairo context supplied by the caller. There is no direct pixel access,
// no backdrop and no record of damage, so turned rasters go through cairo's own filter here.
void Renderer::drawSubtree(cairo_t* cr, const DisplayObject& object, const Matrix& matrix,
                           const ColorTransform& colour) {
  ++renders_;
  stats_ = {};
  Context ctx;
  ctx.cr = cr;
  // Masks are placed by their concatenated transform, so this takes that space back to the object
  // and on through `matrix`, keeping a mask in step with the object it cuts.
  ctx.toFrame = Matrix::concat(object.concatenatedMatrix().inverted(), matrix);
  double x1, y1, x2, y2;
  cairo_save(cr);
  // cairo reports clip extents in user space. With the identity they come out in device space, in
  // which the context's rectangles are kept.
  cairo_identity_matrix(cr);
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  cairo_restore(cr);
  ctx.target = ctx.maskClip = ctx.blitClip = ctx.cull = {x1, y1, x2 - x1, y2 - y1};
  ctx.layers = false;
  // The colour given applies over the object's own: draw the object as if its parent had it.
  drawNode(ctx, object, matrix, colour, false);
  sweepCaches();
}

// Draws one object with its mask and descendants. `m` already includes the object's own matrix,
// while `parentColour` doesn't yet include its colour. With `asMask` the object is drawn for its
// coverage: visibility, colour and culling are all left aside.
void Renderer::drawNode(Context& ctx, const DisplayObject& o, const Matrix& m, const ColorTransform& parentColour,
                        bool asMask) {
  if (!asMask) {
    if (!o.visible() || o.maskedObject() != nullptr) return;
  }
  ColorTransform c = asMask ? ColorTransform{} : o.colorTransform().concat(parentColour);
  // An alpha offset can bring back an object whose multiplier is 0, so both must be non-positive
  // before it is skipped.
  if (!asMask && c.alphaMultiplier <= 0 && c.alphaOffset <= 0) return;
  if (!finite(m) || singular(m)) return;

  auto* container = dynamic_cast<const Container*>(&o);
  if (ctx.buildingBackdrop || ctx.backdropLeft > 0) {
    // The backdrop's objects: counted off in the order collectBackdropKeys met them.
    if (ctx.backdropLeft == 0) return;
    --ctx.backdropLeft;
    if (ctx.buildingBackdrop) {
      ++stats_.objects;
      drawOwn(ctx, o, m, c, false);
    }
    // The children are visited even when the container itself was counted off, because the count
    // may run out among them; those after that point take the normal path and are drawn over the
    // backdrop.
    if (container) {
      for (const auto& child : container->children()) {
        if (child) drawNode(ctx, *child, Matrix::concat(child->matrix(), m), c, false);
      }
    }
    return;
  }
  // Returning here also skips the descendants, which is correct because the box includes them.
  if (!asMask) {
    auto box = deviceBox(o, m);
    if (!box || !ctx.touches(*box)) {
      ++stats_.culled;
      return;
    }
  }

  int maskMode = kMaskNone;
  Matrix maskMatrix;
  // clipToMask narrows these for the subtree; siblings drawn later need them back as they were.
  const Rect maskClipBefore = ctx.maskClip, blitClipBefore = ctx.blitClip, cullBefore = ctx.cull;
  const bool pixelMaskBefore = ctx.pixelMask, rectMasksBefore = ctx.rectMasks;
  if (!asMask && o.mask()) {
    cairo_save(ctx.cr);
    maskMode = clipToMask(ctx, *o.mask(), maskMatrix);
    // clipToMask leaves the context's fields untouched in this case, so undoing the cairo state is
    // enough.
    if (maskMode == kMaskEmpty) {
      cairo_restore(ctx.cr);
      return;
    }
    if (ctx.watch) {
      if (auto box = deviceBox(o, m)) watchMask(o, *o.mask(), box->intersected(ctx.maskClip));
    }
    if (maskMode == kMaskPixels) {
      // The content goes to a separate surface so the mask's alpha can be applied to all of it at
      // once. Until the group is popped nothing may write straight into the frame's pixels, which
      // is what pixelMask prevents for both layers and RasterBlit.
      cairo_push_group(ctx.cr);
      ctx.pixelMask = true;
    }
  }
  // The root is excluded, and so is a target without direct pixel access or one inside a pixel
  // mask, since a layer is an opaque copy of finished frame pixels.
  const bool layerable = !asMask && ctx.layers && !ctx.pixelMask && ctx.direct && container && o.parent() != nullptr;
  if (!(layerable && drawFromLayer(ctx, o, m, c))) drawContent(ctx, o, m, c, asMask);
  if (maskMode == kMaskPixels) {
    // The content shows through the mask's drawn pixels (their alpha), within its boxes.
    cairo_pattern_t* content = cairo_pop_group(ctx.cr);
    cairo_push_group(ctx.cr);
    // Draws the mask's own pixels; their alpha then weighs the content in cairo_mask.
    drawNode(ctx, *o.mask(), maskMatrix, {}, true);
    cairo_pattern_t* coverage = cairo_pop_group(ctx.cr);
    cairo_identity_matrix(ctx.cr);
    cairo_set_source(ctx.cr, content);
    cairo_mask(ctx.cr, coverage);
    cairo_pattern_destroy(coverage);
    cairo_pattern_destroy(content);
  }
  // Undoes what clipToMask did, mirroring it step by step; cairo_restore removes the clip itself.
  if (maskMode != kMaskNone) {
    --ctx.clipDepth;
    ctx.masks.pop_back();
    ctx.maskClip = maskClipBefore;
    ctx.blitClip = blitClipBefore;
    ctx.cull = cullBefore;
    ctx.pixelMask = pixelMaskBefore;
    ctx.rectMasks = rectMasksBefore;
    cairo_restore(ctx.cr);
  }
}

void Renderer::drawContent(Context& ctx, const DisplayObject& o, const Matrix& m, const ColorTransform& c,
                           bool asMask) {
  ++stats_.objects;
  // The object's own drawing comes before its children, so they lie on top of it.
  drawOwn(ctx, o, m, c, asMask);
  if (auto* container = dynamic_cast<const Container*>(&o)) {
    const LocalArea near(m, ctx.cull);
    for (const auto& child : container->children()) {
      if (!child) continue;
      if (!asMask && child->visible() && !child->maskedObject()) {
        // Most children of a big container are culled here, from what they keep of their
        // extent, before their transform is even composed.
        auto placed = placedExtentOf(*child);
        if (!placed) continue;
        if (!near.touches(*placed)) {
          ++stats_.culled;
          continue;
        }
        const Rect r = m.applyToRect(*placed);
        // One pixel of room on each side for smoothed edges, so a child just touching a box is
        // still drawn.
        if (!ctx.touches({r.x - 1, r.y - 1, r.width + 2, r.height + 2})) {
          ++stats_.culled;
          continue;
        }
      }
      drawNode(ctx, *child, Matrix::concat(child->matrix(), m), c, asMask);
    }
  }
}

namespace {
// The running value takes part in each step, so order counts: two children that swap places give
// another signature.
inline void mix(uint64_t& h, uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); }
inline void mix(uint64_t& h, double v) {
  uint64_t bits;
  // Hashes the exact bits of the number, so even the smallest change shows. 0.0 and -0.0 differ
  // here, which costs at most a needless rebuild.
  std::memcpy(&bits, &v, sizeof bits);
  mix(h, bits);
}
}  // namespace

void Renderer::signature(uint64_t& h, const DisplayObject& o, const Matrix& m, const ColorTransform& parentColour,
                         const Rect& area, std::vector<std::pair<std::weak_ptr<BitmapData>, uint64_t>>& bitmaps) {
  // What drawNode would draw of the subtree within the area, and where, to the pixel.
  if (!o.visible() || o.maskedObject() != nullptr) return;
  const ColorTransform c = o.colorTransform().concat(parentColour);
  if (c.alphaMultiplier <= 0 && c.alphaOffset <= 0) return;
  if (!finite(m) || singular(m)) return;
  auto box = deviceBox(o, m);
  if (!box || box->intersected(area).isEmpty()) return;
  mix(h, reinterpret_cast<uintptr_t>(&o));
  // The content version and not the plain one, which also moves with the object's own matrix.
  // Placement is hashed separately below, as whole pixels where that is exact enough.
  mix(h, o.contentVersion());
  for (double v : {c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier, c.redOffset, c.greenOffset,
                   c.blueOffset, c.alphaOffset})
    mix(h, v);
  if (o.mask()) {
    const Matrix mm = Matrix::concat(o.mask()->concatenatedMatrix(), toFrame_);
    mix(h, reinterpret_cast<uintptr_t>(o.mask().get()));
    mix(h, o.mask()->version());
    for (double v : {mm.a, mm.b, mm.c, mm.d, mm.tx, mm.ty}) mix(h, v);
  }
  if (auto* container = dynamic_cast<const Container*>(&o)) {
    const LocalArea near(m, area);
    for (const auto& child : container->children()) {
      if (!child || !child->visible() || child->maskedObject()) continue;
      auto placed = placedExtentOf(*child);
      if (!placed || !near.touches(*placed)) continue;
      signature(h, *child, Matrix::concat(child->matrix(), m), c, area, bitmaps);
    }
    return;
  }
  // A raster at its own size that slides from 4.3 to 4.4 still lands on pixel 4 and keeps the
  // signature, so the layer survives. Anything else needs its exact matrix.
  if (auto px = unitPixel(o, m)) {
    mix(h, static_cast<uint64_t>(px->first));
    mix(h, static_cast<uint64_t>(px->second));
  } else {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) mix(h, v);
  }
  if (auto* bitmap = dynamic_cast<const Bitmap*>(&o); bitmap && bitmap->bitmapData()) {
    mix(h, reinterpret_cast<uintptr_t>(bitmap->bitmapData().get()));
    mix(h, bitmap->bitmapData()->version());
    // Lets drawFromLayer check these versions on a later render without walking the subtree again.
    bitmaps.emplace_back(bitmap->bitmapData(), bitmap->bitmapData()->version());
  }
}

// Shows a settled container from a kept copy of its frame pixels, or returns false so that the
// caller draws it normally. A layer is made once the same signature has been seen for
// kLayerStableRenders renders; until then this does the bookkeeping.
bool Renderer::drawFromLayer(Context& ctx, const DisplayObject& o, const Matrix& m, const ColorTransform& c) {
  // Called for its effect: it brings the object count read on the next line up to date.
  extentOf(o);
  if (o.drawnExtent.objects < kLayerMinObjects) return false;
  auto box = deviceBox(o, m);
  if (!box) return false;
  // Both rectangles are whole pixels, so the layer's size and position are exact integers.
  const Rect area = box->intersected(ctx.maskClip);
  if (area.isEmpty()) return false;
  // What was drawn before it here would be lost under the copy.
  if (ctx.drawn && !ctx.drawn->intersected(area).intersected(ctx.cull).isEmpty()) return false;
  std::vector<MaskState> masks;
  for (const DisplayObject* mask : ctx.masks) {
    masks.push_back({mask, Matrix::concat(mask->concatenatedMatrix(), ctx.toFrame), mask->version()});
  }
  LayerEntry& e = layers_[&o];
  // Nothing changed in the subtree and nothing moved it: what it draws where is as it was.
  uint64_t sig = e.signature;
  bool pixelsSame = true;
  for (const auto& [bitmap, version] : e.signedBitmaps) {
    auto b = bitmap.lock();
    pixelsSame = pixelsSame && b && b->version() == version;
  }
  // Any difference here calls for a walk to compute the signature anew. The walk may still arrive
  // at the old value, for instance after a move of less than a pixel, and then the layer is kept.
  if (e.alive.expired() || e.signedVersion != o.version() || !(e.signedMatrix == m) || !(e.signedArea == area) ||
      !(e.signedColour == c) || !pixelsSame) {
    sig = 0;
    e.signedBitmaps.clear();
    mix(sig, reinterpret_cast<uintptr_t>(&o));
    for (double v : {c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier, c.redOffset,
                     c.greenOffset, c.blueOffset, c.alphaOffset})
      mix(sig, v);
    const LocalArea near(m, area);
    for (const auto& child : static_cast<const Container&>(o).children()) {
      if (!child || !child->visible() || child->maskedObject()) continue;
      auto placed = placedExtentOf(*child);
      if (!placed || !near.touches(*placed)) continue;
      signature(sig, *child, Matrix::concat(child->matrix(), m), c, area, e.signedBitmaps);
    }
  }
  const bool same = !e.alive.expired() && e.signature == sig && e.scale == displayScale_ &&
                    e.backdrop == backdropGeneration_ && e.masks == masks;
  if (!same) {
    // The list was just filled for the new signature, so it is carried over the reset; the old
    // layer and its count of stable renders are discarded.
    auto bitmaps = std::move(e.signedBitmaps);
    e = LayerEntry{};
    e.signedBitmaps = std::move(bitmaps);
    e.alive = o.weak_from_this();
    e.signature = sig;
    e.scale = displayScale_;
    e.backdrop = backdropGeneration_;
    e.masks = std::move(masks);
  }
  e.signedVersion = o.version();
  e.signedMatrix = m;
  e.signedArea = area;
  e.signedColour = c;
  if (!e.layer) {
    // Copying pays off for content that stays; one still changing would be rendered into a new
    // bitmap at each render for nothing.
    if (++e.stable < kLayerStableRenders) return false;
    // The layer holds the frame's pixels over the backdrop, so it starts from them.
    const int x0 = static_cast<int>(area.x), y0 = static_cast<int>(area.y);
    const int x1 = static_cast<int>(area.right()), y1 = static_cast<int>(area.bottom());
    auto layer = std::make_shared<BitmapData>(x1 - x0, y1 - y0, false, 0xFF000000);
    if (!layer->valid()) return false;
    Context lc;
    lc.cr = cairo_create(layer->surface());
    cairo_set_operator(lc.cr, CAIRO_OPERATOR_SOURCE);
    if (backdrop_) {
      cairo_set_source_surface(lc.cr, backdrop_->surface(), -x0, -y0);
    } else {
      cairo_set_source_rgb(lc.cr, ((background_ >> 16) & 0xFF) / 255.0, ((background_ >> 8) & 0xFF) / 255.0,
                           (background_ & 0xFF) / 255.0);
    }
    cairo_paint(lc.cr);
    cairo_set_operator(lc.cr, CAIRO_OPERATOR_OVER);
    // Moves frame space so that the layer's corner is (0, 0): with the area at (100, 40),
    // something at frame pixel (120, 50) goes to (20, 10).
    const Matrix shift{1, 0, 0, 1, -static_cast<double>(x0), -static_cast<double>(y0)};
    lc.toFrame = Matrix::concat(ctx.toFrame, shift);
    lc.target = lc.maskClip = lc.blitClip =
        lc.cull = {0, 0, static_cast<double>(layer->width()), static_cast<double>(layer->height())};
    lc.direct = layer.get();
    lc.layers = false;
    // The same masks clip it, drawn the same way.
    bool empty = false;
    for (const DisplayObject* mask : ctx.masks) {
      Matrix unused;
      // The loop still goes through all masks, but if any leaves nothing to show, the layer keeps
      // just the backdrop or background.
      if (clipToMask(lc, *mask, unused) == kMaskEmpty) empty = true;
    }
    if (!empty) drawContent(lc, o, Matrix::concat(m, shift), c, false);
    cairo_destroy(lc.cr);
    layer->markChanged();
    // Accounts for 4 bytes per pixel. The callback removes the whole entry, so an evicted layer
    // has to prove itself stable again before it is rebuilt.
    e.cached = PixelCache::Ticket(static_cast<size_t>(layer->width()) * static_cast<size_t>(layer->height()) * 4,
                                  [this, key = &o] { layers_.erase(key); });
    e.layer = std::move(layer);
    e.layerX = x0;
    e.layerY = y0;
    ++stats_.layersBuilt;
  } else {
    e.cached.touch();
    ++stats_.layersReused;
  }
  const Rect painted = Rect{static_cast<double>(e.layerX), static_cast<double>(e.layerY),
                            static_cast<double>(e.layer->width()), static_cast<double>(e.layer->height())};
  cairo_t* cr = ctx.cr;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  // The layer already contains what lies beneath the object, so it replaces the pixels; blending
  // isn't needed. The clip in force still limits it to the boxes and masks.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, e.layer->surface(), e.layerX, e.layerY);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, painted.x, painted.y, painted.width, painted.height);
  cairo_fill(cr);
  cairo_restore(cr);
  ctx.drewAt(painted);
  return true;
}

// Draws the object without its descendants; a container has nothing of its own. Shapes are drawn
// as paths, and the three other kinds become rasters handed to drawRaster with their origin and
// scale.
void Renderer::drawOwn(Context& ctx, const DisplayObject& o, const Matrix& m, const ColorTransform& c, bool asMask) {
  if (auto* shape = dynamic_cast<const Shape*>(&o)) {
    drawShape(ctx, *shape, m, c, asMask);
  } else if (auto* bitmap = dynamic_cast<const Bitmap*>(&o)) {
    if (ctx.bitmaps && bitmap->bitmapData())
      ctx.bitmaps->emplace_back(bitmap->bitmapData(), bitmap->bitmapData()->version());
    if (!asMask && ctx.watch) {
      if (auto box = deviceBox(o, m)) watchBitmap(*bitmap, box->intersected(ctx.maskClip));
    }
    if (bitmap->bitmapData() && bitmap->bitmapData()->valid()) {
      bitmap->bitmapData()->touch();
      drawRaster(ctx, bitmap->bitmapData(), m, 0, 0, 1, bitmap->smoothing(), c, asMask);
    }
  } else if (auto* graphic = dynamic_cast<const Graphic*>(&o)) {
    if (!graphic->source()) return;
    SvgArt* art = artFor(*graphic->source());
    if (!art) return;
    const SvgArt::Raster& r = art->rasterAt(displayScale_);
    drawRaster(ctx, r.bitmap, m, r.originX, r.originY, r.scale, true, c, asMask, &r.inked);
  } else if (auto* text = dynamic_cast<const TextField*>(&o)) {
    if (text->text().empty()) return;
    const TextEntry& e = textFor(*text);
    drawRaster(ctx, e.bitmap, m, e.originX, e.originY, e.scale, true, c, asMask);
  }
}

// Draws the items in order, each filled and then stroked, under the object's matrix. As a mask it
// fills in opaque black and ignores strokes, since coverage is all that counts.
void Renderer::drawShape(Context& ctx, const Shape& s, const Matrix& m, const ColorTransform& c, bool asMask) {
  const auto& items = s.graphics().items();
  if (items.empty()) return;
  if (!asMask) {
    auto box = deviceBox(s, m);
    if (!box || !ctx.touches(*box)) {
      ++stats_.culled;
      return;
    }
    ctx.drewAt(*box);
    // Remembers shapes with soft edges, so that render() widens a box that would cut through one
    // later on.
    if (ctx.watch && !exactUnderClip(s, m)) loose_[&s] = s.weak_from_this();
  }
  cairo_t* cr = ctx.cr;
  cairo_save(cr);
  cairo_matrix_t cm = toCairo(m);
  cairo_set_matrix(cr, &cm);
  // With even-odd, a subpath inside another cuts a hole, whichever way round it was drawn.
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
    // The path is kept after filling because the stroke below runs along the same outline.
    if (setFill(cr, item.fill, c)) cairo_fill_preserve(cr);
    if (item.stroke.enabled) {
      setColour(cr, item.stroke.color, item.stroke.alpha, c);
      double w = item.stroke.width;
      if (w <= 0) {
        // A hairline: one device pixel whatever the scale.
        double dx = 1, dy = 0;
        // One device pixel turned into the shape's units: at a scale of 4 this gives 0.25, which
        // is drawn 1 pixel wide.
        cairo_device_to_user_distance(cr, &dx, &dy);
        w = std::hypot(dx, dy);
      }
      cairo_set_line_width(cr, w);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke_preserve(cr);
    }
  }
  // The path isn't covered by cairo_restore, so the last one would otherwise leak into later
  // drawing.
  cairo_new_path(cr);
  cairo_restore(cr);
}

bool Renderer::SampleKey::operator<(const SampleKey& o) const {
  return std::tie(source, version, a, b, c, d, fx, fy) < std::tie(o.source, o.version, o.a, o.b, o.c, o.d, o.fx, o.fy);
}

// Returns kept bilinear samples of a raster, or null when the caller should sample directly. The
// first sighting of a placement merely leaves an entry; the second builds the samples. Art that
// moves differently at each render therefore never fills memory with samples used once.
const Renderer::SampleEntry* Renderer::samplesFor(const std::shared_ptr<BitmapData>& pixels, const Matrix& pm) {
  // Placed the same within a pixel: the same samples, at a whole pixel's shift.
  const double baseX = std::floor(pm.tx), baseY = std::floor(pm.ty);
  const SampleKey key{pixels.get(), pixels->version(), pm.a, pm.b, pm.c, pm.d, pm.tx - baseX, pm.ty - baseY};
  auto found = samples_.find(key);
  // An entry whose source has died doesn't count, even if a new bitmap at the same address matches
  // the key.
  if (found != samples_.end() && !found->second.alive.expired()) {
    found->second.cached.touch();
    if (!found->second.samples) {
      // Seen a second time: worth keeping.
      const Matrix local{pm.a, pm.b, pm.c, pm.d, pm.tx - baseX, pm.ty - baseY};
      // Room for one source pixel around the raster, as bilinear sampling fades out past its edge,
      // plus one destination pixel below.
      const Rect box = local.applyToRect(
          {-1, -1, static_cast<double>(pixels->width()) + 2, static_cast<double>(pixels->height()) + 2});
      const int x0 = static_cast<int>(std::floor(box.x)) - 1, y0 = static_cast<int>(std::floor(box.y)) - 1;
      const int x1 = static_cast<int>(std::ceil(box.right())) + 1, y1 = static_cast<int>(std::ceil(box.bottom())) + 1;
      auto samples = std::make_shared<BitmapData>(x1 - x0, y1 - y0, true, 0);
      if (!samples->valid()) return nullptr;
      cairo_surface_t* out = samples->surface();
      cairo_surface_flush(out);
      cairo_surface_flush(pixels->surface());
      RasterBlit::Pixels dst{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(out)),
                             cairo_image_surface_get_stride(out), samples->width(), samples->height()};
      RasterBlit::Pixels src{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(pixels->surface())),
                             cairo_image_surface_get_stride(pixels->surface()), pixels->width(), pixels->height()};
      // The fraction alone places the samples, moved so the box's corner is pixel (0, 0). x0 and
      // y0 are kept so drawRaster can add the whole-pixel part back.
      const Matrix into{pm.a, pm.b, pm.c, pm.d, pm.tx - baseX - x0, pm.ty - baseY - y0};
      // Sampled at full alpha, which is why alpha isn't part of the key: a fading object goes on
      // using the same samples.
      RasterBlit::drawTransformed(dst, src, into, 1, 0, 0, dst.width, dst.height);
      cairo_surface_mark_dirty(out);
      found->second.cached =
          PixelCache::Ticket(static_cast<size_t>(samples->width()) * static_cast<size_t>(samples->height()) * 4,
                             [this, key] { samples_.erase(key); });
      found->second.samples = std::move(samples);
      found->second.x = x0;
      found->second.y = y0;
    }
    return &found->second;
  }
  samples_[key] = SampleEntry{pixels, nullptr, 0, 0, {}};
  return nullptr;
}

// Draws a raster in one of three ways: turned or scaled art goes straight into the target's pixels
// by RasterBlit, rasters at their own size are copied to whole pixels, and the rest is left to
// cairo's filters. `inked` lists the drawn parts in raster pixels.
void Renderer::drawRaster(Context& ctx, const std::shared_ptr<BitmapData>& bitmap, const Matrix& m, double originX,
                          double originY, double scale, bool smooth, const ColorTransform& c, bool asMask,
                          const std::vector<Rect>* inked) {
  if (!bitmap || !bitmap->valid() || !(scale > 0)) return;
  // Pixel (0, 0) of the raster sits at art point `origin`; one pixel is 1/scale art units.
  Matrix pm = Matrix::concat({1 / scale, 0, 0, 1 / scale, originX, originY}, m);
  Rect device = pm.applyToRect({0, 0, static_cast<double>(bitmap->width()), static_cast<double>(bitmap->height())});
  // A box from 10.4 to 30.4 becomes 9 to 32, which holds the rounding to whole pixels and the soft
  // edge.
  const Rect roomy{std::floor(device.x) - 1, std::floor(device.y) - 1, device.width + 3, device.height + 3};
  if (!ctx.touches(roomy)) {
    ++stats_.culled;
    return;
  }
  if (!asMask) ctx.drewAt(roomy);
  ++stats_.rasters;
  std::shared_ptr<BitmapData> pixels = bitmap;
  double alpha = 1;
  if (!asMask) {
    alpha = std::clamp(c.alphaMultiplier, 0.0, 1.0);
    if (c.changesColour()) {
      // Colours are transformed on a cached copy; the alpha multiplier stays a paint alpha
      // unless an alpha offset must come after it.
      ColorTransform onPixels = c;
      // With no offset the multiplier can be applied last, as paint alpha. Setting it to 1 in the
      // key lets a tinted object fade while one tinted copy serves for all its alpha values.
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
  // Direct drawing bypasses cairo's clip and groups, so it is allowed when each mask is a
  // rectangle that blitClip can express and no group is open.
  if (!unitScale && smooth && !asMask && ctx.direct && !ctx.pixelMask && ctx.rectMasks) {
    // Turned and scaled art straight into the target: cairo's bilinear path is slower, and
    // gives other pixels when the clip cuts it, where this gives the same whatever the clip.
    cairo_surface_t* target = ctx.direct->surface();
    cairo_surface_t* source = pixels->surface();
    // cairo may hold pending drawing for these surfaces; flushing comes before touching the pixels
    // by hand, and the target is marked dirty afterwards so cairo sees the new ones.
    cairo_surface_flush(target);
    cairo_surface_flush(source);
    RasterBlit::Pixels dst{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target)),
                           cairo_image_surface_get_stride(target), ctx.direct->width(), ctx.direct->height()};
    RasterBlit::Pixels src{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(source)),
                           cairo_image_surface_get_stride(source), pixels->width(), pixels->height()};
    // Art that stays where it is is sampled once: the same samples, blended again.
    const SampleEntry* kept = samplesFor(pixels, pm);
    RasterBlit::Pixels sampled{};
    if (kept) {
      cairo_surface_flush(kept->samples->surface());
      sampled = {reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(kept->samples->surface())),
                 cairo_image_surface_get_stride(kept->samples->surface()), kept->samples->width(),
                 kept->samples->height()};
    }
    const int shiftX = static_cast<int>(std::floor(pm.tx)), shiftY = static_cast<int>(std::floor(pm.ty));
    auto blit = [&](const Rect& area) {
      // Boxes and blitClip are whole pixels, so the casts below lose nothing.
      const Rect r = area.intersected(ctx.blitClip);
      if (r.isEmpty()) return;
      if (kept) {
        RasterBlit::blendSamples(dst, sampled, shiftX + kept->x, shiftY + kept->y, alpha, static_cast<int>(r.x),
                                 static_cast<int>(r.y), static_cast<int>(r.right()), static_cast<int>(r.bottom()));
      } else {
        RasterBlit::drawTransformed(dst, src, pm, alpha, static_cast<int>(r.x), static_cast<int>(r.y),
                                    static_cast<int>(r.right()), static_cast<int>(r.bottom()));
      }
    };
    // The boxes don't overlap, so no pixel is blended twice.
    if (ctx.boxes) {
      for (const Rect& b : *ctx.boxes) blit(b);
    } else {
      blit(ctx.target);
    }
    cairo_surface_mark_dirty(target);
    return;
  }
  cairo_save(cr);
  // Unrotated rasters shown at their own pixel size land on whole pixels: sharp and fast.
  if (unitScale) {
    cairo_identity_matrix(cr);
    const double x = std::round(pm.tx), y = std::round(pm.ty);
    if (inked && !inked->empty()) {
      // Mostly clear art: only its drawn parts.
      for (const Rect& r : *inked) cairo_rectangle(cr, x + r.x, y + r.y, r.width, r.height);
      cairo_clip(cr);
    }
    cairo_set_source_surface(cr, pixels->surface(), x, y);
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

// Intersects cairo's clip with the mask's outline and tells the caller what else is needed. It
// changes the clip for good, so the caller must have saved the context or be about to destroy it.
int Renderer::applyMask(Context& ctx, const DisplayObject& mask, Matrix& maskMatrix) {
  // The mask's place: its own concatenated transform in the tree it lives in.
  maskMatrix = Matrix::concat(mask.concatenatedMatrix(), ctx.toFrame);
  cairo_t* cr = ctx.cr;
  bool needsPixels = false;
  cairo_new_path(cr);
  addMaskPath(ctx, mask, maskMatrix, needsPixels);
  // Shapes clip by their geometry; art first clips to its boxes, then masks by its pixels.
  cairo_identity_matrix(cr);
  // With the winding rule two overlapping rectangles of a mask add up, where even-odd would cut
  // out the part they share.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  if (!(x2 > x1 && y2 > y1)) return kMaskEmpty;
  return needsPixels ? kMaskPixels : kMaskClip;
}

namespace {

// Allows for rounding left over from matrix arithmetic: 12.0000000001 counts as whole, 12.001 does
// not.
bool whole(double v) { return std::abs(v - std::round(v)) < 1e-9; }

}  // namespace

// True when cutting the shape with a clip can't alter the pixels that remain. A stroke, another
// kind of item or an edge between pixels makes it false; a shape without items passes.
bool Renderer::exactUnderClip(const Shape& s, const Matrix& m) {
  // Rectangles square to the frame on whole pixels have no smoothed edges.
  if (m.b != 0 || m.c != 0) return false;
  for (const auto& item : s.graphics().items()) {
    if (item.kind != ShapeItem::Kind::Rect || item.stroke.enabled) return false;
    const Rect r = m.applyToRect(item.rect);
    if (!whole(r.x) || !whole(r.y) || !whole(r.right()) || !whole(r.bottom())) return false;
  }
  return true;
}

namespace {

// A mask that is one rectangle, square to the frame: its exact frame rectangle.
std::optional<Rect> rectangleOf(const DisplayObject& mask, const Matrix& m) {
  auto* shape = dynamic_cast<const Shape*>(&mask);
  // The matrix must be upright and there must be exactly one filled rectangle; otherwise its box
  // would let through more than the mask does.
  if (!shape || m.b != 0 || m.c != 0) return std::nullopt;
  const auto& items = shape->graphics().items();
  if (items.size() != 1 || items[0].kind != ShapeItem::Kind::Rect || items[0].fill.kind == Fill::Kind::None)
    return std::nullopt;
  return m.applyToRect(items[0].rect);
}

}  // namespace

// Applies the mask to cairo's clip and narrows the context's rectangles to match. On kMaskEmpty
// the context's fields are left alone; otherwise the caller has a mask to pop.
int Renderer::clipToMask(Context& ctx, const DisplayObject& mask, Matrix& maskMatrix) {
  const int mode = applyMask(ctx, mask, maskMatrix);
  if (mode == kMaskEmpty) return mode;
  if (auto exact = rectangleOf(mask, maskMatrix)) {
    const double x0 = std::floor(exact->x), y0 = std::floor(exact->y);
    // A mask from 10.6 to 20.3 partly covers pixels 10 and 20. Culling uses 10 to 21 so that those
    // are still drawn, while RasterBlit, which can't cover part of a pixel, gets 11 to 20 by
    // rounding.
    const Rect out{x0, y0, std::ceil(exact->right()) - x0, std::ceil(exact->bottom()) - y0};
    const double nx = std::round(exact->x), ny = std::round(exact->y);
    const Rect near{nx, ny, std::round(exact->right()) - nx, std::round(exact->bottom()) - ny};
    ctx.maskClip = ctx.maskClip.intersected(out);
    ctx.cull = ctx.cull.intersected(out);
    ctx.blitClip = ctx.blitClip.intersected(near);
  } else {
    // The box is larger than the mask's outline, which is fine for culling but not for clipping,
    // hence rectMasks is cleared.
    const Rect box = maskBox(mask, ctx.toFrame);
    ctx.maskClip = ctx.maskClip.intersected(box);
    ctx.cull = ctx.cull.intersected(box);
    ctx.rectMasks = false;
  }
  ctx.masks.push_back(&mask);
  ++ctx.clipDepth;
  return mode;
}

// Adds the outlines of the mask and its descendants to one path, each under its own matrix,
// without looking at visibility. A subtree whose matrix can't be inverted is left out.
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

// Returns the field's raster, making it again when the object, the display scale or a setting
// differs. The reference points into the cache and holds until the entry is erased.
const Renderer::TextEntry& Renderer::textFor(const TextField& t) {
  TextEntry& e = texts_[&t];
  auto self = t.sharedAs<const DisplayObject>();
  // Entries are keyed by address, so a new field created where an old one died must not inherit
  // its text.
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
    e.cached = PixelCache::Ticket(
        r.bitmap ? static_cast<size_t>(r.bitmap->width()) * static_cast<size_t>(r.bitmap->height()) * 4 : 0,
        [this, key = &t] { texts_.erase(key); });
    ++stats_.textRasters;
  } else {
    e.cached.touch();
  }
  return e;
}

// Returns a copy of the bitmap with the colour transform applied, leaving the source untouched.
// Copies are kept by source, version and transform, so several objects with the same tint share
// one.
std::shared_ptr<BitmapData> Renderer::tinted(const std::shared_ptr<BitmapData>& source, const ColorTransform& c) {
  TintKey key{source.get(), source->version(), c};
  auto found = tints_.find(key);
  if (found != tints_.end() && !found->second.alive.expired()) {
    found->second.cached.touch();
    return found->second.bitmap;
  }
  auto copy = source->clone();
  copy->colorTransform(0, 0, copy->width(), copy->height(), c.redMultiplier, c.greenMultiplier, c.blueMultiplier,
                       c.alphaMultiplier, c.redOffset, c.greenOffset, c.blueOffset, c.alphaOffset);
  ++stats_.tintedCopies;
  tints_[key] =
      TintEntry{source, copy,
                PixelCache::Ticket(static_cast<size_t>(copy->width()) * static_cast<size_t>(copy->height()) * 4,
                                   [this, key] { tints_.erase(key); })};
  return copy;
}

void Renderer::sweepCaches() {
  // What can never be drawn again goes now; the rest stays until the pixel cache wants room.
  for (auto it = texts_.begin(); it != texts_.end();) {
    it = it->second.alive.expired() ? texts_.erase(it) : std::next(it);
  }
  for (auto it = layers_.begin(); it != layers_.end();) {
    it = it->second.alive.expired() ? layers_.erase(it) : std::next(it);
  }
  for (auto it = tints_.begin(); it != tints_.end();) {
    auto source = it->second.alive.lock();
    // The key holds the version the copy was made from. Once the source has moved on no lookup
    // will ask for it, so the copy is dropped even though the source lives.
    it = !source || source->version() != it->first.version ? tints_.erase(it) : std::next(it);
  }
  for (auto it = samples_.begin(); it != samples_.end();) {
    auto source = it->second.alive.lock();
    // Samples follow the same rule as tints; entries still waiting for a second sighting are
    // removed here too once their source is dead or changed.
    it = !source || source->version() != it->first.version ? samples_.erase(it) : std::next(it);
  }
  PixelCache::trim();
}

}  // namespace platform
