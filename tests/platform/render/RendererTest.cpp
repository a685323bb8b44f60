// The renderer: pixels at known places through transforms, alpha, colour, masks, art and text.
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Container.h"
#include "platform/display/Graphic.h"
#include "platform/display/PixelCache.h"
#include "platform/display/Shape.h"
#include "platform/display/SvgSource.h"
#include "platform/display/TextField.h"
#include "platform/render/SvgArt.h"

namespace platform {
namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// The rectangle's place is part of the drawing, and the shape's own x and y stay 0. A later setX
// therefore adds to it: box(10, 10, 20, 20) after setX(30) covers x from 40 to 60.
std::shared_ptr<Shape> box(double x, double y, double w, double h, uint32_t rgb, double alpha = 1) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(rgb, alpha);
  s->graphics().drawRect(x, y, w, h);
  s->graphics().endFill();
  return s;
}

std::shared_ptr<Shape> disc(double cx, double cy, double r, uint32_t rgb) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(rgb);
  s->graphics().drawCircle(cx, cy, r);
  s->graphics().endFill();
  return s;
}

// A 20 x 20 art piece: a filled circle of radius 10, registered at its centre.
std::shared_ptr<const SvgSource> circleArt(const char* fill = "#ff0000") {
  std::string svg = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)") +
                    R"(<circle cx="10" cy="10" r="10" fill=")" + fill + R"("/></svg>)";
  // The last two arguments are the registration point. With (10, 10) the art spans -10 to 10
  // around its own origin, so setX and setY place the circle's centre.
  return std::make_shared<SvgSource>("circle", svg, 10, 10);
}

// Drops the alpha byte, so an untouched place reads as 0 whatever alpha the frame has there.
uint32_t rgbAt(const Renderer& r, int x, int y) { return r.frame().getPixel32(x, y) & 0xFFFFFF; }

