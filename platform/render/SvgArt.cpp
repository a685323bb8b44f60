// Vector art from SVG through librsvg, with its rasters kept per display scale.
#include "platform/render/SvgArt.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Trace.h"

namespace platform {
namespace {
// One pixel of clear margin around each raster, so bilinear edges fade instead of cutting.
constexpr int kPad = 1;

double lengthInPixels(const RsvgLength& l, double viewBoxSide) {
  switch (l.unit) {
    case RSVG_UNIT_PX: return l.length;
    case RSVG_UNIT_PERCENT: return l.length * viewBoxSide;
    case RSVG_UNIT_IN: return l.length * 96;
    case RSVG_UNIT_CM: return l.length * 96 / 2.54;
    case RSVG_UNIT_MM: return l.length * 96 / 25.4;
    case RSVG_UNIT_PT: return l.length * 96 / 72;
    case RSVG_UNIT_PC: return l.length * 16;
    default: return l.length;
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
  rsvg_handle_set_dpi(handle, 96);
  double w = 0, h = 0;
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
  if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
    trace("SvgArt: {} has no size (give it width and height or a viewBox)", name);
    g_object_unref(handle);
    return nullptr;
  }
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

const SvgArt::Raster& SvgArt::rasterAt(double scale) {
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  int64_t key = std::llround(scale * 1000);
  if (key < 1) key = 1;
  auto found = rasters_.find(key);
  if (found != rasters_.end()) return found->second;

  double s = key / 1000.0;
  // Keep huge scales within a sane bitmap; drawing then scales the raster up.
  double side = std::max(width_, height_) * s;
  if (side > kMaxRasterSide - 2 * kPad) s *= (kMaxRasterSide - 2 * kPad) / side;
  int pw = static_cast<int>(std::ceil(width_ * s)) + 2 * kPad;
  int ph = static_cast<int>(std::ceil(height_ * s)) + 2 * kPad;

  Raster raster;
  raster.scale = s;
  raster.originX = -regX_ - kPad / s;
  raster.originY = -regY_ - kPad / s;
  raster.bitmap = std::make_shared<BitmapData>(pw, ph, true, 0);
  ++rasterisations_;
  if (raster.bitmap->valid()) {
    cairo_t* cr = cairo_create(raster.bitmap->surface());
    RsvgRectangle viewport{static_cast<double>(kPad), static_cast<double>(kPad), width_ * s, height_ * s};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(handle_, cr, &viewport, &error)) {
      trace("SvgArt: cannot draw {}: {}", name_, error ? error->message : "unknown error");
      if (error) g_error_free(error);
    }
    cairo_destroy(cr);
    raster.bitmap->markChanged();
  }
  return rasters_.emplace(key, std::move(raster)).first->second;
}

}  // namespace platform
