// Turned and scaled raster drawing: bilinear sampling over only the pixels the raster covers.
#pragma once

#include <cstdint>

#include "platform/display/Matrix.h"

namespace platform {

// cairo has no fast path for turned bitmaps; this draws a premultiplied ARGB32 raster "over"
// another through an affine transform, about twice as fast as cairo's general bilinear path.
struct RasterBlit {
  struct Pixels {
    uint32_t* data;
    int stride;  // in bytes
    int width;
    int height;
  };
  // `m` maps source pixel space to destination pixel space; alpha from 0 to 1; only pixels
  // within the clip rectangle [x0, x1) x [y0, y1) of the destination change.
  static void drawTransformed(const Pixels& dst, const Pixels& src, const Matrix& m, double alpha, int clipX0,
                              int clipY0, int clipX1, int clipY1);
  // Blends what drawTransformed drew at alpha 1 into clear pixels (`samples`, whose (0, 0) is
  // destination pixel (atX, atY)) over the destination, at alpha: the same pixels as drawing
  // the raster there again, at a fraction of the cost.
  static void blendSamples(const Pixels& dst, const Pixels& samples, int atX, int atY, double alpha, int clipX0,
                           int clipY0, int clipX1, int clipY1);
};

}  // namespace platform
