// Bitmap pixels: fills, copies with and without alpha merge, colour transforms, pixel reads, PNG.
#include "platform/display/BitmapData.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

TEST(BitmapDataTest, FillsAndReadsUnpremultipliedPixels) {
  BitmapData b(4, 3, true, 0x00000000);
  EXPECT_EQ(b.width(), 4);
  EXPECT_EQ(b.height(), 3);
  EXPECT_EQ(b.getPixel32(0, 0), 0u);
  // Starting at 1, 1, the ten by ten fill is cut to columns 1 to 3 and rows 1 to 2, which leaves
  // 0, 0 clear.
  b.fillRect(1, 1, 10, 10, 0x80FF4020);  // clipped to the bitmap
  EXPECT_EQ(b.getPixel32(0, 0), 0u);
  // Half alpha survives the premultiplied round trip within one step per channel.
  uint32_t p = b.getPixel32(3, 2);
  EXPECT_EQ(p >> 24, 0x80u);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0xFF, 1);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x40, 1);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x20, 1);
  // Outside reads give 0; outside writes are ignored.
  EXPECT_EQ(b.getPixel32(-1, 0), 0u);
  EXPECT_EQ(b.getPixel32(4, 0), 0u);
  b.setPixel32(9, 9, 0xFFFFFFFF);
  b.setPixel32(0, 0, 0xFF123456);
  EXPECT_EQ(b.getPixel32(0, 0), 0xFF123456u);

  // The colour is given with alpha 0 and still reads back with alpha FF, both from the
  // constructor's fill and from setPixel32 below.
  BitmapData opaque(2, 2, false, 0x00336699);  // an opaque bitmap ignores alpha
  EXPECT_EQ(opaque.getPixel32(1, 1), 0xFF336699u);
  opaque.setPixel32(0, 0, 0x10ABCDEF);
  EXPECT_EQ(opaque.getPixel32(0, 0), 0xFFABCDEFu);
}

TEST(BitmapDataTest, CopyPixelsMergesOrReplaces) {
  struct Case {
    const char* name;
    uint32_t dest;
    uint32_t src;
    bool merge;
    uint32_t expected;
  };
  // In the third row the source alpha is 128 of 255, so red contributes 128 (80) and the blue
  // below keeps 127 of 255 (7F). The same source without merge replaces the pixel, alpha included.
  const Case cases[] = {
      {"opaque source replaces", 0xFF0000FF, 0xFFFF0000, true, 0xFFFF0000},
      {"clear source keeps the pixel", 0xFF0000FF, 0x00000000, true, 0xFF0000FF},
      {"half red over opaque blue", 0xFF0000FF, 0x80FF0000, true, 0xFF80007F},
      {"no merge copies alpha too", 0xFF0000FF, 0x80FF0000, false, 0x80FF0000},
      {"no merge copies a clear pixel", 0xFF0000FF, 0x00000000, false, 0x00000000},
      {"half over clear stays half", 0x00000000, 0x8000FF00, true, 0x8000FF00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapData dest(3, 3, true, c.dest);
    BitmapData src(2, 2, true, c.src);
    // The two by two copy lands on columns and rows 1 to 2, so 0, 0 must keep the old colour and
    // 2, 2 must show the new one.
    dest.copyPixels(src, 0, 0, 2, 2, 1, 1, c.merge);
    EXPECT_EQ(dest.getPixel32(0, 0), c.dest) << "outside the copy";
    uint32_t got = dest.getPixel32(2, 2);
    // Channels are compared one by one, because a rounding step of 1 in a high channel would be a
    // huge difference in the whole number.
    for (int shift = 0; shift < 32; shift += 8)
      EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((c.expected >> shift) & 0xFF), 1)
          << std::hex << got;
  }
}