// Compares red, green and blue one by one, so each may be off by the tolerance, and leaves alpha
// out. 0x7F7F7F passes for 0x808080, while a single channel off by 4 fails.
bool near(uint32_t a, uint32_t b, int tolerance = 3) {
  for (int shift = 0; shift < 24; shift += 8) {
    int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

// A tree, one pixel of the frame and the colour expected there. The tree comes from a function, so
// each case builds its own and no transform or mask leaks into the next.
struct PixelCase {
  const char* name;
  std::function<std::shared_ptr<Container>()> build;
  int x, y;
  uint32_t expected;
};

TEST(RendererTest, DrawsPixelsWhereTheTreePutsThem) {
  const PixelCase cases[] = {
      {"filled shape inside",
       [] {
         auto c = std::make_shared<Container>();
         c->addChild(box(10, 10, 20, 20, kRed));
         return c;
       },
       15, 15, kRed},
      {"filled shape outside",
       [] {
         auto c = std::make_shared<Container>();
         c->addChild(box(10, 10, 20, 20, kRed));
         return c;
       },
       5, 5, 0},
      {"translated and scaled child, far corner",
       [] {
         auto c = std::make_shared<Container>();
         auto parent = c->addChild(std::make_shared<Container>());
         parent->setX(50);
         parent->setY(20);
         parent->setScaleX(2);
         parent->setScaleY(3);
         // Scaled by 2 and 3 and then shifted, the 10 x 10 box covers x from 50 to 70 and y from
         // 20 to 50. The pixel (69, 49) is the last one inside.
         parent->addChild(box(0, 0, 10, 10, kGreen));
         return c;
       },
       69, 49, kGreen},
      {"translated and scaled child, just beyond",
       [] {
         auto c = std::make_shared<Container>();
         auto parent = c->addChild(std::make_shared<Container>());
         parent->setX(50);
         parent->setY(20);
         parent->setScaleX(2);
         parent->setScaleY(3);
         // The same tree as above; (71, 51) lies just past the edges at 70 and 50, so a scale or
         // shift that comes out too large shows here.
         parent->addChild(box(0, 0, 10, 10, kGreen));
         return c;
       },
       71, 51, 0},
      {"rotated child",
       [] {
         auto c = std::make_shared<Container>();
         // A point (x, y) of the bar goes to (50 - y, 50 + x), so it ends up covering x from 40 to
         // 50 and y from 50 to 80.
         auto s = c->addChild(box(0, 0, 30, 10, kBlue));
         s->setX(50);
         s->setY(50);
         s->setRotation(90);  // the bar now hangs down from (50, 50), to the left of x = 50
         return c;
       },
       45, 75, kBlue},
      {"half alpha over black",
       [] {
         auto c = std::make_shared<Container>();
         // addChild returns the child, so the alpha is set on the shape and not on the container.
         // Half of 255 rounds to 0x80.
         c->addChild(box(0, 0, 100, 100, kWhite))->setAlpha(0.5);
         return c;
       },
       50, 50, 0x808080},
      {"alpha multiplies down the tree",
       [] {
         auto c = std::make_shared<Container>();
         auto p = c->addChild(std::make_shared<Container>());
         p->setAlpha(0.5);
         // One half comes from the parent and the other from the fill itself: 255 * 0.5 * 0.5 is
         // about 64, or 0x40. Losing either factor would give 0x80.
         p->addChild(box(0, 0, 100, 100, kWhite, 0.5));
         return c;
       },
       50, 50, 0x404040},
      {"invisible is not drawn",
       [] {
         auto c = std::make_shared<Container>();
         c->addChild(box(0, 0, 100, 100, kWhite))->setVisible(false);
         return c;
       },
       50, 50, 0},
      {"colour transform on a parent reaches its shapes",
       [] {
         auto c = std::make_shared<Container>();
         auto p = c->addChild(std::make_shared<Container>());
         // For white, red becomes 255 * 0 = 0, green stays 255 and blue becomes 255 - 128 = 127,
         // which makes 0x00FF7F.
         ColorTransform ct;
         ct.redMultiplier = 0;
         ct.blueOffset = -128;
         p->setColorTransform(ct);
         p->addChild(box(0, 0, 100, 100, kWhite));
         return c;
       },
       50, 50, 0x00FF7F},
      {"tint on art",
       [] {
         auto c = std::make_shared<Container>();
         auto g = c->addChild(std::make_shared<Graphic>(circleArt()));
         g->setX(50);
         g->setY(50);
         // At strength 1 the tint replaces the art's red altogether, so the expected pixel is pure
         // blue.
         g->setColorTransform(ColorTransform::tint(kBlue, 1));
         return c;
       },
       50, 50, kBlue},
      {"alpha offset comes after the alpha multiplier",
       [] {
         auto c = std::make_shared<Container>();
         auto b = c->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(10, 10, true, 0x80FFFFFF)));
         // The order shows in the result: adding the offset first would give (128 + 64) * 0.5 =
         // 96, a grey of 0x60 in place of 0x80.
         ColorTransform ct;
         ct.alphaMultiplier = 0.5;
         ct.alphaOffset = 64;  // 128 * 0.5 + 64: half white over black
         b->setColorTransform(ct);
         return c;
       },
       5, 5, 0x808080},
      {"shape mask: inside the disc",
       [] {
         auto c = std::make_shared<Container>();
         auto content = c->addChild(box(0, 0, 100, 100, kRed));
         auto m = c->addChild(disc(50, 50, 10, kWhite));
         // The mask sits in the tree as a later sibling of what it masks. The expected red shows
         // that it isn't painted itself, as its white would cover the content.
         content->setMask(m);
         return c;
       },
       50, 50, kRed},
      {"shape mask: outside the disc, inside its box",
       [] {
         auto c = std::make_shared<Container>();
         auto content = c->addChild(box(0, 0, 100, 100, kRed));
         auto m = c->addChild(disc(50, 50, 10, kWhite));
         // (42, 42) is 8 pixels from the centre both ways, so about 11 away and outside the radius
         // of 10, but inside the disc's box from 40 to 60. Clipping to the mask's bounds would
         // leave it red.
         content->setMask(m);
         return c;
       },
       42, 42, 0},
      {"art mask: the circle's corner stays hidden",
       [] {
         auto c = std::make_shared<Container>();
         auto content = c->addChild(box(0, 0, 100, 100, kGreen));
         auto m = c->addChild(std::make_shared<Graphic>(circleArt()));
         m->setX(50);
         m->setY(50);
         // Scaled by 2, the circle has radius 20 and its box runs from 30 to 70. (33, 33) is
         // inside the box but about 24 from the centre, so the mask must follow the art's pixels
         // and its scale.
         m->setScaleX(2);
         m->setScaleY(2);
         content->setMask(m);
         return c;
       },
       33, 33, 0},
      {"art mask: the circle's middle shows",
       [] {
         auto c = std::make_shared<Container>();
         auto content = c->addChild(box(0, 0, 100, 100, kGreen));
         auto m = c->addChild(std::make_shared<Graphic>(circleArt()));
         m->setX(50);
         m->setY(50);
         m->setScaleX(2);
         m->setScaleY(2);
         content->setMask(m);
         return c;
       },
       50, 60, kGreen},
      {"art drawn around its registration point",
       [] {
         auto c = std::make_shared<Container>();
         auto g = c->addChild(std::make_shared<Graphic>(circleArt("#00ff00")));
         // The circle covers y from 20 to 40, so (30, 21) is just under its top. With the
         // registration point ignored, it would start at y = 30 and miss that pixel.
         g->setX(30);
         g->setY(30);
         return c;
       },
       30, 21, kGreen},
      {"a bitmap at its place",
       [] {
         auto c = std::make_shared<Container>();
         auto data = std::make_shared<BitmapData>(4, 4, true, 0xFF0000FF);
         auto b = c->addChild(std::make_shared<Bitmap>(data));
         // The bitmap covers x from 10 to 13 and y from 20 to 23, so the pixel tested is its last
         // corner.
         b->setX(10);
         b->setY(20);
         return c;
       },
       13, 23, kBlue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new renderer for each case, so nothing kept from the previous tree can colour the result.
    Renderer r(100, 100);
    auto root = c.build();
    r.render(*root);
    EXPECT_TRUE(near(rgbAt(r, c.x, c.y), c.expected)) << std::hex << rgbAt(r, c.x, c.y);
  }
}

TEST(RendererTest, OnlyReadsTheTree) {
  auto root = std::make_shared<Container>();
  auto g = root->addChild(std::make_shared<Graphic>(circleArt()));
  auto t = std::make_shared<TextField>();
  t->setText("Hello");
  root->addChild(t);
  auto masked = root->addChild(box(0, 0, 50, 50, kRed));
  masked->setMask(root->addChild(disc(10, 10, 5, kWhite)));
  // Taken once the tree is complete. A renderer that wrote into the tree in a way that counts as a
  // change would raise it, and a still tree would then look changed in each frame.
  uint64_t before = root->version();
  Renderer r(100, 100);
  r.render(*root);
  r.render(*root);
  EXPECT_EQ(root->version(), before);
}

TEST(RendererTest, RastersArtOnceAndOnlyTransformsItUnderTweens) {
  auto source = circleArt();
  auto root = std::make_shared<Container>();
  auto holder = root->addChild(std::make_shared<Container>());
  auto a = holder->addChild(std::make_shared<Graphic>(source));
  auto b = root->addChild(std::make_shared<Graphic>(source));  // a second instance shares the raster
  b->setX(80);
  b->setY(80);
  Renderer r(100, 100);
  // Over the 21 steps the art's own scale goes from 0.1 to 3.1 across and 2.1 down, turning as it
  // goes, and the holder doubles that at the end. One raster has to serve all these sizes.
  for (int step = 0; step <= 20; ++step) {
    a->setScaleX(0.1 + step * 0.15);
    a->setScaleY(0.1 + step * 0.1);
    a->setRotation(step * 17);
    holder->setScaleX(1 + step * 0.05);
    holder->setX(step * 1.5);
    r.render(*root);
  }
  // Looked up by source and not by display object, so the count covers both instances together.
  SvgArt* art = Renderer::artFor(*source);
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->rasterisations(), 1);
  // A new display scale rasterises once more, and only once.
  r.setDisplayScale(1.5);
  r.render(*root);
  r.render(*root);
  EXPECT_EQ(art->rasterisations(), 2);
}

