// Turned and scaled raster drawing with bilinear sampling.
#include "platform/render/RasterBlit.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Two channels per word (0x00FF00FF lanes), weights out of 256.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t f) {
  const uint32_t g = 256 - f;
  uint32_t rb = (((a & 0xFF00FFu) * g + (b & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
  uint32_t ag = (((a >> 8) & 0xFF00FFu) * g + ((b >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

inline uint32_t scale(uint32_t p, uint32_t f) {
  uint32_t rb = (((p & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
  uint32_t ag = (((p >> 8) & 0xFF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

// A premultiplied sample `s` at global alpha `ga` (of 256) over the pixel `out`.
inline void blendOver(uint32_t& out, uint32_t s, uint32_t ga) {
  if (ga < 256) s = scale(s, ga);
  const uint32_t sa = s >> 24;
  if (sa == 255) {
    out = s;
  } else if (s != 0) {
    const uint32_t keep = 255 - sa;
    out = s + scale(out, keep + (keep >> 7));
  }
}

// Bilinear sample of a 2 x 2 block: row[0], row[1] above next[0], next[1]; weights of 256.
inline uint32_t sample(const uint32_t* row, const uint32_t* next, uint32_t fx, uint32_t fy) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)), zero);
  const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(next)), zero);
  const __m128i wy = _mm_set1_epi16(static_cast<short>(fy));
  const __m128i wy1 = _mm_set1_epi16(static_cast<short>(256 - fy));
  // Each lane stays within 255 * 256, so 16 bits hold it.
  __m128i v = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, wy1), _mm_mullo_epi16(bottom, wy)), 8);
  __m128i w = _mm_cvtsi32_si128(static_cast<int>((fx << 16) | (256 - fx)));
  w = _mm_unpacklo_epi16(w, w);
  w = _mm_unpacklo_epi32(w, w);  // 256 - fx for the left pixel's channels, fx for the right's
  __m128i h = _mm_mullo_epi16(v, w);
  h = _mm_srli_epi16(_mm_add_epi16(h, _mm_srli_si128(h, 8)), 8);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(h, h)));
}

// The range of x (as a half-open interval of reals) where lo < s0 + x * ds < hi.
inline bool span(double s0, double ds, double lo, double hi, double& from, double& to) {
  if (std::abs(ds) < 1e-12) {
    if (s0 > lo && s0 < hi) return true;
    from = 1, to = 0;
    return false;
  }
  double a = (lo - s0) / ds, b = (hi - s0) / ds;
  if (a > b) std::swap(a, b);
  from = std::max(from, a);
  to = std::min(to, b);
  return from < to;
}

}  // namespace

