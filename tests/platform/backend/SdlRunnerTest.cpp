// The window backend: key mapping, the portrait window size, and a run on SDL's dummy driver.
#include "platform/backend/SdlRunner.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "platform/display/BitmapData.h"
#include "platform/display/Container.h"
#include "platform/events/Event.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/Ticker.h"
#include "platform/input/Keyboard.h"

namespace platform {
namespace {

TEST(SdlRunnerTest, MapsKeysToTheGamesCodes) {
  // Letters map to their upper-case codes: SDLK_z is 122 in SDL but 90 here. Escape and the
  // Android back key share one code, and a key without a mapping, such as caps lock, gives 0.
  const std::pair<int, int> cases[] = {
      {SDLK_ESCAPE, Keyboard::BACK},
      {SDLK_AC_BACK, Keyboard::BACK},
      {SDLK_SPACE, 32},
      {SDLK_z, 90},
      {SDLK_a, 65},
      {SDLK_5, '5'},
      {SDLK_RETURN, 13},
      {SDLK_LEFT, 37},
      {SDLK_F1, 112},
      {SDLK_CAPSLOCK, 0},
  };
  for (const auto& [sdl, code] : cases) EXPECT_EQ(SdlRunner::keyCodeFor(sdl), code) << SDL_GetKeyName(sdl);
}

TEST(SdlRunnerTest, FitsAPortraitWindowToTheScreen) {
  struct Case {
    int screenW, screenH, w, h;
  };
  // The shape is 800 by 1280 and fractions are cut off. In the first row 90% of 1080 is 972, and
  // 972 * 800 / 1280 = 607.5 gives 607. In the second, 90% of the height would need a width of
  // 1080, over the limit of 1026, so the width decides and 1026 * 1.6 = 1641.6 gives 1641.
  const Case cases[] = {
      {1920, 1080, 607, 972},    // a landscape screen: 90% of the height
      {1080, 1920, 1026, 1641},  // a tall, narrow screen: 95% of the width decides
      {500, 1920, 475, 760},     // a narrow screen: the width decides
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    SdlRunner::fitPortrait(c.screenW, c.screenH, w, h);
    EXPECT_EQ(w, c.w) << c.screenW << "x" << c.screenH;
    EXPECT_EQ(h, c.h) << c.screenW << "x" << c.screenH;
  }
}

TEST(SdlRunnerTest, MapsAScriptsStagePixelsOntoTheWindowsStage) {
  struct Case {
    // A point in the script's own 800 by 1280 space; the last field is where it should land on a
    // stage of the given size.
    Point script;
    int stageW, stageH;
    Point stage;
  } cases[] = {
      {{400, 952}, 800, 1280, {400, 952}},   // the script's own size: as written
      {{400, 952}, 400, 640, {200, 476}},    // half the size
      {{0, 1280}, 1000, 1280, {100, 1280}},  // wider: the build area stands centred
      {{800, 0}, 600, 1280, {700, 0}},       // narrower: cut at both sides alike
      {{100, 200}, 1600, 2560, {200, 400}},  // a window of twice the pixels (a dense screen)
  };
  for (const auto& c : cases) {
    // The expected points follow from scaling by height and centring across. At 1000 by 1280 the
    // scale is 1 and the spare 200 pixels put 100 on the left, so x 0 becomes 100; at 600 wide the
    // shift is -100, so 800 becomes 700.
    const Point p = SdlRunner::mapScriptPoint(c.script, 800, 1280, c.stageW, c.stageH);
    EXPECT_NEAR(p.x, c.stage.x, 1e-9) << c.stageW << "x" << c.stageH;
    EXPECT_NEAR(p.y, c.stage.y, 1e-9) << c.stageW << "x" << c.stageH;
  }
}

TEST(SdlRunnerTest, SizeGivesTheWindowItsSizeAndScriptTapsLandWhereTheyWouldHeadless) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The ticker's state is shared by the whole process, so it is reset before the run and again at
  // the end to keep tests from affecting each other.
  Ticker::reset();
  // The process id in the name keeps test processes running at the same time from overwriting each
  // other's file.
  auto script = std::filesystem::temp_directory_path() / ("pelloria_sdl_" + std::to_string(::getpid()) + ".txt");
  {
    std::FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("tap 300 400\n", f);
    // Closing flushes the text to disk, which has to happen before the runner reads the script.
    std::fclose(f);
  }
  LaunchOptions o;
  o.width = 400;
  o.height = 640;
  // A tap presses on one frame and releases on the next, so two frames are enough to play it.
  o.frames = 2;
  o.scriptPath = script.string();
  SdlRunner runner(o);
  ASSERT_TRUE(runner.start()) << runner.error();
  Stage& stage = runner.stage();
  EXPECT_EQ(stage.stageWidth(), 400);
  EXPECT_EQ(stage.stageHeight(), 640);
  // Starts at a point off the stage, so a press that never arrives cannot pass for a hit.
  Point pressed{-1, -1};
  auto pad = stage.addChild(std::make_shared<Container>());
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(0xFFFFFF);
  // The rectangle covers the full stage, so the press hits the pad wherever it lands, and a wrong
  // position shows up in the coordinates instead of as a missing event.
  s->graphics().drawRect(0, 0, 400, 640);
  pad->addChild(s);
  pad->addEventListener(Event::MOUSE_DOWN, ListenerId{&pressed, "down"}, [&](Event& e) {
    pressed = {e.stageX, e.stageY};
  });
  EXPECT_EQ(runner.run(), 0);
  std::filesystem::remove(script);
  // The script is in pixels of the 400x640 stage it asked for.
  EXPECT_NEAR(pressed.x, 300, 1);
  // With --size given, the script's pixels are taken one to one. Had they been scaled down from
  // 800 by 1280, the press would have landed at 150, 200.
  EXPECT_NEAR(pressed.y, 400, 1);
  Ticker::reset();
}

TEST(SdlRunnerTest, RunsFramesInAWindowOnTheDummyDriver) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  Ticker::reset();
  auto shot = std::filesystem::temp_directory_path() / ("pelloria_sdl_" + std::to_string(::getpid()) + ".png");
  LaunchOptions o;
  o.frames = 3;
  o.screenshotPath = shot.string();
  {
    // The inner scope destroys the runner before the picture is read back below.
    SdlRunner runner(o);
    ASSERT_TRUE(runner.start()) << runner.error();
    EXPECT_GT(runner.stage().stageWidth(), 0);
    EXPECT_GT(runner.stage().stageHeight(), runner.stage().stageWidth()) << "portrait";
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0x0000FF);
    s->graphics().drawRect(0, 0, 20, 20);
    runner.stage().addChild(s);
    EXPECT_EQ(runner.run(), 0);
    // The run has to stop exactly at the requested frame count, neither one early nor one late.
    EXPECT_EQ(runner.framesRun(), 3);
  }
  auto png = BitmapData::load(shot.string());
  std::filesystem::remove(shot);
  ASSERT_TRUE(png);
  // The point lies inside the 20 by 20 square, and pixels read as alpha, red, green, blue, so this
  // is opaque blue.
  EXPECT_EQ(png->getPixel32(10, 10), 0xFF0000FFu);
  Ticker::reset();
}