// A circle tinted half blue at (x, y) and a white "Cheese" of `size` below it at `textY`.
std::pair<std::shared_ptr<Graphic>, std::shared_ptr<TextField>> addTintedCircleAndText(Container& root, double x,
                                                                                       double y, double textY,
                                                                                       double size) {
  // The partial tint gives the renderer a recoloured copy of the art to make, and the text gives
  // it a raster to make, so one call feeds both counters that the tests read.
  auto g = root.addChild(std::make_shared<Graphic>(circleArt()));
  g->setX(x);
  g->setY(y);
  g->setColorTransform(ColorTransform::tint(kBlue, 0.5));
  TextFieldSettings s;
  s.text = "Cheese";
  s.size = size;
  s.color = kWhite;
  auto t = root.addChild(std::make_shared<TextField>(s));
  t->setY(textY);
  return {g, t};
}

TEST(RendererTest, KeepsTintedCopiesAndTextsWhileNothingChanges) {
  auto root = std::make_shared<Container>();
  auto [g, t] = addTintedCircleAndText(*root, 20, 20, 50, 20);
  Renderer r(100, 100);
  r.render(*root);
  // The counters belong to the latest render alone: they go back to 0 in the next one, where both
  // results are reused.
  EXPECT_EQ(r.stats().tintedCopies, 1);
  EXPECT_EQ(r.stats().textRasters, 1);
  r.render(*root);
  EXPECT_EQ(r.stats().tintedCopies, 0);
  EXPECT_EQ(r.stats().textRasters, 0);
  // Each change touches one kept result, the tint the copy and the new text the raster, so each
  // counter rises by one again.
  g->setColorTransform(ColorTransform::tint(kGreen, 0.5));
  t->setText("Lives");
  r.render(*root);
  EXPECT_EQ(r.stats().tintedCopies, 1);
  EXPECT_EQ(r.stats().textRasters, 1);
}

