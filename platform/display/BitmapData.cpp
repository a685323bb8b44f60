// Bitmap pixels on a premultiplied ARGB32 cairo surface.
#include "platform/display/BitmapData.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Trace.h"
#include "platform/render/Renderer.h"

namespace platform {
namespace {

// Keeps a picture's pixels in a cairo image surface whose colours are already multiplied by alpha,
// while callers pass and read plain ARGB values. Methods that write rows directly share one path:
// bring the pixels back if they were let go, clip, flush cairo, write, then mark the surface
// changed, which raises the version. A bitmap with a redraw function can give up its surface to
// the pixel cache and is drawn again at its next use.
inline uint32_t premultiply(uint32_t argb) {
  uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  // Adding 127 rounds to the nearest value: red 255 at alpha 128 gives 32767 / 255 = 128, so
  // 0x80FF0000 becomes 0x80800000.
  auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (mul((argb >> 16) & 0xFF) << 16) | (mul((argb >> 8) & 0xFF) << 8) | mul(argb & 0xFF);
}

// Undoes premultiply() as far as rounding allows: 128 at alpha 128 gives 32704 / 128 = 255. The
// cap at 255 matters for a channel larger than its alpha, which would otherwise spill into the
// next channel.
inline uint32_t unpremultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  auto div = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (div((p >> 16) & 0xFF) << 16) | (div((p >> 8) & 0xFF) << 8) | div(p & 0xFF);
}

// Fractions are cut off, so 254.9 gives 254. The range is checked before the cast because
// converting NaN or an out-of-range double to an integer is undefined.
inline uint32_t clampChannel(double v) {
  if (!(v > 0)) return 0;  // also catches NaN
  if (v >= 255) return 255;
  return static_cast<uint32_t>(v);
}

// The size a PNG or JPEG header gives, before anything is decoded; false when it gives none.
bool headerSize(const uint8_t* b, std::size_t n, uint32_t& w, uint32_t& h) {
  auto be16 = [b](std::size_t i) { return static_cast<uint32_t>(b[i]) << 8 | b[i + 1]; };
  auto be32 = [&](std::size_t i) { return be16(i) << 16 | be16(i + 2); };
  static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The width fills bytes 16 to 19 and the height bytes 20 to 23, hence the minimum of 24 bytes.
  if (n >= 24 && std::memcmp(b, png, 8) == 0) {
    w = be32(16);
    h = be32(20);
    return true;
  }
  if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
    // Walk the JPEG markers to the first frame header (SOF0..SOF15 but DHT, JPG and DAC).
    std::size_t i = 2;
    // The frame header is read up to byte i + 8, which this bound keeps inside the data.
    while (i + 9 < n) {
      if (b[i] != 0xFF) return false;
      uint8_t marker = b[i + 1];
      // Extra 0xFF bytes may pad the space before a marker, so move on by one and look again.
      if (marker == 0xFF) {
        ++i;
        continue;
      }
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        h = be16(i + 5);
        w = be16(i + 7);
        return true;
      }
      // A segment's length counts its own two bytes but not the marker's two. A segment at 2 with
      // length 16 puts the next marker at 20.
      i += 2 + be16(i + 2);
    }
  }
  return false;
}

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(transparent) {
  // Even an empty bitmap gets a 1x1 surface, while width_ and height_ stay 0 so that clipping
  // rejects every write.
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width_), std::max(1, height_));
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    trace("BitmapData: cannot make a {}x{} surface", width_, height_);
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    width_ = height_ = 0;
    return;
  }
  fillRect(0, 0, width_, height_, fillColor);
  // The fill raised the version; a new bitmap starts at 0.
  version_ = 0;
}

