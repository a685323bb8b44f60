// Vector art: size and registration, one raster per display scale, bad SVG refused.
#include "platform/render/SvgArt.h"

#include <gtest/gtest.h>

#include "platform/core/Trace.h"

namespace platform {
namespace {

// Builds art from small inline SVG texts and checks what comes back: its size, the rasters it
// hands out, or a null pointer for text it cannot use. A raster is a bitmap with an origin and a
// scale, and callers need all three to find a point in it. The count of rasterisations shows
// whether a request drew again or reused an earlier raster.
const char* kRedBox = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                      R"(<rect x="0" y="0" width="20" height="10" fill="#ff0000"/></svg>)";

TEST(SvgArtTest, RastersOncePerScaleWithTheRegistrationPointAtTheOrigin) {
  auto art = SvgArt::fromText(kRedBox, 10, 5, "box");
  ASSERT_TRUE(art);
  EXPECT_DOUBLE_EQ(art->width(), 20);
  EXPECT_DOUBLE_EQ(art->height(), 10);
  const auto& r1 = art->rasterAt(1);
  EXPECT_EQ(art->rasterisations(), 1);
  // The raster's origin sits so that art point (10, 5) is the graphic's (0, 0), with a margin.
  EXPECT_LT(r1.originX, -10);
  EXPECT_LT(r1.originY, -5);
  // A point maps to a pixel as (point - origin) * scale; here that lands in the middle of the box,
  // so opaque red is expected.
  int px = static_cast<int>((0 - r1.originX) * r1.scale);
  int py = static_cast<int>((0 - r1.originY) * r1.scale);
  EXPECT_EQ(r1.bitmap->getPixel32(px, py), 0xFFFF0000u);
  EXPECT_EQ(r1.bitmap->getPixel32(0, 0), 0u) << "the margin is clear";

  // 1.0001 * 1000 rounds to 1000, the same key as scale 1.
  art->rasterAt(1.0001);  // rounds to the same thousandth
  art->rasterAt(1);
  EXPECT_EQ(art->rasterisations(), 1);
  const auto& r2 = art->rasterAt(2);
  EXPECT_EQ(art->rasterisations(), 2);
  // The box alone needs 20 * 2 by 10 * 2 pixels; the margin may add more.
  EXPECT_GE(r2.bitmap->width(), 40);
  EXPECT_GE(r2.bitmap->height(), 20);
  art->rasterAt(2);
  EXPECT_EQ(art->rasterisations(), 2);
}

TEST(SvgArtTest, TakesTheSizeFromTheViewBoxAndRefusesBadArt) {
  auto art = SvgArt::fromText(
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 32"><circle cx="32" cy="16" r="8"/></svg>)");
  ASSERT_TRUE(art);
  EXPECT_DOUBLE_EQ(art->width(), 64);
  EXPECT_DOUBLE_EQ(art->height(), 32);

  Trace::startCapture();
  EXPECT_EQ(SvgArt::fromText("<svg", 0, 0, "broken"), nullptr);
  EXPECT_EQ(SvgArt::fromText(R"(<svg xmlns="http://www.w3.org/2000/svg"/>)", 0, 0, "sizeless"), nullptr);
  EXPECT_TRUE(Trace::capturedContains("broken"));
  EXPECT_TRUE(Trace::capturedContains("sizeless"));
  Trace::stopCapture();
}

TEST(SvgArtTest, KeepsHugeScalesWithinTheRasterLimit) {
  auto art = SvgArt::fromText(kRedBox);
  ASSERT_TRUE(art);
  // Unlimited, this would be 20 * 1000 = 20000 pixels wide. The scale is lowered instead, so
  // positions must be worked out with r.scale, not the scale asked for.
  const auto& r = art->rasterAt(1000);
  EXPECT_LE(r.bitmap->width(), SvgArt::kMaxRasterSide);
  EXPECT_LT(r.scale, 1000);
}

}  // namespace
}  // namespace platform
