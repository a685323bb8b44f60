// Bitmap pixels: a premultiplied ARGB32 surface that code fills, copies, tints, reads and saves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/ColorTransform.h"
#include "platform/display/Matrix.h"
#include "platform/display/PixelCache.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class DisplayObject;

class BitmapData {
 public:
  // A transparent bitmap starts fully clear unless a fill is given; an opaque one ignores alpha.
  BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0x00000000);
  // Takes ownership of an ARGB32 image surface (one reference).
  BitmapData(cairo_surface_t* adoptedSurface, bool transparent);
  ~BitmapData();
  BitmapData(const BitmapData&) = delete;
  BitmapData& operator=(const BitmapData&) = delete;

  // Decodes PNG or JPEG bytes; null (and a trace line) when they are not a picture or one
  // wider or taller than kMaxDecodeSide.
  static std::shared_ptr<BitmapData> decode(const void* bytes, std::size_t size);
  // Reads a PNG or JPEG file; null when it cannot be read.
  static std::shared_ptr<BitmapData> load(const std::string& path);

  static constexpr uint32_t kMaxDecodeSide = 8192;

  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }
  // False once disposed (or when the surface could not be made).
  bool valid() const { return surface_ != nullptr || letGo_; }

  // Sets every pixel of the rectangle to the colour (0xAARRGGBB), no blending.
  void fillRect(int x, int y, int w, int h, uint32_t argb);
  // Copies a rectangle of another bitmap to (destX, destY); with mergeAlpha the source is
  // blended over what is there, without it the pixels are replaced.
  void copyPixels(const BitmapData& source, int srcX, int srcY, int w, int h, int destX, int destY,
                  bool mergeAlpha = true);
  // Blends white, with the alpha of a coverage plane (one byte a pixel, `planeWidth` wide),
  // over a rectangle: the same as copyPixels with mergeAlpha from white pixels of that alpha.
  void mergeCoverage(const uint8_t* plane, int planeWidth, int planeHeight, int srcX, int srcY, int w, int h, int destX,
                     int destY);
  // Whether every pixel is white at some alpha (premultiplied: its channels equal its alpha),
  // and if so its alpha, one byte a pixel, row by row.
  bool whiteCoverage(std::vector<uint8_t>& alpha) const;
  // Each channel of each pixel in the rectangle becomes clamp(c * multiplier + offset)
  // (multipliers as fractions, offsets in 0..255 units), on unpremultiplied values.
  void colorTransform(int x, int y, int w, int h, double redMultiplier, double greenMultiplier, double blueMultiplier,
                      double alphaMultiplier, double redOffset = 0, double greenOffset = 0, double blueOffset = 0,
                      double alphaOffset = 0);
  // The unpremultiplied colour 0xAARRGGBB at a pixel; 0 outside the bitmap.
  uint32_t getPixel32(int x, int y) const;
  // Sets one pixel from an unpremultiplied 0xAARRGGBB; ignored outside the bitmap.
  void setPixel32(int x, int y, uint32_t argb);

  // Draws a display object and its children over the pixels, as the renderer would, with
  // `matrix` in place of the object's own transform and `colour` over its colour transform.
  void draw(const DisplayObject& source, const Matrix& matrix = {}, const ColorTransform& colour = {});

  // A copy with its own pixels.
  std::shared_ptr<BitmapData> clone() const;
  // Writes the pixels as a PNG file; false (and a trace line) on failure.
  bool writePng(const std::string& path) const;
  // Releases the pixels; the bitmap then draws nothing.
  void dispose();

  // The cairo surface, for drawing into it or from it (null once disposed). Call
  // markChanged() after drawing into it directly.
  cairo_surface_t* surface() const {
    ensurePixels();
    return surface_;
  }

  // Pixels their owner can draw again: they join the pixel cache, which may let them go while
  // they are not drawn; `redraw` draws them anew into clear pixels of the same size when they
  // are next used, and that is no change of the bitmap's.
  // With `shown`, they go once nothing on a stage shows them, budget or not.
  void setRedraw(std::function<void(BitmapData&)> redraw, std::function<bool()> shown = nullptr);
  // Brings pixels the cache let go back; false when there are none (a disposed bitmap).
  bool ensurePixels() const;
  // Drawn now: the pixel cache lets go of what was drawn longest ago first.
  void touch() const { cached_.touch(); }
  // Counts changes, so caches of what shows this bitmap know when to redraw.
  uint64_t version() const { return version_; }
  void markChanged();

 private:
  uint32_t* pixelRow(int y) const;
  bool clipRect(int& x, int& y, int& w, int& h) const;

  void letPixelsGo();

  mutable cairo_surface_t* surface_ = nullptr;
  std::function<void(BitmapData&)> redraw_;
  std::function<bool()> shown_;
  mutable PixelCache::Ticket cached_;
  mutable bool letGo_ = false;
  int width_ = 0;
  int height_ = 0;
  bool transparent_ = true;
  uint64_t version_ = 0;
};

}  // namespace platform
