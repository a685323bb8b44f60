// Vector art from an SVG file: parsed once, rasterised once per display scale and reused.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/PixelCache.h"
#include "platform/display/Rect.h"

typedef struct _RsvgHandle RsvgHandle;

namespace platform {

class SvgArt {
 public:
  // One rasterisation: the bitmap and where its top-left corner sits in the art's own space
  // (the registration point is the origin), in art units.
  struct Raster {
    std::shared_ptr<BitmapData> bitmap;
    double scale = 1;    // bitmap pixels per art unit
    double originX = 0;  // art-space position of the bitmap's (0, 0)
    double originY = 0;
    // For a large raster that is mostly clear: the bitmap rectangles that hold all its
    // drawn pixels (none: draw it whole).
    std::vector<Rect> inked;
    // Its place in the pixel cache, which may let it go when it has not been drawn lately.
    PixelCache::Ticket cached;
  };

  // Parses SVG text; null (and a trace line) when it is not usable SVG. The registration
  // point is the SVG point that sits at the graphic's (0, 0).
  static std::shared_ptr<SvgArt> fromText(std::string_view svg, double registrationX = 0, double registrationY = 0,
                                          std::string name = {});
  ~SvgArt();
  SvgArt(const SvgArt&) = delete;
  SvgArt& operator=(const SvgArt&) = delete;

  const std::string& name() const { return name_; }
  // The art's size in SVG pixels.
  double width() const { return width_; }
  double height() const { return height_; }
  double registrationX() const { return regX_; }
  double registrationY() const { return regY_; }

  // The raster for a display scale, made on first use and kept while the pixel cache keeps
  // it; scales that round to the same thousandth share one raster.
  const Raster& rasterAt(double scale);
  // Where the raster for a display scale lies in the art's own space, made or not.
  Rect rasterBox(double scale) const;
  // The scale and origin the raster for a display scale has, made or not.
  void rasterPlacement(double scale, double& rasterScale, double& originX, double& originY) const;
  // A raster already made (the one at scale 1 when there is none yet): for pixel tests.
  const Raster& anyRaster() { return rasters_.empty() ? rasterAt(1) : rasters_.begin()->second; }
  // How many times the art was rasterised (each costs a full SVG render).
  int rasterisations() const { return rasterisations_; }
  // Drops every kept raster (a display scale that will not come back).
  void dropRasters() { rasters_.clear(); }
  // The art's source, whose graphics tell whether a large raster is still shown.
  void setSource(const class SvgSource* source) { source_ = source; }
  // Rasters at least this large go once no graphic of the art is on a stage.
  static constexpr size_t kShownTestBytes = size_t{256} << 10;

  // Bitmaps wider or taller than this are made at a smaller scale instead.
  static constexpr int kMaxRasterSide = 4096;

 private:
  SvgArt() = default;
  struct Geometry {
    int64_t key;
    double scale;
    int width, height;
    double originX, originY;
  };
  Geometry geometryAt(double scale) const;

  RsvgHandle* handle_ = nullptr;
  std::string name_;
  double width_ = 0;
  double height_ = 0;
  double regX_ = 0;
  double regY_ = 0;
  int rasterisations_ = 0;
  const class SvgSource* source_ = nullptr;
  std::map<int64_t, Raster> rasters_;
};

}  // namespace platform
