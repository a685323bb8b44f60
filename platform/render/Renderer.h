// The renderer: draws the display tree 1:1 into a frame of the stage's size, only reading it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/ColorTransform.h"
#include "platform/display/Matrix.h"
#include "platform/display/PixelCache.h"
#include "platform/display/Point.h"
#include "platform/display/Rect.h"
#include "platform/display/TextField.h"

typedef struct _cairo cairo_t;

namespace platform {

class DisplayObject;
class Container;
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
  void setBackground(uint32_t rgb);

  // On (the default), a render redraws only the parts of the frame that changed since the
  // last one and keeps the rest; off, every render draws the whole frame. The pixels are the
  // same either way.
  void setRedrawChanged(bool on);
  bool redrawChanged() const { return redrawChanged_; }

  // Draws the tree into the frame: the root with its own transform.
  void render(const DisplayObject& root);
  // The picture of the last render: always the whole frame.
  const BitmapData& frame() const { return *frame_; }
  // Writes the last render as a PNG (about 150 ms: for checks, not for every frame).
  bool writePng(const std::string& path) const { return frame_->writePng(path); }

  // A rectangle of frame pixels.
  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool operator==(const Box&) const = default;
  };
  // What the last render drew anew (none when nothing had changed); disjoint boxes.
  const std::vector<Box>& redrawn() const { return redrawn_; }

  // Draws a subtree into any cairo context, with `matrix` in place of the subtree's own
  // transform and `colour` applied over its own colour transform.
  void drawSubtree(cairo_t* cr, const DisplayObject& object, const Matrix& matrix, const ColorTransform& colour = {});

  // What the last render did, for tests and the benchmark.
  struct Stats {
    int objects = 0;          // display objects drawn
    int rasters = 0;          // bitmaps, graphics and texts painted
    int textRasters = 0;      // native texts laid out and rasterised anew
    int tintedCopies = 0;     // colour-transformed copies of rasters made anew
    int culled = 0;           // objects and subtrees skipped as outside what is drawn
    int layersBuilt = 0;      // still subtrees drawn into a layer anew
    int layersReused = 0;     // still subtrees painted from their layer
    int backdropObjects = 0;  // objects shown by the backdrop instead of being drawn
    int backdropsBuilt = 0;   // the backdrop composed anew
    int64_t pixels = 0;       // frame pixels redrawn
  };
  const Stats& stats() const { return stats_; }

  // The parsed art of a source, made on first use and kept with the source (null when the
  // SVG cannot be used; it is then not tried again).
  static SvgArt* artFor(const SvgSource& source);

  // A still container is kept as a layer once it has been drawn unchanged this many times
  // and draws at least this many objects.
  static constexpr int kLayerStableRenders = 3;
  static constexpr int kLayerMinObjects = 8;
  // The first objects drawn in a frame that stay unchanged this many renders are composed
  // into the backdrop (at most kBackdropMaxObjects of them).
  static constexpr int kBackdropStableRenders = 3;
  static constexpr int kBackdropMaxObjects = 64;

 private:
  struct Context;
  struct Seen;
  // A frame area seen from a container's own space, to cull its children by their extents.
  class LocalArea {
   public:
    LocalArea(const Matrix& m, const Rect& area);
    bool touches(const Rect& placed) const;

   private:
    Rect box_;
    bool square_ = false;
  };
  struct TextEntry {
    std::weak_ptr<const DisplayObject> alive;
    TextFieldSettings settings;
    double scale = 0;
    std::shared_ptr<BitmapData> bitmap;
    double originX = 0;
    double originY = 0;
    double boxWidth = 0;
    double boxHeight = 0;
    PixelCache::Ticket cached;
  };
  // A mask on the way to a layer: which, where and as of which change.
  struct MaskState {
    const DisplayObject* mask = nullptr;
    Matrix matrix;
    uint64_t version = 0;
    bool operator==(const MaskState&) const = default;
  };
  // A still container's pixels as the frame shows them over the backdrop, masks applied:
  // painted back in one copy while nothing in it, on its way or under it changes.
  struct LayerEntry {
    std::weak_ptr<const DisplayObject> alive;
    uint64_t signature = 0;  // what it draws where, to the pixel
    // What the signature was worked out for.
    uint64_t signedVersion = 0;
    Matrix signedMatrix;
    Rect signedArea;
    ColorTransform signedColour;
    // The pixels it shows, which code may change without telling the tree.
    std::vector<std::pair<std::weak_ptr<BitmapData>, uint64_t>> signedBitmaps;
    double scale = 0;
    uint64_t backdrop = 0;
    std::vector<MaskState> masks;
    int stable = 0;
    std::shared_ptr<BitmapData> layer;
    int layerX = 0;
    int layerY = 0;
    PixelCache::Ticket cached;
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
    PixelCache::Ticket cached;
  };
  // Turned or scaled art as RasterBlit samples it at one place within a pixel.
  struct SampleKey {
    const BitmapData* source;
    uint64_t version;
    double a, b, c, d;  // the linear part of its placement
    double fx, fy;      // the part of a pixel it is placed at
    bool operator<(const SampleKey& o) const;
  };
  struct SampleEntry {
    std::weak_ptr<BitmapData> alive;
    std::shared_ptr<BitmapData> samples;  // made at its second sighting
    int x = 0, y = 0;                     // where they start, from the whole pixel of the placement
    PixelCache::Ticket cached;
  };
  // One of the first objects drawn, as the backdrop saw it.
  struct BackdropKey {
    const DisplayObject* object = nullptr;
    std::weak_ptr<const DisplayObject> alive;
    uint64_t version = 0;  // leaves only: a container's children are keys of their own
    Matrix matrix;
    ColorTransform colour;
    const BitmapData* pixels = nullptr;
    uint64_t pixelsVersion = 0;
    bool same(const BackdropKey& o) const;
  };
  // A masked object or a bitmap drawn, watched for changes the tree does not report: a mask
  // moved by its own parents, pixels drawn into a bitmap.
  struct Watch {
    std::weak_ptr<const DisplayObject> alive;
    std::weak_ptr<const DisplayObject> mask;
    Matrix maskMatrix;
    uint64_t maskVersion = 0;
    const BitmapData* pixels = nullptr;
    uint64_t pixelsVersion = 0;
    Rect drawn;  // where it showed on the frame
  };

  void drawNode(Context& ctx, const DisplayObject& o, const Matrix& m, const ColorTransform& parentColour, bool asMask);
  void drawContent(Context& ctx, const DisplayObject& o, const Matrix& m, const ColorTransform& c, bool asMask);
  // Paints a still container from its layer (building it when due); false to draw it anew.
  bool drawFromLayer(Context& ctx, const DisplayObject& o, const Matrix& m, const ColorTransform& c);
  void drawOwn(Context& ctx, const DisplayObject& o, const Matrix& m, const ColorTransform& c, bool asMask);
  void drawShape(Context& ctx, const Shape& s, const Matrix& m, const ColorTransform& c, bool asMask);
  // Whether a shape drawn through `m` comes out the same when a clip cuts it.
  static bool exactUnderClip(const Shape& s, const Matrix& m);
  // Paints a raster whose pixel (0, 0) maps to art point `origin` at `scale` pixels per unit.
  void drawRaster(Context& ctx, const std::shared_ptr<BitmapData>& bitmap, const Matrix& m, double originX,
                  double originY, double scale, bool smooth, const ColorTransform& c, bool asMask,
                  const std::vector<Rect>* inked = nullptr);
  // Clips to the mask; says whether anything shows and whether pixels must mask too.
  enum { kMaskNone, kMaskEmpty, kMaskClip, kMaskPixels };
  int applyMask(Context& ctx, const DisplayObject& mask, Matrix& maskMatrix);
  // applyMask, and the context's clip rectangles and mask list with it.
  int clipToMask(Context& ctx, const DisplayObject& mask, Matrix& maskMatrix);
  void addMaskPath(Context& ctx, const DisplayObject& o, const Matrix& m, bool& needsPixels);
  const TextEntry& textFor(const TextField& t);
  std::shared_ptr<BitmapData> tinted(const std::shared_ptr<BitmapData>& source, const ColorTransform& c);
  // The kept samples of art drawn through `pm` (none the first time it is seen so).
  const SampleEntry* samplesFor(const std::shared_ptr<BitmapData>& pixels, const Matrix& pm);
  void sweepCaches();

  // What a subtree draws in its own space (kept with the object), and in its parent's.
  const std::optional<Rect>& extentOf(const DisplayObject& o);
  std::optional<Rect> placedExtentOf(const DisplayObject& o);
  // The frame area an object draws over, seen through `m`, with a pixel of room.
  std::optional<Rect> deviceBox(const DisplayObject& o, const Matrix& m);
  Rect maskBox(const DisplayObject& mask, const Matrix& toFrame);

  // The backdrop: the first objects of the frame while they stay the same, composed once.
  void updateBackdrop(const DisplayObject& root);
  bool collectBackdropKeys(const DisplayObject& o, const Matrix& m, const ColorTransform& parentColour,
                           std::vector<BackdropKey>& keys);
  bool buildBackdrop(const DisplayObject& root, int objects);

  // What changed since the last render, as frame rectangles.
  void recordSeen(Seen& s, const DisplayObject& o, const Matrix& m);
  // Where a raster drawn at its own size lands, to the whole pixel (none for other drawing).
  std::optional<std::pair<int64_t, int64_t>> unitPixel(const DisplayObject& o, const Matrix& m);
  // A hash of what a subtree draws within the area and where, to the pixel.
  void signature(uint64_t& h, const DisplayObject& o, const Matrix& m, const ColorTransform& parentColour,
                 const Rect& area, std::vector<std::pair<std::weak_ptr<BitmapData>, uint64_t>>& bitmaps);
  void recordChildren(Seen& s, const Container& c);
  void compareSeen(Seen& s, const DisplayObject& o, const Matrix& parent, bool parentStill, const Rect& clip,
                   std::vector<Rect>& damage);
  void checkWatches(const DisplayObject& root, std::vector<Rect>& damage);
  void watchMask(const DisplayObject& o, const DisplayObject& mask, const Rect& drawn);
  void watchBitmap(const Bitmap& b, const Rect& drawn);
  static std::vector<Box> mergeBoxes(const std::vector<Rect>& damage, int width, int height);

  std::unique_ptr<BitmapData> frame_;
  // The hit test of drawn pixels that the graphics use while this renderer lives.
  std::shared_ptr<const std::function<bool(const Graphic&, Point)>> pixelHitTest_;
  double displayScale_ = 1;
  uint32_t background_ = 0x000000;
  bool redrawChanged_ = true;
  int64_t renders_ = 0;
  Stats stats_;
  Matrix toFrame_;  // the render's root space to the frame
  std::unordered_map<const DisplayObject*, TextEntry> texts_;
  std::map<TintKey, TintEntry> tints_;
  std::map<SampleKey, SampleEntry> samples_;
  std::unordered_map<const DisplayObject*, LayerEntry> layers_;

  // Backdrop state.
  std::unique_ptr<BitmapData> backdrop_;
  std::vector<BackdropKey> backdropKeys_;  // what the backdrop shows
  std::vector<BackdropKey> firstKeys_;     // the first objects of the last render
  std::vector<int> firstAges_;             // how many renders each has stayed the same
  uint64_t backdropGeneration_ = 1;

  // Redraw state: the frame holds the whole picture of `seen_` as of the last render.
  std::unique_ptr<Seen> seen_;
  const DisplayObject* seenRoot_ = nullptr;
  std::unordered_map<const DisplayObject*, Watch> watches_;
  // Shapes drawn whose smoothed edges a clip would change.
  std::unordered_map<const DisplayObject*, std::weak_ptr<const DisplayObject>> loose_;
  std::vector<Box> redrawn_;
};

}  // namespace platform
