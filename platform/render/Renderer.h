// The renderer: draws the display tree 1:1 into a frame of the stage's size, only reading it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/display/BitmapData.h"
#include "platform/display/ColorTransform.h"
#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/TextField.h"

typedef struct _cairo cairo_t;

namespace platform {

class DisplayObject;
class Shape;
class Bitmap;
class Graphic;
class SvgSource;
class SvgArt;

class Renderer {
 public:
  // A frame of the stage's size (0 x 0 for a renderer that only draws into other surfaces).
  Renderer(int width, int height);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // A new frame size (the stage was resized); the old picture is dropped.
  void resize(int width, int height);
  int width() const { return frame_->width(); }
  int height() const { return frame_->height(); }

  // The scale the game shows its views at on this stage: vector art and native text are
  // rasterised at it once and then only transformed. Changing it rasterises anew.
  void setDisplayScale(double scale);
  double displayScale() const { return displayScale_; }

  // The colour behind everything (0xRRGGBB).
  void setBackground(uint32_t rgb) { background_ = rgb; }

  // Draws the whole tree into the frame: the root with its own transform.
  void render(const DisplayObject& root);
  // The picture of the last render.
  const BitmapData& frame() const { return *frame_; }
  // Writes the last render as a PNG (about 150 ms: for checks, not for every frame).
  bool writePng(const std::string& path) const { return frame_->writePng(path); }

  // Draws a subtree into any cairo context, with `matrix` in place of the subtree's own
  // transform and `colour` applied over its own colour transform.
  void drawSubtree(cairo_t* cr, const DisplayObject& object, const Matrix& matrix,
                   const ColorTransform& colour = {});

  // What the last render did, for tests and the benchmark.
  struct Stats {
    int objects = 0;         // display objects drawn
    int rasters = 0;         // bitmaps, graphics and texts painted
    int textRasters = 0;     // native texts laid out and rasterised anew
    int tintedCopies = 0;    // colour-transformed copies of rasters made anew
    int culled = 0;          // leaves skipped as outside the frame
    int layersBuilt = 0;     // still subtrees drawn into a layer anew
    int layersReused = 0;    // still subtrees painted from their layer
  };
  const Stats& stats() const { return stats_; }

  // The parsed art of a source, made on first use and kept with the source (null when the
  // SVG cannot be used; it is then not tried again).
  static SvgArt* artFor(const SvgSource& source);

 private:
  struct Context;
  struct TextEntry {
    std::weak_ptr<const DisplayObject> alive;
    TextFieldSettings settings;
    double scale = 0;
    std::shared_ptr<BitmapData> bitmap;
    double originX = 0;
    double originY = 0;
    double boxWidth = 0;
    double boxHeight = 0;
    int64_t lastUsed = 0;
  };
  // A container's subtree that stayed the same over frames, kept drawn in a layer.
  struct LayerEntry {
    std::weak_ptr<const DisplayObject> alive;
    uint64_t version = 0;
    Matrix matrix;
    ColorTransform colour;
    double scale = 0;
    int objects = 0;       // drawn in its subtree
    bool cachable = false;  // no masks inside, enough to draw
    int stableRenders = 0;
    int64_t lastRender = 0;
    std::shared_ptr<BitmapData> layer;
    int layerX = 0;
    int layerY = 0;
    // The pixels the subtree shows, which code may change without telling the tree.
    std::vector<std::pair<std::weak_ptr<BitmapData>, uint64_t>> bitmaps;
  };
  struct TintKey {
    const BitmapData* source;
    uint64_t version;
    ColorTransform colour;
    bool operator<(const TintKey& o) const;
  };
  struct TintEntry {
    std::weak_ptr<BitmapData> alive;
    std::shared_ptr<BitmapData> bitmap;
    int64_t lastUsed = 0;
  };

  void drawNode(Context& ctx, const DisplayObject& o, const Matrix& m, const ColorTransform& parentColour,
                bool asMask);
  void drawContent(Context& ctx, const DisplayObject& o, const Matrix& m, const ColorTransform& c, bool asMask);
  // Paints a still container from its layer (building it when due); false to draw it anew.
  bool drawFromLayer(Context& ctx, const DisplayObject& o, const Matrix& m, const ColorTransform& c);
  void noteLayerCandidate(const DisplayObject& o, const Matrix& m, const ColorTransform& c, int objects,
                          bool cachable);
  void drawOwn(Context& ctx, const DisplayObject& o, const Matrix& m, const ColorTransform& c, bool asMask);
  void drawShape(Context& ctx, const Shape& s, const Matrix& m, const ColorTransform& c, bool asMask);
  // Paints a raster whose pixel (0, 0) maps to art point `origin` at `scale` pixels per unit.
  void drawRaster(Context& ctx, const std::shared_ptr<BitmapData>& bitmap, const Matrix& m, double originX,
                  double originY, double scale, bool smooth, const ColorTransform& c, bool asMask);
  // Clips to the mask; says whether anything shows and whether pixels must mask too.
  enum { kMaskNone, kMaskEmpty, kMaskClip, kMaskPixels };
  int applyMask(Context& ctx, const DisplayObject& mask, Matrix& maskMatrix);
  void addMaskPath(Context& ctx, const DisplayObject& o, const Matrix& m, bool& needsPixels);
  const TextEntry& textFor(const TextField& t);
  std::shared_ptr<BitmapData> tinted(const std::shared_ptr<BitmapData>& source, const ColorTransform& c);
  void sweepCaches();

  std::unique_ptr<BitmapData> frame_;
  // The hit test of drawn pixels that the graphics use while this renderer lives.
  std::shared_ptr<const std::function<bool(const Graphic&, Point)>> pixelHitTest_;
  double displayScale_ = 1;
  uint32_t background_ = 0x000000;
  int64_t renders_ = 0;
  Stats stats_;
  std::unordered_map<const DisplayObject*, TextEntry> texts_;
  std::map<TintKey, TintEntry> tints_;
  std::unordered_map<const DisplayObject*, LayerEntry> layers_;
 public:
  // A container is kept as a layer once it has stayed the same for this many frames and
  // draws at least this many objects.
  static constexpr int kLayerStableRenders = 3;
  static constexpr int kLayerMinObjects = 8;
};

}  // namespace platform
