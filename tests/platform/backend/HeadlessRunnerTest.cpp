// The headless backend: stepped time, the frame count, scripts driving the stage, PNG output.
#include "platform/backend/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/display/BitmapData.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/Ticker.h"
#include "platform/events/Event.h"
#include "platform/lifecycle/NativeApplication.h"
#include "platform/services/OutsideServices.h"
#include "platform/render/Renderer.h"
#include "platform/time/Clock.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives each test a scratch directory and a reset Ticker. The Ticker's state is static and
// outlives a runner, so it is reset both before and after a test.
class HeadlessRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Ticker::reset();
    // The process id keeps test processes running at the same time out of each other's files, as
    // TearDown removes the whole directory.
    dir_ = fs::temp_directory_path() / fs::path("pelloria_headless_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    Ticker::reset();
    fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the path is returned. Each call overwrites the same file, so a test has one script at a
  // time.
  std::string writeScript(const std::string& text) {
    std::ofstream(path("script.txt")) << text;
    return path("script.txt");
  }
  // The position goes into the drawing and not into the shape's own x and y, which stay 0. A later
  // setX therefore shifts the box from where it was drawn.
  static std::shared_ptr<Shape> box(double x, double y, double w, double h, uint32_t rgb) {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(rgb);
    s->graphics().drawRect(x, y, w, h);
    return s;
  }
  fs::path dir_;
};

TEST_F(HeadlessRunnerTest, StepsTimeByFramesAndWritesTheLastFrame) {
  LaunchOptions o;
  o.headless = true;
  o.frames = 120;
  o.screenshotPath = path("out.png");
  HeadlessRunner runner(o);
  ASSERT_TRUE(runner.start()) << runner.error();
  EXPECT_EQ(runner.stage().stageWidth(), 800);
  EXPECT_EQ(runner.stage().stageHeight(), 1280);
  // Added after start(), before the first frame is run, so the box is there for all 120 frames.
  auto mover = runner.stage().addChild(box(0, 0, 10, 10, 0x00FF00));
  int frames = 0;
  runner.setFrameCallback([&] {
    ++frames;
    mover->setX(frames);  // ends at x = 120
  });
  EXPECT_EQ(runner.run(), 0);
  EXPECT_EQ(frames, 120);
  EXPECT_EQ(runner.framesRun(), 120);
  // 120 frames at 60 a second are 2000 ms of stepped time, however long the run really takes.
  EXPECT_EQ(Clock::millis(), 2000);
  auto png = BitmapData::load(path("out.png"));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width(), 800);
  EXPECT_EQ(png->height(), 1280);
  // The box is 10 wide and ends at x = 120, so it covers 120 to 129. Pixel 125 is opaque green,
  // and 115, which it covered some frames earlier, is black again: the picture is of the last
  // frame and holds no trail.
  EXPECT_EQ(png->getPixel32(125, 5), 0xFF00FF00u);
  EXPECT_EQ(png->getPixel32(115, 5), 0xFF000000u);
}

TEST_F(HeadlessRunnerTest, AScriptTapsPressesKeysAndTakesScreenshots) {
  LaunchOptions o;
  o.headless = true;
  o.width = 400;
  o.height = 300;
  o.scriptPath = writeScript(
      "# press the button, then wait a second and leave\n"
      "tap 50 50\n"
      "focus out\n"
      "wait 1000\n"
      "focus in\n"
      "screenshot " +
      path("mid.png") +
      "\n"
      "key escape\n"
      "frames 100\n");  // never reached: the back key quits
  HeadlessRunner runner(o);
  ASSERT_TRUE(runner.start()) << runner.error();
  EXPECT_EQ(runner.stage().stageWidth(), 400);
  // The listener is on the container while the tap lands on the box inside it, so the click has to
  // reach the parent.
  auto button = runner.stage().addChild(std::make_shared<Container>());
  button->addChild(box(0, 0, 100, 100, 0xFF0000));
  int clicks = 0;
  button->addEventListener(Event::CLICK, ListenerId{this, "click"}, [&](Event&) { ++clicks; });
  std::vector<std::string> focus;
  for (const auto type : {Event::DEACTIVATE, Event::ACTIVATE}) {
    // Each focus event is noted with the frame it came on. The tap takes the first frame and the
    // wait of 1000 ms takes 60, which gives 1 and 61.
    button->addEventListener(type, ListenerId{this, std::string(type)},
                             [&](Event& e) { focus.push_back(fmt::format("{} {}", e.type(), runner.framesRun())); });
  }
  EXPECT_EQ(runner.run(), 0);
  EXPECT_EQ(clicks, 1);
  // The focus moves as a window's would: lost once the tap has been released (frame 1), back
  // a second later.
  EXPECT_EQ(focus, (std::vector<std::string>{"deactivate 1", "activate 61"}));
  EXPECT_TRUE(runner.stage().quitRequested());
  // The script's last line alone asks for 100 frames, so a smaller total shows that the run ended
  // at the key.
  EXPECT_LT(runner.framesRun(), 100);
  auto mid = BitmapData::load(path("mid.png"));
  ASSERT_TRUE(mid);
  EXPECT_EQ(mid->width(), 400);
  EXPECT_EQ(mid->getPixel32(50, 50), 0xFFFF0000u);
}

