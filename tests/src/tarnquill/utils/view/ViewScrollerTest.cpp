// The map's drag: taps against drags, the glide after a flick, and the bounds it keeps.
#include "tarnquill/utils/view/ViewScroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/display/Clip.h"
#include "platform/display/Shape.h"
#include "platform/events/Event.h"
#include "support/UiFixture.h"
#include "tarnquill/utils/view/ViewScrollerListener.h"

namespace tarnquill {
namespace {

// Calls are gathered in one text, so a single comparison checks their order and number, and an
// unexpected extra call shows up too.
struct Recorder : ViewScrollerListener {
  std::string calls;
  void scrollingStarted() override { calls += "started "; }
  void scrollingStopped() override { calls += "stopped "; }
  void mouseClick() override { calls += "click "; }
};

class ViewScrollerTest : public pelloria::test::UiTest {
 protected:
  // A map of the given width, the height of the stage, in the 800 x 1280 viewport.
  void makeMap(double width) {
    // Can be called again for a map of another width. The caller must take the old map off the
    // stage first, since the member that refers to it is overwritten here.
    map = std::make_shared<platform::Clip>();
    auto art = std::make_shared<platform::Shape>();
    art->graphics().beginFill(0x335577);
    art->graphics().drawRect(0, 0, width, 1280);
    map->addChild(art);
    stage->addChild(map);
    scroller = std::make_unique<ViewScroller>(map, &listener, platform::Rect{0, 0, width, 1280});
    scroller->setViewPort(platform::Rect{0, 0, 800, 1280});
    scroller->setVerticalEnabled(false);
  }
  void SetUp() override {
    UiTest::SetUp();
    makeMap(2000);
    // A map 2000 wide in a view of 800 can sit between -1200 and 0. Starting at -600 leaves 600 px
    // either way, so the drags of 200 px below do not touch a bound.
    map->setX(-600);
  }
  // Drags from x by dx per frame for n frames (the pointer held down at the end).
  void drag(double x, double dx, int n) {
    stage->pointerDown(x, 600);
    // The press gets a frame of its own before the first move. Each move is then worked out from
    // the start point, so a drag of n frames covers exactly n * dx.
    ticks(1);
    for (int i = 1; i <= n; ++i) {
      stage->pointerMove(x + dx * i, 600);
      ticks(1);
    }
  }
  // Frames until the glide ends (at most `limit`).
  int glideFrames(int limit = 600) {
    int n = 0;
    // The limit keeps a glide that fails to end from hanging the test.
    while (scroller->isGliding() && n < limit) {
      ticks(1);
      ++n;
    }
    return n;
  }