TEST(SdlRunnerTest, TurnsWindowEventsIntoOneInputFamily) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  Ticker::reset();
  // No frame limit is set, because this test steps the runner itself with runFrame() and looks at
  // the stage between frames.
  SdlRunner runner(LaunchOptions{});
  ASSERT_TRUE(runner.start()) << runner.error();
  Stage& stage = runner.stage();
  auto pad = stage.addChild(std::make_shared<Container>());
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(0xFFFFFF);
  s->graphics().drawRect(0, 0, stage.stageWidth(), stage.stageHeight());
  pad->addChild(s);
  int downs = 0;
  pad->addEventListener(Event::MOUSE_DOWN, ListenerId{&downs, "down"}, [&](Event&) { ++downs; });

  // SDL copies the event into its queue, so the same struct can be changed and pushed again. A
  // return of 1 means it was queued; 0 would mean a filter dropped it.
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  // SDL gives finger positions as fractions of the window from 0 to 1, not in pixels.
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.5f;
  push(finger);
  SDL_Event fromTouch{};  // what SDL makes of the same touch: dropped
  fromTouch.type = SDL_MOUSEBUTTONDOWN;
  // SDL marks the mouse events it makes from touches with this id, and that is how they can be
  // told from a real mouse.
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  fromTouch.button.button = SDL_BUTTON_LEFT;
  fromTouch.button.x = 10;
  fromTouch.button.y = 10;
  push(fromTouch);
  finger.type = SDL_FINGERUP;
  push(finger);
  // One frame takes all three queued events, press and release included.
  ASSERT_TRUE(runner.runFrame());
  EXPECT_EQ(downs, 1);
  // The pointer stays where the finger was. Had the mouse copy got through, it would have moved
  // towards 10, 10 and the count above would be 2.
  EXPECT_NEAR(stage.pointer().x, 0.25 * stage.stageWidth(), 1);
  EXPECT_NEAR(stage.pointer().y, 0.5 * stage.stageHeight(), 1);

  SDL_Event mouse{};  // a real mouse press counts
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.which = 0;
  mouse.button.button = SDL_BUTTON_LEFT;
  mouse.button.x = 5;
  mouse.button.y = 5;
  push(mouse);
  mouse.type = SDL_MOUSEBUTTONUP;
  push(mouse);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(focus);
  // The press, the release and the loss of focus are handled in this one frame; the press still
  // counts although focus goes at the end of it.
  ASSERT_TRUE(runner.runFrame());
  EXPECT_EQ(downs, 2);
  EXPECT_FALSE(stage.active());
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  push(focus);
  ASSERT_TRUE(runner.runFrame());
  EXPECT_TRUE(stage.active());

  SDL_Event escape{};  // the back key, whose default action quits
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  push(escape);
  // A false result tells the caller to stop its loop. Nothing on the stage cancels the key here,
  // so the default action goes through.
  EXPECT_FALSE(runner.runFrame());
  EXPECT_TRUE(stage.quitRequested());
  Ticker::reset();
}

}  // namespace
}  // namespace platform