TEST(BitmapDataTest, CopyPixelsClipsBothSidesAndCopiesOntoItself) {
  BitmapData src(4, 1, true, 0);
  // Each pixel's blue value is its column plus 1, so a value found in a destination tells which
  // source column it came from.
  for (int x = 0; x < 4; ++x) src.setPixel32(x, 0, 0xFF000000u | static_cast<uint32_t>(x + 1));
  // A source rectangle starting left of the source and a destination hanging off the right.
  BitmapData dest(3, 1, true, 0);
  dest.copyPixels(src, -1, 0, 10, 1, 1, 0, false);
  // Source x=-1 lands at dest 1 (nothing there), source 0 at dest 2.
  EXPECT_EQ(dest.getPixel32(0, 0), 0u);
  EXPECT_EQ(dest.getPixel32(1, 0), 0u);
  EXPECT_EQ(dest.getPixel32(2, 0), 0xFF000001u);
  // Negative destination: the first source pixels fall off the left.
  BitmapData dest2(3, 1, true, 0);
  // Source columns 0 and 1 would land at -2 and -1 and are cut off. Columns 2 and 3, holding 3 and
  // 4, arrive at 0 and 1, and nothing reaches column 2.
  dest2.copyPixels(src, 0, 0, 4, 1, -2, 0, false);
  EXPECT_EQ(dest2.getPixel32(0, 0), 0xFF000003u);
  EXPECT_EQ(dest2.getPixel32(1, 0), 0xFF000004u);
  EXPECT_EQ(dest2.getPixel32(2, 0), 0u);
  // Overlapping copy onto itself reads the old pixels.
  src.copyPixels(src, 0, 0, 3, 1, 1, 0, false);
  // A plain left-to-right copy would read pixels it had just written and spread the value 1 over
  // all three columns.
  EXPECT_EQ(src.getPixel32(1, 0), 0xFF000001u);
  EXPECT_EQ(src.getPixel32(2, 0), 0xFF000002u);
  EXPECT_EQ(src.getPixel32(3, 0), 0xFF000003u);
}