// Takes over the caller's reference, even when the surface is refused: it is destroyed here then,
// so the caller must not release it in either case. Only ARGB32 image surfaces are accepted,
// because the rows are read as 32-bit pixels.
BitmapData::BitmapData(cairo_surface_t* adoptedSurface, bool transparent) : transparent_(transparent) {
  if (adoptedSurface == nullptr || cairo_surface_status(adoptedSurface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(adoptedSurface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(adoptedSurface) != CAIRO_FORMAT_ARGB32) {
    if (adoptedSurface) cairo_surface_destroy(adoptedSurface);
    return;
  }
  surface_ = adoptedSurface;
  width_ = cairo_image_surface_get_width(surface_);
  height_ = cairo_image_surface_get_height(surface_);
}

BitmapData::~BitmapData() { dispose(); }

std::shared_ptr<BitmapData> BitmapData::decode(const void* bytes, std::size_t size) {
  // SDL takes the length as an int, so a larger size could not be passed on.
  if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
    trace("BitmapData: no picture bytes to decode");
    return nullptr;
  }
  // A remote picture is outside input: refuse sizes that would take gigabytes to decode.
  uint32_t headerW = 0, headerH = 0;
  if (headerSize(static_cast<const uint8_t*>(bytes), size, headerW, headerH) &&
      (headerW > kMaxDecodeSide || headerH > kMaxDecodeSide)) {
    trace("BitmapData: a {}x{} picture is too large to decode", headerW, headerH);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  // The 1 makes SDL_image close the stream, on failure too.
  SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (loaded == nullptr) {
    trace("BitmapData: the bytes are not a PNG or JPEG picture ({})", IMG_GetError());
    return nullptr;
  }
  // This format has alpha in the top byte of each 32-bit pixel, as cairo's ARGB32 has, so only the
  // multiplication by alpha is left to do.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  // A colour key also counts as alpha, since the conversion turns keyed pixels transparent. This
  // must be read before the loaded surface is freed.
  bool hasAlpha = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) || loaded->format->Amask != 0 ||
                  SDL_GetColorKey(loaded, nullptr) == 0;
  SDL_FreeSurface(loaded);
  if (argb == nullptr) {
    trace("BitmapData: cannot convert the picture ({})", SDL_GetError());
    return nullptr;
  }
  auto bitmap = std::make_shared<BitmapData>(argb->w, argb->h, hasAlpha, 0);
  if (!bitmap->valid()) {
    SDL_FreeSurface(argb);
    return nullptr;
  }
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    // The pitch is in bytes and may exceed four times the width, so the row is found before the
    // cast to pixels.
    const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    uint32_t* dst = bitmap->pixelRow(y);
    for (int x = 0; x < argb->w; ++x) dst[x] = hasAlpha ? premultiply(src[x]) : (src[x] | 0xFF000000u);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  bitmap->markChanged();
  bitmap->version_ = 0;
  return bitmap;
}

std::shared_ptr<BitmapData> BitmapData::load(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (rw == nullptr) {
    trace("BitmapData: cannot open {}", path);
    return nullptr;
  }
  Sint64 size = SDL_RWsize(rw);
  // SDL reports an unknown size as a negative number; that leaves the buffer empty and the file is
  // refused below.
  std::vector<uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
  std::size_t got = bytes.empty() ? 0 : SDL_RWread(rw, bytes.data(), 1, bytes.size());
  SDL_RWclose(rw);
  if (got != bytes.size() || bytes.empty()) {
    trace("BitmapData: cannot read {}", path);
    return nullptr;
  }
  return decode(bytes.data(), bytes.size());
}

// Needs a surface, so callers run ensurePixels() first. The stride is in bytes, and the pointer is
// good only until the surface is destroyed.
uint32_t* BitmapData::pixelRow(int y) const {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) +
                                     static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_));
}

