// Vector art from SVG through librsvg, with its rasters kept per display scale.
#include "platform/render/SvgArt.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Trace.h"
#include "platform/display/SvgSource.h"

namespace platform {
namespace {
// One pixel of clear margin around each raster, so bilinear edges fade instead of cutting.
constexpr int kPad = 1;

// Absolute units convert at 96 pixels to the inch, the same figure fromText sets on the handle, so
// 2.54 cm gives 96. A unit without a case here, such as em, counts its number as pixels.
double lengthInPixels(const RsvgLength& l, double viewBoxSide) {
  switch (l.unit) {
    case RSVG_UNIT_PX:
      return l.length;
    case RSVG_UNIT_PERCENT:
      // librsvg gives percentages as fractions: 50% arrives as 0.5, which on a view box side of
      // 200 makes 100.
      return l.length * viewBoxSide;
    case RSVG_UNIT_IN:
      return l.length * 96;
    case RSVG_UNIT_CM:
      return l.length * 96 / 2.54;
    case RSVG_UNIT_MM:
      return l.length * 96 / 25.4;
    case RSVG_UNIT_PT:
      return l.length * 96 / 72;
    case RSVG_UNIT_PC:
      return l.length * 16;
    default:
      return l.length;
  }
}
}  // namespace

std::shared_ptr<SvgArt> SvgArt::fromText(std::string_view svg, double registrationX, double registrationY,
                                         std::string name) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (handle == nullptr) {
    trace("SvgArt: {} is not SVG: {}", name, error ? error->message : "unknown error");
    if (error) g_error_free(error);
    return nullptr;
  }
  // Must come before the size is asked for, since sizes in inches, points and the like are turned
  // into pixels with it.
  rsvg_handle_set_dpi(handle, 96);
  double w = 0, h = 0;
  // This fails when the document has no width and height that can be settled without a viewport,
  // as with percentages. The view box then supplies what is needed: percentages are taken of it,
  // and a side not given takes its side whole.
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
    gboolean hasW = FALSE, hasH = FALSE, hasViewBox = FALSE;
    RsvgLength lw{}, lh{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &viewBox);
    if (hasViewBox) {
      w = hasW ? lengthInPixels(lw, viewBox.width) : viewBox.width;
      h = hasH ? lengthInPixels(lh, viewBox.height) : viewBox.height;
    }
  }
  // Written as a negated test so that NaN is refused too. The handle has no owner yet, so this
  // exit has to release it by hand.
  if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
    trace("SvgArt: {} has no size (give it width and height or a viewBox)", name);
    g_object_unref(handle);
    return nullptr;
  }
  // The constructor is private, which rules out make_shared. Once handle_ is set, the destructor
  // releases the handle.
  std::shared_ptr<SvgArt> art(new SvgArt());
  art->handle_ = handle;
  art->name_ = std::move(name);
  art->width_ = w;
  art->height_ = h;
  art->regX_ = registrationX;
  art->regY_ = registrationY;
  return art;
}

SvgArt::~SvgArt() {
  if (handle_) g_object_unref(handle_);
}

// The one place where scale, size and origin are worked out, so that rasterBox and rasterPlacement
// agree with what rasterAt makes. The scale is rounded to a thousandth: 1.2344 gives key 1234 and
// scale 1.234.
SvgArt::Geometry SvgArt::geometryAt(double scale) const {
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  int64_t key = std::llround(scale * 1000);
  // A scale below 0.0005 rounds to key 0, which would make the scale zero and the divisions by it
  // below meaningless.
  if (key < 1) key = 1;
  double s = key / 1000.0;
  // Keep huge scales within a sane bitmap; drawing then scales the raster up.
  double side = std::max(width_, height_) * s;
  // The longer side plus both margins has to fit the limit. Art 5000 units long at scale 1 gets
  // 4094 / 5000 = 0.8188; the key still stands for the scale asked for.
  if (side > kMaxRasterSide - 2 * kPad) s *= (kMaxRasterSide - 2 * kPad) / side;
  Geometry g;
  g.key = key;
  g.scale = s;
  // Rounded up so that a partly covered last pixel has room: 10.5 units at scale 1 need 11 pixels,
  // 13 with the margins.
  g.width = static_cast<int>(std::ceil(width_ * s)) + 2 * kPad;
  g.height = static_cast<int>(std::ceil(height_ * s)) + 2 * kPad;
  // The margin is in pixels and the origin in art units, hence the division. With registration 10
  // and scale 2 the bitmap starts at -10.5.
  g.originX = -regX_ - kPad / s;
  g.originY = -regY_ - kPad / s;
  return g;
}

void SvgArt::rasterPlacement(double scale, double& rasterScale, double& originX, double& originY) const {
  const Geometry g = geometryAt(scale);
  rasterScale = g.scale;
  originX = g.originX;
  originY = g.originY;
}

Rect SvgArt::rasterBox(double scale) const {
  const Geometry g = geometryAt(scale);
  return {g.originX, g.originY, g.width / g.scale, g.height / g.scale};
}