TEST(RendererTest, DrawsTextInItsColourWithinItsBox) {
  TextFieldSettings s;
  s.text = "MMMM";
  s.size = 24;
  s.bold = true;
  s.color = kGreen;
  s.width = 100;
  s.height = 40;
  auto root = std::make_shared<Container>();
  auto t = root->addChild(std::make_shared<TextField>(s));
  t->setX(100);
  t->setY(100);
  Renderer r(300, 300);
  r.render(*root);
  int ink = 0, outside = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x) {
      uint32_t p = rgbAt(r, x, y);
      if (p == 0) continue;
      // The box set by width and height, moved to (100, 100), with its right and bottom edges
      // outside. Ink beyond it is counted too, which catches glyphs that overrun.
      bool inBox = x >= 100 && x < 200 && y >= 100 && y < 140;
      (inBox ? ink : outside)++;
      // Edge pixels are blended and dark, so the colour is judged on strongly green ones alone.
      // rgbAt has dropped the alpha, which leaves red as the top byte.
      if (inBox && ((p >> 8) & 0xFF) > 200) {
        EXPECT_LT(p >> 16, 0x40u) << "green ink";
      }
    }
  EXPECT_GT(ink, 100);
  EXPECT_EQ(outside, 0);
}

// The largest channel difference between two frames.
int frameDifference(const Renderer& a, const Renderer& b) {
  // Walks the size of the first frame, so both must be equally large. Alpha counts as a channel
  // here, unlike in near. A result of 0 means the frames are identical.
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      uint32_t p = a.frame().getPixel32(x, y), q = b.frame().getPixel32(x, y);
      for (int shift = 0; shift < 32; shift += 8)
        worst =
            std::max(worst, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
    }
  return worst;
}