// Narrows the rectangle in place and returns false when nothing is left; the arguments may have
// changed by then. The far edges are worked out before x and y are clamped: on a bitmap 10 wide, x
// = -3 and w = 5 end at 2, leaving x = 0 and w = 2.
bool BitmapData::clipRect(int& x, int& y, int& w, int& h) const {
  if (!surface_) return false;
  int x2 = std::min(width_, x + std::max(0, w));
  int y2 = std::min(height_, y + std::max(0, h));
  x = std::max(0, x);
  y = std::max(0, y);
  w = x2 - x;
  h = y2 - y;
  return w > 0 && h > 0;
}

// Cairo must be told of pixels written behind its back, just as it must be flushed before they are
// touched.
void BitmapData::markChanged() {
  if (surface_) cairo_surface_mark_dirty(surface_);
  ++version_;
}

void BitmapData::fillRect(int x, int y, int w, int h, uint32_t argb) {
  ensurePixels();
  if (!clipRect(x, y, w, h)) return;
  cairo_surface_flush(surface_);
  uint32_t p = transparent_ ? premultiply(argb) : (argb | 0xFF000000u);
  for (int row = y; row < y + h; ++row) std::fill_n(pixelRow(row) + x, w, p);
  markChanged();
}

void BitmapData::copyPixels(const BitmapData& source, int srcX, int srcY, int w, int h, int destX, int destY,
                            bool mergeAlpha) {
  ensurePixels();
  source.ensurePixels();
  // Bringing pixels back can fail for either bitmap, so both are checked after both attempts.
  if (!surface_ || !source.surface_) return;
  // Clip against the source, then against this bitmap, keeping both corners in step.
  int sx = srcX, sy = srcY, sw = w, sh = h;
  if (!source.clipRect(sx, sy, sw, sh)) return;
  int dx = destX + (sx - srcX), dy = destY + (sy - srcY), dw = sw, dh = sh;
  if (!clipRect(dx, dy, dw, dh)) return;
  // Moves the source by as much as the clip moved the destination. With srcX = 0, w = 10 and destX
  // = -4, dx goes from -4 to 0, so sx becomes 4 and six columns remain.
  sx += dx - (destX + (sx - srcX));
  sy += dy - (destY + (sy - srcY));
  cairo_surface_flush(source.surface_);
  cairo_surface_flush(surface_);
  // A copy of a bitmap onto itself must read the old pixels.
  std::vector<uint32_t> rows(static_cast<std::size_t>(dw) * dh);
  for (int r = 0; r < dh; ++r)
    std::memcpy(&rows[static_cast<std::size_t>(r) * dw], source.pixelRow(sy + r) + sx, dw * 4);
  for (int r = 0; r < dh; ++r) {
    uint32_t* dst = pixelRow(dy + r) + dx;
    const uint32_t* src = &rows[static_cast<std::size_t>(r) * dw];
    for (int c = 0; c < dw; ++c) {
      uint32_t s = src[c];
      if (!mergeAlpha) {
        // An opaque target takes the plain colour at full alpha: 0x80800000 is stored as
        // 0xFFFF0000.
        dst[c] = transparent_ ? s : (unpremultiply(s) | 0xFF000000u);
        continue;
      }
      uint32_t sa = s >> 24;
      if (sa == 255) {
        dst[c] = s;
      } else if (sa != 0) {
        // Premultiplied "over": d = s + d * (1 - sa).
        uint32_t d = dst[c], inv = 255 - sa, out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
          // With source alpha 128, a source channel of 64 over 200 gives 64 + 100 = 164. Alpha
          // follows the same sum, so a target at 255 stays at 255.
          uint32_t v = ((s >> shift) & 0xFF) + (((d >> shift) & 0xFF) * inv + 127) / 255;
          out |= std::min<uint32_t>(255, v) << shift;
        }
        dst[c] = out;
      }
    }
  }
  markChanged();
}