void RasterBlit::drawTransformed(const Pixels& dst, const Pixels& src, const Matrix& m, double alpha, int clipX0,
                                 int clipY0, int clipX1, int clipY1) {
  if (src.width <= 0 || src.height <= 0 || !(alpha > 0)) return;
  const double det = m.a * m.d - m.b * m.c;
  if (!(std::abs(det) > 1e-12)) return;
  const Matrix inv = m.inverted();
  // Less than a ten-thousandth of a pixel per source pixel: nothing to see (and no room in
  // the fixed-point steps).
  if (std::abs(inv.a) > 1e4 || std::abs(inv.b) > 1e4 || std::abs(inv.c) > 1e4 || std::abs(inv.d) > 1e4) return;
  const uint32_t ga = static_cast<uint32_t>(std::lround(std::min(alpha, 1.0) * 256));
  clipX0 = std::max(clipX0, 0);
  clipY0 = std::max(clipY0, 0);
  clipX1 = std::min(clipX1, dst.width);
  clipY1 = std::min(clipY1, dst.height);
  // The rows the raster can reach.
  Rect box = m.applyToRect({-1, -1, static_cast<double>(src.width) + 2, static_cast<double>(src.height) + 2});
  int y0 = std::max(clipY0, static_cast<int>(std::floor(box.y)));
  int y1 = std::min(clipY1, static_cast<int>(std::ceil(box.bottom())));
  const double w = src.width, h = src.height;
  constexpr double kOne = 65536.0;
  const int64_t dS = std::llround(inv.a * kOne);
  const int64_t dT = std::llround(inv.b * kOne);
  // Sample points are stepped in fixed point from the whole pixel at the raster's origin, so
  // a pixel gets the same sample whatever the clip, and wherever the target starts.
  const double originX = std::floor(m.tx), originY = std::floor(m.ty);
  const double fracX = m.tx - originX, fracY = m.ty - originY;

  for (int y = y0; y < y1; ++y) {
    // Sample point of pixel x's centre, minus half a pixel: s = s0 + x * inv.a.
    const double s0 = inv.c * (y + 0.5) + inv.tx + inv.a * 0.5 - 0.5;
    const double t0 = inv.d * (y + 0.5) + inv.ty + inv.b * 0.5 - 0.5;
    double from = clipX0, to = clipX1;
    if (!span(s0, inv.a, -1, w, from, to) || !span(t0, inv.b, -1, h, from, to)) continue;
    int x = std::max(clipX0, static_cast<int>(std::ceil(from - 1)));
    int xEnd = std::min(clipX1, static_cast<int>(std::floor(to + 1)) + 1);
    if (x >= xEnd) continue;
    const double ry = (y - originY) + 0.5 - fracY;
    const int64_t rowS = std::llround((inv.a * (0.5 - fracX) + inv.c * ry - 0.5) * kOne);
    const int64_t rowT = std::llround((inv.b * (0.5 - fracX) + inv.d * ry - 0.5) * kOne);
    const int64_t rx = x - static_cast<int64_t>(originX);
    int64_t S = rowS + rx * dS;
    int64_t T = rowT + rx * dT;
    uint32_t* out =
        reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst.data) + static_cast<std::ptrdiff_t>(y) * dst.stride);
    for (; x < xEnd; ++x, S += dS, T += dT) {
      const int64_t sx = S >> 16, sy = T >> 16;
      if (sx < -1 || sy < -1 || sx >= src.width || sy >= src.height) continue;
      const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
      const uint32_t fx = (static_cast<uint64_t>(S) >> 8) & 0xFF, fy = (static_cast<uint64_t>(T) >> 8) & 0xFF;
      const uint8_t* base = reinterpret_cast<const uint8_t*>(src.data);
      auto at = [&](int px, int py) -> uint32_t {
        if (px < 0 || py < 0 || px >= src.width || py >= src.height) return 0;
        return reinterpret_cast<const uint32_t*>(base + static_cast<std::ptrdiff_t>(py) * src.stride)[px];
      };
      uint32_t s;
      if (ix >= 0 && iy >= 0 && ix + 1 < src.width && iy + 1 < src.height) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(base + static_cast<std::ptrdiff_t>(iy) * src.stride) + ix;
        const uint32_t* next = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(row) + src.stride);
        s = sample(row, next, fx, fy);
      } else {
        // At the raster's edge the pixels beyond it count as clear.
        const uint32_t p00 = at(ix, iy), p10 = at(ix + 1, iy), p01 = at(ix, iy + 1), p11 = at(ix + 1, iy + 1);
        s = lerp(lerp(p00, p10, fx), lerp(p01, p11, fx), fy);
      }
      if (s != 0) blendOver(out[x], s, ga);
    }
  }
}

void RasterBlit::blendSamples(const Pixels& dst, const Pixels& samples, int atX, int atY, double alpha, int clipX0,
                              int clipY0, int clipX1, int clipY1) {
  if (!(alpha > 0)) return;
  const uint32_t ga = static_cast<uint32_t>(std::lround(std::min(alpha, 1.0) * 256));
  const int x0 = std::max({clipX0, 0, atX}), y0 = std::max({clipY0, 0, atY});
  const int x1 = std::min({clipX1, dst.width, atX + samples.width}),
            y1 = std::min({clipY1, dst.height, atY + samples.height});
  for (int y = y0; y < y1; ++y) {
    uint32_t* out =
        reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst.data) + static_cast<std::ptrdiff_t>(y) * dst.stride);
    const uint32_t* in = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(samples.data) +
                                                           static_cast<std::ptrdiff_t>(y - atY) * samples.stride) -
                         atX;
    for (int x = x0; x < x1; ++x) {
      if (in[x] != 0) blendOver(out[x], in[x], ga);  // as drawTransformed blends a sample
    }
  }
}

}  // namespace platform
