// Turned raster drawing: the same pixels as cairo's bilinear drawing, within rounding.
#include "platform/render/RasterBlit.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/display/BitmapData.h"

namespace platform {
namespace {

// A raster with colour and alpha that change across it and a hard opaque block.
std::unique_ptr<BitmapData> pattern() {
  // Alpha runs from 40 at x = 0 to 240 at x = 20, red from 0 to 240 and green from 0 to 228 at y =
  // 12, so each value stays within its byte. The different slopes along x and y make a swapped or
  // mirrored axis show.
  auto b = std::make_unique<BitmapData>(21, 13, true, 0);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 21; ++x)
      b->setPixel32(x, y,
                    (static_cast<uint32_t>(40 + x * 10) << 24) | (static_cast<uint32_t>(x * 12) << 16) |
                        (static_cast<uint32_t>(y * 19) << 8) | 0x40);
  b->fillRect(3, 3, 5, 4, 0xFFFFFF00);
  return b;
}

RasterBlit::Pixels pixelsOf(const BitmapData& b) {
  // cairo wants pending drawing flushed before its memory is accessed directly. The result borrows
  // that memory, so the bitmap must outlive it. The stride is in bytes and not in pixels.
  cairo_surface_flush(b.surface());
  return {reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(b.surface())),
          cairo_image_surface_get_stride(b.surface()), b.width(), b.height()};
}

TEST(RasterBlitTest, MatchesCairosBilinearDrawing) {
  struct Case {
    const char* name;
    Matrix m;
    double alpha;
  };
  auto turn = [](double x, double y, double sx, double sy, double deg) {
    return Matrix::fromTransform(x, y, sx, sy, deg);
  };
  const Case cases[] = {
      {"30 degrees", turn(30, 20, 1, 1, 30), 1},
      {"90 degrees", turn(40, 10, 1, 1, 90), 1},
      {"200 degrees, enlarged", turn(45, 45, 1.7, 1.7, 200), 1},
      {"small and turned", turn(20, 30, 0.4, 0.6, -65), 1},
      {"mirrored and turned", turn(30, 30, -1.2, 1, 15), 1},
      {"half alpha", turn(32, 32, 1.3, 1.3, 45), 0.5},
      {"off the edge", turn(-5, 60, 2, 2, 10), 1},
  };
  auto src = pattern();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapData ours(64, 64, true, 0xFF204060);
    BitmapData theirs(64, 64, true, 0xFF204060);
    RasterBlit::drawTransformed(pixelsOf(ours), pixelsOf(*src), c.m, c.alpha, 0, 0, 64, 64);
    ours.markChanged();
    cairo_t* cr = cairo_create(theirs.surface());
    cairo_matrix_t cm;
    // The fields go over in the order cairo takes them: xx, yx, xy, yy, then the shift.
    cairo_matrix_init(&cm, c.m.a, c.m.b, c.m.c, c.m.d, c.m.tx, c.m.ty);
    cairo_set_matrix(cr, &cm);
    cairo_set_source_surface(cr, src->surface(), 0, 0);
    // The filter belongs to the pattern made by setting the source, so it has to be set after that
    // call.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(cr, c.alpha);
    cairo_destroy(cr);
    theirs.markChanged();
    int worst = 0, changed = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        uint32_t a = ours.getPixel32(x, y), b = theirs.getPixel32(x, y);
        // Counts the pixels cairo altered. Without this, two untouched bitmaps would agree and the
        // case would pass.
        if (b != 0xFF204060u) ++changed;
        for (int shift = 0; shift < 32; shift += 8)
          worst =
              std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
      }
    EXPECT_GT(changed, 20) << "the raster lands on the destination";
    // Out of 255 in each channel, alpha included, and taken at the worst pixel, not as a mean.
    EXPECT_LE(worst, 4);
  }
}

TEST(RasterBlitTest, StaysInsideTheClip) {
  auto src = pattern();
  BitmapData dst(40, 40, true, 0);
  // At scale 3 the 21 x 13 raster becomes 63 x 39, larger than the 20 x 20 clip, so it would spill
  // over without one. The clip is given by its edges, with 30 itself outside.
  RasterBlit::drawTransformed(pixelsOf(dst), pixelsOf(*src), Matrix::fromTransform(20, 0, 3, 3, 40), 1, 10, 10, 30, 30);
  dst.markChanged();
  int inside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      bool in = x >= 10 && x < 30 && y >= 10 && y < 30;
      if (dst.getPixel32(x, y) != 0) {
        EXPECT_TRUE(in) << x << "," << y;
        ++inside;
      }
    }
  EXPECT_GT(inside, 50);
}

}  // namespace
}  // namespace platform