// Paints white through a plane of one alpha byte per pixel, with rows planeWidth bytes apart.
// Premultiplied white has the same value in all four channels, so the alpha byte serves as the
// whole source pixel.
void BitmapData::mergeCoverage(const uint8_t* plane, int planeWidth, int planeHeight, int srcX, int srcY, int w, int h,
                               int destX, int destY) {
  ensurePixels();
  if (!surface_ || !plane) return;
  // Clipped as copyPixels clips: against the plane, then against this bitmap.
  int sx = std::max(0, srcX), sy = std::max(0, srcY);
  int sw = std::min(planeWidth, srcX + std::max(0, w)) - sx, sh = std::min(planeHeight, srcY + std::max(0, h)) - sy;
  if (sw <= 0 || sh <= 0) return;
  int dx = destX + (sx - srcX), dy = destY + (sy - srcY), dw = sw, dh = sh;
  if (!clipRect(dx, dy, dw, dh)) return;
  sx += dx - (destX + (sx - srcX));
  sy += dy - (destY + (sy - srcY));
  cairo_surface_flush(surface_);
  for (int r = 0; r < dh; ++r) {
    uint32_t* dst = pixelRow(dy + r) + dx;
    const uint8_t* src = plane + static_cast<std::ptrdiff_t>(sy + r) * planeWidth + sx;
    for (int c = 0; c < dw; ++c) {
      const uint32_t sa = src[c];
      if (sa == 255) {
        dst[c] = 0xFFFFFFFFu;
      } else if (sa != 0) {
        uint32_t d = dst[c], inv = 255 - sa, out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
          // Coverage 128 over a channel of 100 gives 128 + 50 = 178.
          uint32_t v = sa + (((d >> shift) & 0xFF) * inv + 127) / 255;
          out |= std::min<uint32_t>(255, v) << shift;
        }
        dst[c] = out;
      }
    }
  }
  markChanged();
}

// Succeeds only if every pixel is white at some alpha, which in premultiplied form means four
// equal channels, as in 0x80808080. After a false result alpha may be partly filled, so its
// contents must not be used.
bool BitmapData::whiteCoverage(std::vector<uint8_t>& alpha) const {
  if (!ensurePixels()) return false;
  cairo_surface_flush(surface_);
  alpha.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
  for (int y = 0; y < height_; ++y) {
    const uint32_t* row = pixelRow(y);
    for (int x = 0; x < width_; ++x) {
      const uint32_t p = row[x], a = p >> 24;
      if (((p >> 16) & 0xFF) != a || ((p >> 8) & 0xFF) != a || (p & 0xFF) != a) return false;
      alpha[static_cast<size_t>(y) * width_ + x] = static_cast<uint8_t>(a);
    }
  }
  return true;
}

void BitmapData::colorTransform(int x, int y, int w, int h, double rm, double gm, double bm, double am, double ro,
                                double go, double bo, double ao) {
  ensurePixels();
  if (!clipRect(x, y, w, h)) return;
  cairo_surface_flush(surface_);
  for (int row = y; row < y + h; ++row) {
    uint32_t* p = pixelRow(row) + x;
    for (int c = 0; c < w; ++c) {
      // The factors and offsets apply to plain colours, so alpha is divided out first and
      // multiplied in again afterwards. Red 100 with factor 0.5 and offset 20 becomes 70.
      uint32_t u = unpremultiply(p[c]);
      uint32_t a = transparent_ ? clampChannel((u >> 24) * am + ao) : 255;
      uint32_t r = clampChannel(((u >> 16) & 0xFF) * rm + ro);
      uint32_t g = clampChannel(((u >> 8) & 0xFF) * gm + go);
      uint32_t b = clampChannel((u & 0xFF) * bm + bo);
      p[c] = premultiply((a << 24) | (r << 16) | (g << 8) | b);
    }
  }
  markChanged();
}

// Outside the bitmap, or without pixels, this gives 0, which is also what a fully transparent
// pixel reads as.
uint32_t BitmapData::getPixel32(int x, int y) const {
  ensurePixels();
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  cairo_surface_flush(surface_);
  return unpremultiply(pixelRow(y)[x]);
}