// The two failures show at different times. A script that cannot be read stops start(), before any
// frame; a picture that cannot be written shows only in the status of run().
TEST_F(HeadlessRunnerTest, RefusesABadScriptAndReportsAFailedScreenshot) {
  LaunchOptions bad;
  bad.headless = true;
  bad.scriptPath = writeScript("wait 10\ntap here\n");
  HeadlessRunner refused(bad);
  EXPECT_FALSE(refused.start());
  // Script lines are counted from 1, and the first line here is valid, so the error must name the
  // second.
  EXPECT_NE(refused.error().find("line 2"), std::string::npos) << refused.error();
  EXPECT_EQ(refused.startFailureStatus(), Runner::EXIT_BAD_SCRIPT);

  LaunchOptions unwritable;
  unwritable.headless = true;
  unwritable.frames = 2;
  // The directories in this path do not exist, and the runner is expected to fail on them and not
  // to create them.
  unwritable.screenshotPath = path("no/such/dir/out.png");
  HeadlessRunner runner(unwritable);
  ASSERT_TRUE(runner.start());
  EXPECT_EQ(runner.run(), 1);
}

TEST_F(HeadlessRunnerTest, DrawsOnlyForAScreenshotUnlessAskedToDrawEveryFrame) {
  for (bool everyFrame : {false, true}) {
    SCOPED_TRACE(everyFrame ? "every frame" : "screenshots only");
    Ticker::reset();
    LaunchOptions o;
    o.headless = true;
    o.drawEveryFrame = everyFrame;
    o.fullRedraw = true;  // every render draws the whole frame, changed or not
    o.scriptPath = writeScript("frames 5\nscreenshot " + path("mid.png") + "\nframes 5\n");
    HeadlessRunner runner(o);
    ASSERT_TRUE(runner.start()) << runner.error();
    runner.stage().addChild(box(0, 0, 10, 10, 0x00FF00));
    std::vector<int64_t> drawn;
    // The callback runs before its frame is rendered, so it reads what the last render left. The
    // entries thus trail the drawing by one frame.
    runner.setFrameCallback([&] { drawn.push_back(runner.renderer().stats().pixels); });
    EXPECT_EQ(runner.run(), 0);
    // Guards the fixed index below; a shorter run ends the test here and does not read past the
    // end.
    ASSERT_GE(drawn.size(), 10u);
    // Before a frame's own render the stats are those of the last one drawn.
    EXPECT_EQ(drawn[3] > 0, everyFrame);
    EXPECT_GT(drawn.back(), 0);  // the screenshot was drawn
    EXPECT_EQ(BitmapData::load(path("mid.png"))->getPixel32(5, 5), 0xFF00FF00u);
  }
}