  std::shared_ptr<platform::Clip> map;
  Recorder listener;
  std::unique_ptr<ViewScroller> scroller;
};

TEST_F(ViewScrollerTest, ATapIsAClickAndNeverADrag) {
  stage->pointerDown(400, 600);
  ticks(3);
  stage->pointerMove(401, 601);  // under 2 px on both axes
  ticks(3);
  stage->pointerUp(401, 601);
  ticks(3);
  EXPECT_EQ(listener.calls, "click ");
  EXPECT_EQ(map->x(), -599);  // the picture still followed the finger
}

// Ten frames of -20 take the map from -600 to -800 in both rows. What differs is the rest before
// the release: twelve still frames use up the speed, so nothing is left to glide on.
TEST_F(ViewScrollerTest, ASlowDragStopsOnReleaseAFlickGlides) {
  struct Row {
    const char* what;
    double dx;       // per frame, for 10 frames
    int holdFrames;  // frames resting before the release
    bool glides;
  };
  const Row rows[] = {
      {"a flick glides on", -20, 0, true},
      {"a drag held still stops at the release", -20, 12, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    listener.calls.clear();
    map->setX(-600);
    drag(500, row.dx, 10);
    EXPECT_EQ(map->x(), -800);
    EXPECT_EQ(listener.calls, "started ");
    ticks(row.holdFrames);
    stage->pointerUp(300, 600);
    EXPECT_EQ(scroller->isGliding(), row.glides);
    if (row.glides) {
      // Each frame keeps 95 % of the speed, in stage pixels per second.
      const double before = scroller->inertionSpeed();
      ticks(1);
      EXPECT_NEAR(scroller->inertionSpeed(), before * 0.95, 1e-9);
      EXPECT_LT(scroller->inertionSpeed(), 0);
      EXPECT_LT(map->x(), -800);
      glideFrames();
      EXPECT_FALSE(scroller->isGliding());
      EXPECT_EQ(scroller->inertionSpeed(), 0);
      const double rest = map->x();
      ticks(5);
      EXPECT_EQ(map->x(), rest);
    }
    // The stop is reported once in both cases, whether it comes at the release or at the end of
    // the glide.
    EXPECT_EQ(listener.calls, "started stopped ");
  }
}

TEST_F(ViewScrollerTest, AGlideEndsBelowFourPixelsASecond) {
  drag(500, -20, 10);
  stage->pointerUp(300, 600);
  double last = scroller->inertionSpeed();
  while (scroller->isGliding()) {
    // Read before the frame, so after the loop it holds the last speed that was still gliding.
    // That speed is at least 4, and 95 % of it falls below 4, which puts it between 4 and about
    // 4.21.
    last = scroller->inertionSpeed();
    ticks(1);
  }
  EXPECT_GE(std::fabs(last), 4);
  EXPECT_LT(std::fabs(last * 0.95), 4.0 + 1e-9);
}

TEST_F(ViewScrollerTest, ATapDuringTheGlideStopsIt) {
  drag(500, -20, 10);
  stage->pointerUp(300, 600);
  ticks(3);
  ASSERT_TRUE(scroller->isGliding());
  stage->pointerDown(300, 600);
  // One frame under the finger is fewer than the five that turn a touch into a drag, so this
  // counts as a tap.
  ticks(1);
  stage->pointerUp(300, 600);
  EXPECT_FALSE(scroller->isGliding());
  const double x = map->x();
  ticks(5);
  EXPECT_EQ(map->x(), x);
  EXPECT_EQ(listener.calls, "started stopped ");  // no click for the tap that stopped it
}

TEST_F(ViewScrollerTest, AFingerRestingOnTheGlideForFiveFramesTakesOverTheDrag) {
  drag(500, -20, 10);
  stage->pointerUp(300, 600);
  ticks(2);
  stage->pointerDown(300, 600);
  // Checked on both sides of the limit: after four frames the glide still runs, and the fifth ends
  // it.
  ticks(4);
  EXPECT_TRUE(scroller->isGliding());
  ticks(1);
  EXPECT_FALSE(scroller->isGliding());
  // Read after the takeover, because the glide moved the map on while the finger rested. The 50 px
  // from 300 to 250 must count from here.
  const double held = map->x();
  stage->pointerMove(250, 600);
  ticks(1);
  EXPECT_EQ(map->x(), held - 50);  // the drag goes on from where the picture is
}

// The allowed range lies between 0 and view width minus map width, whichever way round these fall.
// For 2000 it is -1200 to 0, for 400 it is 0 to 400. Every drag covers 400 px and would overshoot:
// -100 + 400 = 300 is held at 0, and 300 + 400 = 700 at 400.
TEST_F(ViewScrollerTest, TheMapStaysInBounds) {
  struct Row {
    const char* what;
    double width;
    double startX;
    double dx;  // per frame, 10 frames
    double endX;
  };
  const Row rows[] = {
      {"a wide map shows no gap on the left", 2000, -100, 40, 0},
      {"a wide map shows no gap on the right", 2000, -1100, -40, -1200},
      {"a narrow map stays inside on the left", 400, 100, -40, 0},
      {"a narrow map stays inside on the right", 400, 300, 40, 400},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The first pass removes the map made in SetUp, the later ones that of the row before.
    stage->removeChild(map);
    makeMap(row.width);
    map->setX(row.startX);
    drag(400, row.dx, 10);
    EXPECT_EQ(map->x(), row.endX);
    EXPECT_EQ(scroller->inertionSpeed(), 0);  // a corrected position leaves no speed
    stage->pointerUp(400 + row.dx * 10, 600);
    EXPECT_FALSE(scroller->isGliding());
    ticks(3);
    EXPECT_EQ(map->x(), row.endX);
  }
}

TEST_F(ViewScrollerTest, AFrameWithoutTimePassingChangesNoSpeed) {
  drag(500, -20, 5);
  const double speed = scroller->inertionSpeed();
  stage->pointerMove(380, 600);
  // The pointer has moved but no time has passed, so distance divided by time would be infinite.
  // The speed from the frame before has to stand.
  platform::EventDispatcher::broadcast(platform::Event::ENTER_FRAME);  // no clock step
  EXPECT_TRUE(std::isfinite(scroller->inertionSpeed()));
  EXPECT_EQ(scroller->inertionSpeed(), speed);
  stage->pointerUp(380, 600);
  ASSERT_TRUE(scroller->isGliding());
  const double x = map->x();
  // The same holds for the glide: with no time passed it moves the map by nothing.
  platform::EventDispatcher::broadcast(platform::Event::ENTER_FRAME);
  EXPECT_EQ(map->x(), x);
  EXPECT_TRUE(std::isfinite(scroller->inertionSpeed()));
}

TEST_F(ViewScrollerTest, LeavingTheStageOrTheDisplayEndsTheGesture) {
  drag(500, -20, 5);
  stage->pointerLeave();
  EXPECT_EQ(listener.calls, "started stopped ");
  // Cleared so that the second gesture has to report its own start and stop.
  listener.calls.clear();
  drag(500, -20, 5);
  // Taken off with the pointer still down. The scroller must let go of the press by itself, since
  // no release reaches it.
  stage->removeChild(map);
  EXPECT_EQ(listener.calls, "started stopped ");
  EXPECT_FALSE(scroller->isMousePressed());
}

TEST_F(ViewScrollerTest, WithoutAListenerAGestureNeverBecomesADrag) {
  scroller->setListener(nullptr);
  drag(500, -20, 5);
  stage->pointerUp(400, 600);
  EXPECT_FALSE(scroller->isGliding());
  // The map still follows the pointer, 5 * -20 = -100 from -600; what is missing without a
  // listener is the drag state, and with it the glide.
  EXPECT_EQ(map->x(), -700);
}

// A point is centred at 400 - pointX, then held to the range -1200 to 0. So 1000 gives -600, 100
// would give 300 and is held at 0, and 1950 would give -1550 and is held at -1200.
TEST_F(ViewScrollerTest, CentringOnAPointKeepsTheBounds) {
  struct Row {
    double pointX;
    double x;
  };
  const Row rows[] = {{1000, -600}, {100, 0}, {1950, -1200}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pointX);
    EXPECT_EQ(scroller->getCenterPoint({row.pointX, 640}).x, row.x);
    scroller->centerToPoint({row.pointX, 640});
    EXPECT_EQ(map->x(), row.x);
    EXPECT_EQ(map->y(), 0);  // no vertical scrolling
    // This reports the point really in the middle, which differs from the one asked for when a
    // bound steps in: for 100 it is 400.
    EXPECT_EQ(scroller->getViewCenterPoint().x, 400 - row.x);
  }
  map->setY(30);
  // Starts from -1200, where the last row left the map, and takes one second. Thirty frames are on
  // the way and 61 are past the end. The y of 30 set above returns to 0, as vertical scrolling is
  // off.
  scroller->moveToCenterPoint({1000, 640}, 1);
  ticks(30);
  EXPECT_GT(map->x(), -1200);
  EXPECT_LT(map->x(), -600);
  ticks(31);
  EXPECT_EQ(map->x(), -600);
  EXPECT_EQ(map->y(), 0);
}

}  // namespace
}  // namespace tarnquill