// At low alpha the stored colour is coarse: 0x01640000 written to a transparent bitmap reads back
// as 0x01000000.
void BitmapData::setPixel32(int x, int y, uint32_t argb) {
  ensurePixels();
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  cairo_surface_flush(surface_);
  pixelRow(y)[x] = transparent_ ? premultiply(argb) : (argb | 0xFF000000u);
  markChanged();
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix, const ColorTransform& colour) {
  if (!ensurePixels()) return;
  // Art is rasterised at the scale the matrix shows it at.
  double scale = std::sqrt(std::abs(matrix.a * matrix.d - matrix.b * matrix.c));
  Renderer renderer(0, 0);
  if (scale > 0 && std::isfinite(scale)) renderer.setDisplayScale(scale);
  cairo_t* cr = cairo_create(surface_);
  cairo_rectangle(cr, 0, 0, width_, height_);
  cairo_clip(cr);
  renderer.drawSubtree(cr, source, matrix, colour);
  cairo_destroy(cr);
  // Drawing "over" an opaque bitmap keeps it opaque.
  markChanged();
}

// The copy gets the pixels but not the redraw function, so letPixelsGo() leaves its surface alone.
// Its version starts at 0 whatever this bitmap's was.
std::shared_ptr<BitmapData> BitmapData::clone() const {
  ensurePixels();
  auto copy = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
  if (surface_ && copy->valid()) copy->copyPixels(*this, 0, 0, width_, height_, 0, 0, false);
  copy->version_ = 0;
  return copy;
}

bool BitmapData::writePng(const std::string& path) const {
  if (!ensurePixels()) {
    trace("BitmapData: nothing to write to {}", path);
    return false;
  }
  cairo_surface_flush(surface_);
  cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    trace("BitmapData: cannot write {}: {}", path, cairo_status_to_string(status));
    return false;
  }
  return true;
}

void BitmapData::dispose() {
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = nullptr;
  cached_ = {};
  redraw_ = nullptr;
  shown_ = nullptr;
  // With this flag down, ensurePixels() gives up instead of making a new surface, so a disposed
  // bitmap stays empty.
  letGo_ = false;
  width_ = height_ = 0;
  ++version_;
}

// From here on the surface may be dropped, and only what the function draws comes back. It must
// therefore repeat the current pixels, including later edits, for the version to stay true.
void BitmapData::setRedraw(std::function<void(BitmapData&)> redraw, std::function<bool()> shown) {
  redraw_ = std::move(redraw);
  shown_ = std::move(shown);
  cached_ = {};
  if (redraw_ && surface_) {
    // The ticket carries the cost in bytes, 20000 for 100x50. Its callback holds a bare this, and
    // dispose() clears the ticket before the object goes.
    cached_ = PixelCache::Ticket(
        static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, [this] { letPixelsGo(); }, shown_);
  }
}

// Without a redraw function the pixels could not be restored, so they are kept. The size stays, as
// ensurePixels() needs it to make the new surface.
void BitmapData::letPixelsGo() {
  if (!surface_ || !redraw_) return;
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  letGo_ = true;
}

bool BitmapData::ensurePixels() const {
  if (surface_) return true;
  if (!letGo_) return false;
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width_), std::max(1, height_));
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    // letGo_ is still set here, so the next use tries again.
    return false;
  }
  letGo_ = false;
  // The same pixels as before, so the same version.
  auto* self = const_cast<BitmapData*>(this);
  const uint64_t version = version_;
  // The surface is in place and the flag is down by now, so drawing calls made by the function
  // pass straight through ensurePixels() instead of starting another redraw.
  if (redraw_) redraw_(*self);
  self->version_ = version;
  // The new ticket is taken only once the drawing is finished.
  cached_ = PixelCache::Ticket(
      static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, [self] { self->letPixelsGo(); }, shown_);
  return true;
}

}  // namespace platform