TEST(BitmapDataTest, ColorTransformMultipliesAndOffsetsChannels) {
  BitmapData b(2, 1, true, 0xFF808080);
  b.setPixel32(1, 0, 0x80FF0000);
  // The arguments are the rectangle, then four multipliers and four offsets in the order red,
  // green, blue, alpha. The rectangle is one pixel wide, so the second pixel must not change.
  b.colorTransform(0, 0, 1, 1, 0.5, 1.0, 2.0, 1.0, 10, 0, 0, 0);
  EXPECT_EQ(b.getPixel32(0, 0), 0xFF4A80FFu);  // 128*.5+10=74, 128, 256 clamps to 255
  EXPECT_EQ(b.getPixel32(1, 0), 0x80FF0000u) << "outside the rectangle";
  b.colorTransform(0, 0, 2, 1, 1, 1, 1, 0.5, 0, 0, 0, 0);  // alpha halves
  EXPECT_NEAR(static_cast<int>(b.getPixel32(1, 0) >> 24), 0x40, 1);
  // Multipliers of 0 discard the old pixels entirely, so both end up equal whatever the earlier
  // steps left there.
  b.colorTransform(0, 0, 2, 1, 0, 0, 0, 0, 255, 0, 0, 255);  // solid red by offsets
  EXPECT_EQ(b.getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(b.getPixel32(1, 0), 0xFFFF0000u);
}

TEST(BitmapDataTest, WritesAndDecodesPng) {
  BitmapData b(3, 2, true, 0x00000000);
  // One opaque, one half-clear and otherwise clear pixels, so the file has to carry the alpha
  // channel and not just colours.
  b.setPixel32(0, 0, 0xFFFF0000);
  b.setPixel32(2, 1, 0x800000FF);
  auto path = std::filesystem::temp_directory_path() / "pelloria_bitmapdata_test.png";
  ASSERT_TRUE(b.writePng(path.string()));
  auto back = BitmapData::load(path.string());
  // Removed before the assertion, so a failed load leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 3);
  EXPECT_EQ(back->height(), 2);
  EXPECT_TRUE(back->transparent());
  EXPECT_EQ(back->getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(back->getPixel32(1, 0), 0u);
  EXPECT_EQ(back->getPixel32(2, 1) >> 24, 0x80u);

  // A header that claims a huge picture is refused before decoding.
  std::vector<char> bytes;
  {
    ASSERT_TRUE(b.writePng(path.string()));
    std::ifstream in(path.string(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(path);
  }
  // A PNG starts with 8 signature bytes, a 4-byte length and a 4-byte chunk name, so the width is
  // in bytes 16 to 19 and the height in 20 to 23.
  ASSERT_GT(bytes.size(), 24u);
  // The untouched bytes must decode first, otherwise the refusal below could have another cause.
  EXPECT_TRUE(BitmapData::decode(bytes.data(), bytes.size()));
  // The width is stored high byte first as 00 00 00 03, so changing its first byte turns 3 into
  // 16777219.
  bytes[16] = 0x01;  // width 0x01000003
  EXPECT_EQ(BitmapData::decode(bytes.data(), bytes.size()), nullptr);

  const char junk[] = "not a picture at all";
  EXPECT_EQ(BitmapData::decode(junk, sizeof junk), nullptr);
  EXPECT_EQ(BitmapData::decode(nullptr, 0), nullptr);
  // Neither an empty bitmap nor a missing folder may crash the writer; it reports failure by
  // returning false.
  EXPECT_FALSE(BitmapData(0, 0).writePng("/nonexistent/dir/x.png"));
}

TEST(BitmapDataTest, DecodesJpegAsOpaque) {
  SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_TRUE(red);
  SDL_FillRect(red, nullptr, SDL_MapRGB(red->format, 220, 30, 30));
  // The memory stream cannot grow, so the buffer is made far larger than a 16 by 8 picture needs
  // and is cut to size afterwards.
  std::vector<uint8_t> jpeg(64 * 1024);
  SDL_RWops* out = SDL_RWFromMem(jpeg.data(), static_cast<int>(jpeg.size()));
  // The 0 tells SDL_image not to close the stream, because its position is still needed to learn
  // how many bytes were written.
  ASSERT_EQ(IMG_SaveJPG_RW(red, out, 0, 95), 0) << IMG_GetError();
  jpeg.resize(static_cast<size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(red);
  auto b = BitmapData::decode(jpeg.data(), jpeg.size());
  ASSERT_TRUE(b);
  EXPECT_EQ(b->width(), 16);
  EXPECT_EQ(b->height(), 8);
  EXPECT_FALSE(b->transparent());
  uint32_t p = b->getPixel32(8, 4);
  EXPECT_EQ(p >> 24, 0xFFu);
  // JPEG is lossy, so even a plain colour comes back slightly changed; the tolerance of 8 allows
  // for that.
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 220, 8);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 30, 8);
  // A frame header claiming 65535 rows is refused before decoding.
  for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
    // FF C0 and FF C2 mark the frame header of a baseline and a progressive JPEG. After the two
    // marker bytes come a 2-byte length and 1 byte of precision, so the height is at offsets 5 and
    // 6.
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = jpeg[i + 6] = 0xFF;
      break;
    }
  }
  EXPECT_EQ(BitmapData::decode(jpeg.data(), jpeg.size()), nullptr);
}

TEST(BitmapDataTest, CloneIsIndependentAndDisposeEmpties) {
  BitmapData b(2, 2, true, 0xFF00FF00);
  auto copy = b.clone();
  // Clearing the original after cloning shows whether the two share pixels: the copy must still be
  // green.
  b.fillRect(0, 0, 2, 2, 0);
  EXPECT_EQ(copy->getPixel32(1, 1), 0xFF00FF00u);
  // Only a rise is required, not a step of 1, so code that watches the version should compare it
  // for change.
  uint64_t before = b.version();
  b.setPixel32(0, 0, 1);
  EXPECT_GT(b.version(), before);
  b.dispose();
  EXPECT_FALSE(b.valid());
  // A disposed bitmap reads like an area outside a valid one: 0, with no error.
  EXPECT_EQ(b.getPixel32(0, 0), 0u);
  b.fillRect(0, 0, 1, 1, 0xFFFFFFFF);  // no crash once disposed
}

}  // namespace
}  // namespace platform
