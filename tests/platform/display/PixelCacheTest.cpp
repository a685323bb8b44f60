// The pixel cache: what goes past the budget and in which order, what a frame keeps, pixels
// nothing shows, and bitmaps that are drawn again when they are needed.
#include "platform/display/PixelCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/BitmapData.h"

namespace platform {
namespace {

class PixelCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { PixelCache::reset(); }
  void TearDown() override { PixelCache::reset(); }
  // An entry that notes its name when let go.
  PixelCache::Ticket entry(const std::string& name, size_t bytes, std::function<bool()> shown = nullptr) {
    return PixelCache::Ticket(
        bytes, [this, name] { gone.push_back(name); }, std::move(shown));
  }
  std::vector<std::string> gone;
};

TEST_F(PixelCacheTest, LetsGoOfWhatWasDrawnLongestAgoPastTheBudget) {
  PixelCache::setBudget(300);
  auto a = entry("a", 100), b = entry("b", 100), c = entry("c", 100);
  PixelCache::nextFrame();
  a.touch();  // b is now the least recently drawn, then c
  auto d = entry("d", 150);
  PixelCache::trim();
  EXPECT_EQ(gone, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(PixelCache::used(), 250u);
  // What this frame drew stays, past the budget or not.
  PixelCache::setBudget(10);
  PixelCache::trim();
  EXPECT_EQ(gone, (std::vector<std::string>{"b", "c"}));
  PixelCache::nextFrame();
  PixelCache::trim();
  EXPECT_EQ(gone, (std::vector<std::string>{"b", "c", "a", "d"}));
  EXPECT_EQ(PixelCache::used(), 0u);
}

TEST_F(PixelCacheTest, AHolderThatGoesTakesItsPixelsOut) {
  {
    auto a = entry("a", 100);
    EXPECT_EQ(PixelCache::count(), 1u);
  }
  EXPECT_EQ(PixelCache::count(), 0u);
  EXPECT_EQ(PixelCache::used(), 0u);
  EXPECT_TRUE(gone.empty());
}

TEST_F(PixelCacheTest, PixelsNothingShowsGoWithinTheBudget) {
  bool shownOnStage = true;
  auto art = entry("art", 100, [&] { return shownOnStage; });
  auto plain = entry("plain", 100);
  auto frames = [](uint64_t n) {
    for (uint64_t i = 0; i < n; ++i) {
      PixelCache::nextFrame();
      PixelCache::trim();
    }
  };
  frames(2 * PixelCache::kShownTestAge);
  EXPECT_TRUE(gone.empty()) << "shown: kept";
  shownOnStage = false;
  frames(30);
  EXPECT_EQ(gone, (std::vector<std::string>{"art"}));
}

TEST_F(PixelCacheTest, BitmapsTheirOwnerDrawsAgainComeBackTheSame) {
  int redraws = 0;
  auto paint = [&](BitmapData& pixels) {
    ++redraws;
    pixels.fillRect(0, 0, 4, 4, 0xFF112233);
    pixels.setPixel32(1, 2, 0x80FF0000);
  };
  BitmapData bitmap(4, 4, true, 0);
  paint(bitmap);
  const uint32_t before = bitmap.getPixel32(1, 2);
  const uint64_t version = bitmap.version();
  bitmap.setRedraw(paint);
  PixelCache::setBudget(0);
  PixelCache::nextFrame();
  PixelCache::trim();
  EXPECT_EQ(PixelCache::used(), 0u) << "let go";
  EXPECT_TRUE(bitmap.valid());
  EXPECT_EQ(bitmap.getPixel32(1, 2), before);
  EXPECT_EQ(bitmap.getPixel32(3, 3), 0xFF112233u);
  EXPECT_EQ(bitmap.version(), version) << "the same pixels are no change";
  EXPECT_EQ(redraws, 2);
  EXPECT_EQ(PixelCache::used(), 64u) << "back in the cache";
  bitmap.dispose();
  EXPECT_FALSE(bitmap.valid());
  EXPECT_EQ(PixelCache::used(), 0u);
}

}  // namespace
}  // namespace platform