namespace {

// The rectangles of tiles that hold a drawn pixel, when they leave out much of the bitmap.
std::vector<Rect> inkedTiles(const BitmapData& bitmap) {
  constexpr int kTile = 32;
  constexpr int kMinSide = 256;
  std::vector<Rect> out;
  const int w = bitmap.width(), h = bitmap.height();
  // An empty list tells the caller to draw the bitmap whole, which is also the answer for small
  // bitmaps.
  if (w < kMinSide || h < kMinSide || !bitmap.valid()) return out;
  cairo_surface_t* surface = bitmap.surface();
  // Cairo has to finish pending drawing before the pixels are read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // Rounded up, so a width of 300 gives 10 columns, the last one only 12 pixels wide.
  const int cols = (w + kTile - 1) / kTile, rows = (h + kTile - 1) / kTile;
  std::vector<char> inked(static_cast<size_t>(cols * rows), 0);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    char* tiles = &inked[static_cast<size_t>((y / kTile) * cols)];
    // The top byte of a pixel is its alpha; one pixel that is not fully clear is enough to mark
    // its tile.
    for (int x = 0; x < w; ++x)
      if (row[x] >> 24) tiles[x / kTile] = 1;
  }
  int count = 0;
  for (char c : inked) count += c;
  if (count * 4 > cols * rows * 3) return out;  // mostly drawn: whole is as good
  // Runs of inked tiles along each tile row, merged down while the next row has the same run.
  struct Run {
    int x0, x1, y0, y1;
  };
  // Open runs reach down to the row above the current one and can still grow; done ones are
  // complete. Bounds are in tiles, with x1 and y1 exclusive.
  std::vector<Run> open, done;
  for (int ty = 0; ty < rows; ++ty) {
    std::vector<Run> runs;
    for (int tx = 0; tx < cols;) {
      if (!inked[static_cast<size_t>(ty * cols + tx)]) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < cols && inked[static_cast<size_t>(ty * cols + end)]) ++end;
      runs.push_back({tx, end, ty, ty + 1});
      tx = end;
    }
    std::vector<Run> next;
    for (Run r : runs) {
      auto same = std::find_if(open.begin(), open.end(), [&](const Run& o) { return o.x0 == r.x0 && o.x1 == r.x1; });
      // The run goes on from the row above, so it takes over that start and leaves the open list.
      // Columns 2 to 5 inked in rows 0 and 1 become one run with y0 = 0 and y1 = 2.
      if (same != open.end()) {
        r.y0 = same->y0;
        open.erase(same);
      }
      next.push_back(r);
    }
    // What is still open found no run with the same columns in this row, so it ends here.
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  for (const Run& r : done) {
    const int x0 = r.x0 * kTile, y0 = r.y0 * kTile;
    // Tiles at the right and bottom edges are cut to the bitmap, since its sides need not be
    // multiples of the tile size.
    out.push_back({static_cast<double>(x0), static_cast<double>(y0),
                   static_cast<double>(std::min(w, r.x1 * kTile) - x0),
                   static_cast<double>(std::min(h, r.y1 * kTile) - y0)});
  }
  return out;
}

}  // namespace

// The reference points into rasters_ and stays good while other scales are added, but not after
// its own entry is dropped by the pixel cache or dropRasters.
const SvgArt::Raster& SvgArt::rasterAt(double scale) {
  const Geometry g = geometryAt(scale);
  auto found = rasters_.find(g.key);
  if (found != rasters_.end()) {
    found->second.cached.touch();
    return found->second;
  }

  Raster raster;
  raster.scale = g.scale;
  raster.originX = g.originX;
  raster.originY = g.originY;
  raster.bitmap = std::make_shared<BitmapData>(g.width, g.height, true, 0);
  ++rasterisations_;
  if (raster.bitmap->valid()) {
    cairo_t* cr = cairo_create(raster.bitmap->surface());
    // The art is drawn at its exact scaled size, not the rounded-up bitmap size, so that it keeps
    // the scale and origin reported for the raster.
    RsvgRectangle viewport{static_cast<double>(kPad), static_cast<double>(kPad), width_ * g.scale, height_ * g.scale};
    GError* error = nullptr;
    // A failed render is only traced; the raster is still kept, so the same scale is not tried
    // again while its entry lasts.
    if (!rsvg_handle_render_document(handle_, cr, &viewport, &error)) {
      trace("SvgArt: cannot draw {}: {}", name_, error ? error->message : "unknown error");
      if (error) g_error_free(error);
    }
    cairo_destroy(cr);
    raster.bitmap->markChanged();
    raster.inked = inkedTiles(*raster.bitmap);
  }
  // Four bytes a pixel: a bitmap of 256 by 256 reaches kShownTestBytes exactly and gets the test
  // below.
  const size_t bytes = static_cast<size_t>(g.width) * static_cast<size_t>(g.height) * 4;
  std::function<bool()> shown;
  // The source pointer is copied, so a later setSource does not affect rasters already made.
  if (source_ && bytes >= kShownTestBytes) shown = [source = source_] { return source->onStage(); };
  // Letting go erases the entry by key, and with it the ticket itself. The callback holds this
  // object's address, which works because the art cannot be copied.
  raster.cached = PixelCache::Ticket(
      bytes, [this, key = g.key] { rasters_.erase(key); }, std::move(shown));
  return rasters_.emplace(g.key, std::move(raster)).first->second;
}

}  // namespace platform
