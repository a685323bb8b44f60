// The real play screen drawn by what changed shows the very pixels of a whole redraw: long
// levels with shots, pops, drops and effects, compared every few frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include <cairo.h>

#include "platform/display/PixelCache.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "support/GameFixture.h"
#include "support/ShotPlayer.h"

namespace pelloria::test {
namespace {

namespace fs = std::filesystem;

// The pixels that differ between two frames, and the box around them.
struct Difference {
  int pixels = 0;
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};

Difference compare(const platform::BitmapData& a, const platform::BitmapData& b) {
  Difference d;
  cairo_surface_flush(a.surface());
  cairo_surface_flush(b.surface());
  const auto* pa = cairo_image_surface_get_data(a.surface());
  const auto* pb = cairo_image_surface_get_data(b.surface());
  const int stride = cairo_image_surface_get_stride(a.surface());
  for (int y = 0; y < a.height(); ++y) {
    const auto* ra = reinterpret_cast<const uint32_t*>(pa + static_cast<ptrdiff_t>(y) * stride);
    const auto* rb = reinterpret_cast<const uint32_t*>(pb + static_cast<ptrdiff_t>(y) * stride);
    if (std::memcmp(ra, rb, static_cast<size_t>(a.width()) * 4) == 0) continue;
    for (int x = 0; x < a.width(); ++x) {
      if (ra[x] == rb[x]) continue;
      ++d.pixels;
      d.x0 = std::min(d.x0, x);
      d.y0 = std::min(d.y0, y);
      d.x1 = std::max(d.x1, x);
      d.y1 = std::max(d.y1, y);
    }
  }
  return d;
}

TEST(LevelScreenRedraw, DrawingWhatChangedShowsTheWholeRedrawsPixels) {
  constexpr int kEvery = 5;
  struct Level {
    int experiment, level, shots;
    size_t budget;  // of the pixel cache: a small one lets art go and makes it again all along
  };
  const size_t budget = platform::PixelCache::budget();
  for (const Level& l : {Level{6, 12, 14, budget}, Level{2, 7, 10, budget}, Level{4, 9, 10, budget},
                         Level{6, 12, 10, size_t{2} << 20}}) {
    SCOPED_TRACE(::testing::Message() << "level " << l.experiment + 1 << "-" << l.level + 1 << ", budget " << l.budget);
    platform::PixelCache::setBudget(l.budget);
    GameFixture game;
    ASSERT_TRUE(ShotPlayer::enterLevel(game, l.experiment, l.level));
    platform::Renderer changed(800, 1280), whole(800, 1280);
    whole.setRedrawChanged(false);
    ShotPlayer player(static_cast<uint64_t>(l.experiment * 31 + l.level));
    int frames = 0, compared = 0;
    int64_t redrawn = 0;
    while (player.input(game, l.shots) && frames < 20000) {
      game.step();
      changed.render(game.stage());
      redrawn += changed.stats().pixels;
      if (++frames % kEvery) continue;
      whole.render(game.stage());
      ++compared;
      const Difference d = compare(changed.frame(), whole.frame());
      if (d.pixels > 0) {
        const fs::path dir = fs::path(PELLORIA_BUILD_DIR) / "screenshots";
        fs::create_directories(dir);
        changed.writePng((dir / "redraw-changed.png").string());
        whole.writePng((dir / "redraw-whole.png").string());
      }
      ASSERT_EQ(d.pixels, 0) << "frame " << frames << ": " << d.pixels << " pixels differ within (" << d.x0 << ", "
                             << d.y0 << ")-(" << d.x1 << ", " << d.y1 << ")";
    }
    EXPECT_EQ(player.fired(), l.shots);
    EXPECT_GT(compared, 100);
    // Most of the frame stays as it was from one frame to the next.
    EXPECT_LT(redrawn, int64_t{800} * 1280 * frames / 4);
  }
  platform::PixelCache::setBudget(budget);
}

}  // namespace
}  // namespace pelloria::test