TEST(RendererTest, KeepsStillSubtreesAsLayersAndRedrawsWhatChanges) {
  auto root = std::make_shared<Container>();
  // Drawn first and changing every frame, clear of the field: no backdrop, but the layer may
  // still be painted over what is under it.
  auto mover = root->addChild(box(0, 92, 5, 5, kWhite));
  auto field = root->addChild(std::make_shared<Container>());
  field->setX(10.5);  // a fractional place is kept exactly
  field->setAlpha(0.8);
  std::vector<std::shared_ptr<Shape>> cells;
  // Ten squares of 8 pixels with a gap of 1, in three alternating rows and ten different colours,
  // so a cell that is lost or out of place changes the picture.
  for (int i = 0; i < 10; ++i) cells.push_back(field->addChild(box(i * 9, (i % 3) * 9, 8, 8, 0x3060C0 + i * 0x101010)));
  auto pixels = std::make_shared<BitmapData>(6, 6, true, 0xFFFF0000);
  auto picture = field->addChild(std::make_shared<Bitmap>(pixels));
  picture->setY(40);
  auto turned = field->addChild(std::make_shared<Graphic>(circleArt("#00ff00")));
  turned->setX(60);
  turned->setY(60);
  turned->setRotation(30);

  Renderer r(100, 100);
  // Makes each render draw the whole frame. Otherwise the small area changed by the mover would
  // decide what is drawn, and the layer counts would say little.
  r.setRedrawChanged(false);
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    // Rendering the same tree with a new renderer gives the reference, and the difference allowed
    // is 0: painting from a layer may not alter a single value, even at x = 10.5 and alpha 0.8.
    Renderer fresh(100, 100);  // a first render never uses layers
    fresh.render(*root);
    EXPECT_EQ(frameDifference(r, fresh), 0);
  };
  int frames = 0;
  auto frame = [&] {
    // The mover switches between x = 7 and x = 0, so the tree as a whole changes in each frame
    // while the field stays still.
    mover->setX(++frames % 2 * 7);
    r.render(*root);
  };
  std::vector<int> built, reused;
  for (int i = 0; i < 5; ++i) {
    frame();
    built.push_back(r.stats().layersBuilt);
    reused.push_back(r.stats().layersReused);
  }
  // Drawn the same kLayerStableRenders times, then kept in a layer and painted from it.
  EXPECT_EQ(built, (std::vector<int>{0, 0, 1, 0, 0}));
  // The third frame still draws the field and builds its layer; the fourth is the first to paint
  // from it. That is why the loops of four frames below are long enough to get a layer back.
  EXPECT_EQ(reused, (std::vector<int>{0, 0, 0, 1, 1}));
  check("from the layer");

  cells[3]->setY(50);  // a change inside: drawn anew
  frame();
  EXPECT_EQ(r.stats().layersReused, 0);
  check("after a child moved");

  // Pixels changed behind the tree's back still show.
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(r.stats().layersReused, 1);
  // Writes into the shared BitmapData without calling a method of the display objects, so the
  // layer has to notice the change of its pixels as well as that of the tree.
  pixels->fillRect(0, 0, 6, 6, 0xFF0000FF);
  frame();
  EXPECT_EQ(r.stats().layersReused, 0);
  check("after the bitmap changed");

  for (int i = 0; i < 4; ++i) frame();
  field->setX(12);  // the layer is not merely shifted: drawn anew at the new place
  frame();
  EXPECT_EQ(r.stats().layersReused, 0);
  check("after the layer moved");

  // Something drawn under it first: the copy would hide it, so the subtree is drawn.
  root->addChildAt(box(20, 0, 30, 30, kRed), 0);
  // Four frames were enough for a reused layer earlier on, so a count of 0 afterwards comes from
  // the red box that now lies beneath the field.
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(r.stats().layersReused, 0);
  check("over something drawn before it");
}

// A still first part of the frame is composed once into the backdrop and shown from it.
TEST(RendererTest, ComposesTheStillFirstObjectsIntoTheBackdrop) {
  auto root = std::make_shared<Container>();
  auto wall = root->addChild(box(0, 0, 100, 100, 0x203040));
  auto glass = root->addChild(disc(50, 50, 30, kBlue));
  // Translucent and lying over the wall, so the backdrop has to hold the two blended in drawing
  // order.
  glass->setAlpha(0.5);
  auto ball = root->addChild(disc(20, 20, 8, kRed));
  Renderer r(100, 100);
  r.setRedrawChanged(false);
  std::vector<int> built, shown;
  for (int frame = 0; frame < 6; ++frame) {
    // Moves the ball, the last object drawn, so the still part is what comes before it.
    ball->setX(frame * 3);
    r.render(*root);
    built.push_back(r.stats().backdropsBuilt);
    shown.push_back(r.stats().backdropObjects);
  }
  // The root, the wall and the glass, once they have stayed the same three renders.
  EXPECT_EQ(built, (std::vector<int>{0, 0, 1, 0, 0, 0}));
  // Counts the root container along with the shapes. The third render both builds the backdrop and
  // shows from it, so 3 appears in the same frame as the build.
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 3, 3, 3, 3}));
  Renderer fresh(100, 100);
  fresh.render(*root);
  EXPECT_EQ(frameDifference(r, fresh), 0);

  // A change within it: what is before the change stays in it, and once all is still it all
  // goes in.
  glass->setAlpha(0.6);
  r.render(*root);
  // The glass is the third object, so the root and the wall remain.
  EXPECT_EQ(r.stats().backdropObjects, 2);
  Renderer again(100, 100);
  again.render(*root);
  EXPECT_EQ(frameDifference(r, again), 0);
  // The ball no longer moves, so after three more renders it joins the root, the wall and the
  // glass, which makes four.
  for (int i = 0; i < 3; ++i) r.render(*root);
  EXPECT_EQ(r.stats().backdropObjects, 4);
}