TEST_F(HeadlessRunnerTest, StartsFromTheGivenClockAndJournalsPagesInsteadOfOpeningThem) {
  OutsideServices::reset();
  LaunchOptions o;
  o.headless = true;
  o.frames = 60;
  HeadlessRunner fixed(o);
  ASSERT_TRUE(fixed.start());
  // This runner is started but not run, so the wall clock still shows exactly the default start.
  EXPECT_EQ(Clock::wallMillis(), HeadlessRunner::kWallStart);

  o.wallStart = 1427878800000LL;
  HeadlessRunner given(o);
  ASSERT_TRUE(given.start());
  EXPECT_EQ(Clock::wallMillis(), 1427878800000LL);
  // 60 frames are 1000 ms, which both clocks must advance by: the timer from 0 and the wall clock
  // from the given start.
  EXPECT_EQ(given.run(), 0);
  EXPECT_EQ(Clock::millis(), 1000) << "only the wall clock moves; the game's timer starts at 0";
  EXPECT_EQ(Clock::wallMillis(), 1427878800000LL + 1000);

  // Nothing is started: the launcher only writes the page down.
  EXPECT_TRUE(NativeApplication::openWebPage("https://rate.pelloria.example/app"));
  EXPECT_EQ(
      OutsideServices::journal().lines("pages"),
      (std::vector<std::string>{R"({"service":"pages","call":"open","args":["https://rate.pelloria.example/app"]})"}));
  NativeApplication::reset();
  OutsideServices::reset();
}

// Answers "expect frame N": the frame clock is at N.
struct FrameChecker : ScriptChecker {
  // An empty answer accepts the expectation and any other text is the reason for refusing it. The
  // runner asks while starting, so a bad expectation is found before a frame runs.
  std::string prepare(const ScriptExpectation& e) override {
    return e.verb == "frame" && e.words.size() == 1 ? "" : "unknown expectation \"" + e.verb + "\"";
  }
  // Reads the first word without a check, because prepare() lets through only expectations of
  // exactly one word. The numbers are compared as text, so "05" would not match frame 5.
  ScriptVerdict check(const ScriptExpectation& e) override {
    const std::string now = std::to_string(Clock::frame());
    return {now == e.words[0], "frame " + e.words[0], "frame " + now};
  }
};

TEST_F(HeadlessRunnerTest, AnExpectationThatFailsEndsTheRunWithItsLine) {
  struct Case {
    const char* script;
    int status;
    const char* error;
  };
  const Case cases[] = {
      {"frames 5\nexpect frame 5\nframes 2\n", 0, ""},
      {"frames 5\nexpect frame 5\nframes 2\nexpect frame 9\nframes 100\n", Runner::EXIT_FAILED_EXPECTATION,
       "line 4: expected frame 9, found frame 7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Ticker::reset();
    LaunchOptions o;
    o.headless = true;
    o.scriptPath = writeScript(c.script);
    o.screenshotPath = path("end.png");
    // Removes the picture the previous case left, so that finding one below proves this run wrote
    // it.
    fs::remove(path("end.png"));
    HeadlessRunner runner(o);
    // Set before start(), which already puts the script's expectations to the checker.
    runner.setScriptChecker(std::make_unique<FrameChecker>());
    ASSERT_TRUE(runner.start()) << runner.error();
    EXPECT_EQ(runner.run(), c.status);
    EXPECT_NE(runner.error().find(c.error), std::string::npos) << runner.error();
    // The run ends at the failed line: no frame after it, no closing screenshot.
    EXPECT_EQ(fs::exists(path("end.png")), c.status == 0);
    if (c.status) {
      // The frames before the failed line are 5 + 2 = 7; the 100 after it are not run.
      EXPECT_EQ(runner.framesRun(), 7);
    }
  }

  LaunchOptions unknown;
  unknown.headless = true;
  unknown.scriptPath = writeScript("expect colour red\n");
  HeadlessRunner refused(unknown);
  refused.setScriptChecker(std::make_unique<FrameChecker>());
  // The checker knows only "frame", so the verb "colour" is refused here with the same status as a
  // script that cannot be read.
  EXPECT_FALSE(refused.start());
  EXPECT_EQ(refused.startFailureStatus(), Runner::EXIT_BAD_SCRIPT);
  EXPECT_NE(refused.error().find("line 1: unknown expectation \"colour\""), std::string::npos) << refused.error();
}

}  // namespace
}  // namespace platform
