// The window backend: key mapping, the portrait window size, and a run on SDL's dummy driver.
#include "platform/backend/SdlRunner.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/Ticker.h"
#include "platform/input/Keyboard.h"

namespace platform {
namespace {

TEST(SdlRunnerTest, MapsKeysToTheGamesCodes) {
  const std::pair<int, int> cases[] = {
      {SDLK_ESCAPE, Keyboard::BACK}, {SDLK_AC_BACK, Keyboard::BACK}, {SDLK_SPACE, 32}, {SDLK_z, 90},
      {SDLK_a, 65},                  {SDLK_5, '5'},                  {SDLK_RETURN, 13}, {SDLK_LEFT, 37},
      {SDLK_F1, 112},                {SDLK_CAPSLOCK, 0},
  };
  for (const auto& [sdl, code] : cases) EXPECT_EQ(SdlRunner::keyCodeFor(sdl), code) << SDL_GetKeyName(sdl);
}

TEST(SdlRunnerTest, FitsAPortraitWindowToTheScreen) {
  struct Case {
    int screenW, screenH, w, h;
  };
  const Case cases[] = {
      {1920, 1080, 607, 972},   // a landscape screen: 90% of the height
      {1080, 1920, 1026, 1641}, // a tall, narrow screen: 95% of the width decides
      {500, 1920, 475, 760},    // a narrow screen: the width decides
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    SdlRunner::fitPortrait(c.screenW, c.screenH, w, h);
    EXPECT_EQ(w, c.w) << c.screenW << "x" << c.screenH;
    EXPECT_EQ(h, c.h) << c.screenW << "x" << c.screenH;
  }
}

TEST(SdlRunnerTest, RunsFramesInAWindowOnTheDummyDriver) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  Ticker::reset();
  auto shot = std::filesystem::temp_directory_path() / ("pelloria_sdl_" + std::to_string(::getpid()) + ".png");
  LaunchOptions o;
  o.frames = 3;
  o.screenshotPath = shot.string();
  {
    SdlRunner runner(o);
    ASSERT_TRUE(runner.start()) << runner.error();
    EXPECT_GT(runner.stage().stageWidth(), 0);
    EXPECT_GT(runner.stage().stageHeight(), runner.stage().stageWidth()) << "portrait";
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x0000FF);
    s->graphics().drawRect(0, 0, 20, 20);
    runner.stage().addChild(s);
    EXPECT_EQ(runner.run(), 0);
    EXPECT_EQ(runner.framesRun(), 3);
  }
  auto png = BitmapData::load(shot.string());
  std::filesystem::remove(shot);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->getPixel32(10, 10), 0xFF0000FFu);
  Ticker::reset();
}

}  // namespace
}  // namespace platform