// Redrawing what changed: what is drawn, and the pixels of a whole redraw.
TEST(RendererTest, RedrawsOnlyWhatChanged) {
  // The change gets the parts in drawing order: the background, the red square, the blue square
  // and the art.
  struct Case {
    const char* name;
    std::function<void(Container& root, std::vector<std::shared_ptr<DisplayObject>>& parts)> change;
    // The frame area to redraw at least and at most (none: nothing).
    std::optional<Rect> within;
  };
  // The areas cover both the old and the new place, with a margin for smoothed edges. The red
  // square goes from x 10 to 30 over to 40 to 60, so the area allowed runs from 9 to 62; redrawing
  // the new place alone would leave the old square behind.
  const Case cases[] = {
      {"nothing changes", [](Container&, auto&) {}, std::nullopt},
      {"a shape moves", [](Container&, auto& p) { p[1]->setX(30); }, Rect{9, 9, 53, 23}},
      {"a shape hides", [](Container&, auto& p) { p[1]->setVisible(false); }, Rect{9, 9, 23, 23}},
      {"a child goes", [](Container& root, auto& p) { root.removeChild(p[2].get()); }, Rect{59, 59, 23, 23}},
      {"a child comes", [](Container& root, auto&) { root.addChild(box(5, 70, 10, 10, kGreen)); }, Rect{4, 69, 12, 12}},
      {"a colour changes", [](Container&, auto& p) { p[2]->setColorTransform(ColorTransform::tint(kGreen, 1)); },
       Rect{59, 59, 23, 23}},
      {"art moves less than a pixel", [](Container&, auto& p) { p[3]->setX(p[3]->x() + 0.2); }, std::nullopt},
      {"art moves a pixel", [](Container&, auto& p) { p[3]->setX(p[3]->x() + 1); }, Rect{28, 58, 25, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = std::make_shared<Container>();
    std::vector<std::shared_ptr<DisplayObject>> parts;
    parts.push_back(root->addChild(box(0, 0, 100, 100, 0x102030)));
    parts.push_back(root->addChild(box(10, 10, 20, 20, kRed)));
    parts.push_back(root->addChild(box(60, 60, 20, 20, kBlue)));
    auto art = root->addChild(std::make_shared<Graphic>(circleArt("#ffff00")));
    art->setX(40);
    art->setY(70);
    parts.push_back(art);
    Renderer r(100, 100);
    // These renders bring the frame up to date, so redrawn() after the third one tells of the
    // change alone.
    r.render(*root);
    r.render(*root);
    c.change(*root, parts);
    r.render(*root);
    if (!c.within) {
      EXPECT_TRUE(r.redrawn().empty());
    } else {
      ASSERT_FALSE(r.redrawn().empty());
      Rect all{double(r.redrawn()[0].x), double(r.redrawn()[0].y), double(r.redrawn()[0].width),
               double(r.redrawn()[0].height)};
      // The redrawn area may come as several rectangles, so they are joined into the one that
      // holds them all before it is compared.
      for (const auto& b : r.redrawn()) all = all.united({double(b.x), double(b.y), double(b.width), double(b.height)});
      // A rectangle that equals its intersection with the permitted one lies wholly inside it. The
      // check after it sets the lower bound at 100, the area of the smallest part changed, a 10 x
      // 10 box.
      EXPECT_TRUE(all.intersected(*c.within) == all) << all.x << "," << all.y << " " << all.width << "x" << all.height;
      EXPECT_GE(all.width * all.height, 100);
    }
    // Guards against redrawing too little. It also covers the art moved by 0.2, where nothing was
    // redrawn: a full render of the moved tree must give the very same pixels.
    Renderer whole(100, 100);
    whole.setRedrawChanged(false);
    whole.render(*root);
    EXPECT_EQ(frameDifference(r, whole), 0);
  }
}

// With no room in the pixel cache, art, texts and tinted copies not drawn in a frame are let
// go and made again when next drawn: the same pixels.
TEST(RendererTest, ArtLetGoIsMadeAgainWhenDrawn) {
  auto root = std::make_shared<Container>();
  auto art = root->addChild(std::make_shared<Graphic>(circleArt("#ffcc00")));
  art->setX(30);
  art->setY(30);
  addTintedCircleAndText(*root, 70, 30, 60, 18);
  // The reference is drawn before the budget is lowered.
  Renderer whole(100, 100);
  whole.setRedrawChanged(false);
  whole.render(*root);
  Renderer r(100, 100);
  r.setRedrawChanged(false);
  // The budget is shared by the whole process, so the old value is kept and put back at the end;
  // otherwise later tests would run without a cache.
  const size_t budget = PixelCache::budget();
  PixelCache::setBudget(0);
  // The pointer is used again after the loop: letting the art go drops its pixels, while the
  // object and its count stay.
  SvgArt* yellow = Renderer::artFor(*art->source());
  for (int frame = 0; frame < 3; ++frame) {
    root->setVisible(true);
    r.render(*root);
    EXPECT_EQ(frameDifference(r, whole), 0) << frame;
    EXPECT_EQ(r.stats().textRasters, 1) << "made again";
    EXPECT_EQ(r.stats().tintedCopies, 1) << "made again";
    root->setVisible(false);  // a frame that draws none of them lets them all go
    r.render(*root);
  }
  // At least one rasterisation for each of the three frames that show the art. A cache that kept
  // it would stop at one.
  EXPECT_GE(yellow->rasterisations(), 3);
  PixelCache::setBudget(budget);
}

// A column of 2000 squares, most of it far outside the frame or its mask, however it is placed:
// only the squares in sight are drawn, and the picture is that of a tree holding only those.
TEST(RendererTest, ATallContainerDrawsOnlyTheChildrenInSight) {
  struct Case {
    const char* name;
    std::function<void(Container&)> place;
    std::optional<Rect> mask;  // in the root's space
  };
  const std::vector<Case> cases = {
      {"straight", [](Container& c) { c.setY(-2400); }, std::nullopt},
      {"scaled",
       [](Container& c) {
         // Halving the scale also halves the shift needed: the middle of the column, at 2400,
         // lands at 1200, and -1200 brings it to the top of the frame.
         c.setScaleX(0.5);
         c.setScaleY(0.5);
         c.setY(-1200);
       },
       std::nullopt},
      {"turned",  // the column lies along the frame's width
       [](Container& c) {
         // Turned by -90, a point (x, y) goes to (y - 2400, 80 - x). The column's length runs
         // along the frame's width, and its five squares per row lie between y = 22 and y = 80.
         c.setRotation(-90);
         c.setX(-2400);
         c.setY(80);
       },
       std::nullopt},
      {"masked", [](Container& c) { c.setY(-2400); }, Rect{10, 20, 40, 30}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The whole column, and one holding only what ends up in the frame (and the mask).
    auto build = [&](bool all) {
      auto root = std::make_shared<Container>();
      auto column = root->addChild(std::make_shared<Container>());
      k.place(*column);
      if (k.mask) {
        // The mask is a child of the root and not of the column, so its rectangle isn't moved by
        // the column's placement.
        auto m = root->addChild(box(k.mask->x, k.mask->y, k.mask->width, k.mask->height, kWhite));
        column->setMask(m);
      }
      const Rect seen = k.mask.value_or(Rect{0, 0, 100, 100});
      for (int i = 0; i < 2000; ++i) {
        // Five squares to a row and 12 pixels from row to row, which makes 400 rows and a height
        // of about 4800. Odd squares sit 5 lower: number 7 is at x = 24, y = 17. The green part
        // varies with i, so a wrong square in the right place still shows.
        auto square =
            column->addChild(box(i % 5 * 12, i / 5 * 12.0 + (i % 2) * 5, 10, 10, 0xFF0000 | (i * 37 % 256) << 8));
        // Measured in the root's space, so one test serves the shifted, scaled, turned and masked
        // cases alike. It needs the column to be placed and attached already, which is why that
        // comes first.
        if (!all && square->getBounds(root.get()).intersected(seen).isEmpty()) column->removeChild(square.get());
      }
      return root;
    };
    auto whole = build(true), inSight = build(false);
    // The column was added first, so it is child 0 even when a mask follows. The check after it
    // makes sure that two empty pictures aren't compared.
    const int shown = static_cast<int>(std::static_pointer_cast<Container>(inSight->getChildAt(0))->numChildren());
    ASSERT_GT(shown, 0);
    Renderer r(100, 100), reference(100, 100);
    r.setRedrawChanged(false);
    reference.setRedrawChanged(false);
    r.render(*whole);
    reference.render(*inSight);
    EXPECT_EQ(frameDifference(r, reference), 0);
    // Squares a pixel or two outside may be drawn too: at most two rows of them.
    EXPECT_LE(r.stats().objects, reference.stats().objects + 10);
    // Those skipped have to be counted too: with, say, 45 squares in sight, at least 2000 - 45 -
    // 10 = 1945 must be culled. The allowance is the same two rows of five.
    EXPECT_GE(r.stats().culled, 2000 - shown - 10);
  }
}

TEST(RendererTest, ArtIsHitByItsDrawnPixelsWhileARendererLives) {
  auto root = std::make_shared<Container>();
  auto g = root->addChild(std::make_shared<Graphic>(circleArt()));
  g->setX(50);
  g->setY(50);
  g->setScaleX(2);
  g->setScaleY(2);
  {
    // It renders nothing here, and its frame of 10 x 10 is smaller than the points tested, so the
    // answers come from the art itself. Scaled by 2, the circle has radius 20 around (50, 50):
    // (50, 68) is 18 away and inside, (75, 50) is 25 away and beyond even the box.
    auto r = std::make_unique<Renderer>(10, 10);  // lends the pixel test of art
    EXPECT_TRUE(g->hitTestPoint(50, 50, true));
    EXPECT_TRUE(g->hitTestPoint(50, 68, true));
    EXPECT_FALSE(g->hitTestPoint(33, 33, true)) << "the box's corner is not the circle";
    EXPECT_TRUE(g->hitTestPoint(33, 33, false)) << "without shapeFlag the box counts";
    EXPECT_FALSE(g->hitTestPoint(75, 50, true));
    // A second renderer that comes and goes leaves the first one's test in place.
    { Renderer other(10, 10); }
    EXPECT_FALSE(g->hitTestPoint(33, 33, true));
  }
  // The test went with the renderer: the box counts again.
  EXPECT_TRUE(g->hitTestPoint(33, 33, true));
}

TEST(RendererTest, ThePixelTestGoesWithTheLastRenderer) {
  auto g = std::make_shared<Graphic>(circleArt());
  // About 12.7 from the centre, against a radius of 10. The graphic stays unplaced, so these are
  // its own coordinates as well.
  const Point corner{-9, -9};  // inside the box, outside the circle
  auto first = std::make_unique<Renderer>(10, 10);
  auto second = std::make_unique<Renderer>(10, 10);
  EXPECT_FALSE(g->hitTestPoint(corner.x, corner.y, true));
  // The older renderer goes first here, whereas the test above drops the newer one. The pixel test
  // has to outlast both orders and go when no renderer is left.
  first.reset();
  EXPECT_FALSE(g->hitTestPoint(corner.x, corner.y, true)) << "one renderer still draws";
  second.reset();
  EXPECT_TRUE(g->hitTestPoint(corner.x, corner.y, true)) << "no renderer: the box counts";
}

TEST(RendererTest, BitmapDataDrawsASubtree) {
  auto root = std::make_shared<Container>();
  root->setX(500);  // replaced by the matrix given to draw
  root->addChild(box(0, 0, 10, 10, kRed));
  BitmapData pixels(40, 40, true, 0);
  // The matrix doubles and then shifts by 5, so the box covers 5 to 25 both ways. That puts (6, 6)
  // and (24, 24) inside and leaves (2, 2) and (26, 26) clear. Had the root's x of 500 counted,
  // nothing would land in the 40 x 40 bitmap.
  pixels.draw(*root, Matrix{2, 0, 0, 2, 5, 5});
  EXPECT_EQ(pixels.getPixel32(6, 6), 0xFFFF0000u);
  EXPECT_EQ(pixels.getPixel32(24, 24), 0xFFFF0000u);
  EXPECT_EQ(pixels.getPixel32(26, 26), 0u);
  EXPECT_EQ(pixels.getPixel32(2, 2), 0u);
  // Drawn over the earlier picture without clearing it. The plain matrix puts the box at 0 to 10,
  // so (1, 1), empty until now, takes the tinted colour with full alpha.
  ColorTransform toBlue = ColorTransform::tint(kBlue, 1);
  pixels.draw(*root, Matrix{}, toBlue);
  EXPECT_EQ(pixels.getPixel32(1, 1), 0xFF0000FFu);
}

}  // namespace
}  // namespace platform
