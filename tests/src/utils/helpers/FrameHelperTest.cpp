// Frame waits: labels and numbers checked from the next frame on, waits that must end,
// counted frames, chained waits, cancelling, and moving the watch to another clip.
#include <gtest/gtest.h>

#include "platform/display/Ticker.h"
#include "platform/time/Clock.h"
#include "support/TestClips.h"
#include "utils/helpers/FrameHelper.h"

using namespace pelloria;

namespace {

class FrameHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Clock::useManualTime(0);
    platform::Ticker::reset();
    // The clip plays from frame 1 unless a test moves it, one frame a tick, and wraps from 10 to
    // 1.
    clip = pelloria::test::labelledClip(10, {{"start", 1}, {"middle", 5}, {"end", 10}});
  }
  void TearDown() override { platform::Ticker::reset(); }
  // The clip on a frame, playing on from it or standing there.
  void start(int frame, bool playing) {
    if (playing) {
      clip->gotoAndPlay(frame);
    } else {
      clip->gotoAndStop(frame);
    }
  }
  // Runs frames until the callback has been called or the limit passed; the frame count.
  int framesUntil(const bool& called, int limit = 40) {
    // Counting starts at 1, so a result of 1 means the first frame after the wait was set.
    for (int i = 1; i <= limit; ++i) {
      platform::Ticker::tick();
      if (called) return i;
    }
    // The same -1 marks "never" in the rows. The default limit of 40 gives the ten-frame clip four
    // full rounds to reach its target.
    return -1;
  }
  std::shared_ptr<platform::Clip> clip;
};

TEST_F(FrameHelperTest, WaitsForALabelOrANumber) {
  struct Row {
    const char* what;
    FrameHelper::Frame target;
    int startFrame;
    bool playing;
    int frames;  // frame events until the callback; -1: never
  };
  // A clip playing from frame 1 stands on 1 + n after n ticks, so "middle" at 5 takes 4 and frame
  // 8 takes 7. From 9 it goes to 10 and then 1, which is 2. A label matches on its own frame only:
  // playing on from 5, the first check sees 6, and 5 returns after 10 ticks.
  const Row rows[] = {
      {"a label ahead", std::string("middle"), 1, true, 4},
      {"a number ahead", 8, 1, true, 7},
      {"the label shown at the call, still there", std::string("middle"), 5, false, 1},
      {"the label shown at the call, gone by the check: a whole round", std::string("middle"), 5, true, 10},
      {"a label the clip lacks", std::string("nowhere"), 1, true, -1},
      {"a frame the stopped clip never shows", 3, 5, false, -1},
      {"the first frame, reached by wrapping", 1, 9, true, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    start(r.startFrame, r.playing);
    FrameHelper helper(clip);
    bool called = false;
    helper.waitForFrame(r.target, [&] { called = true; });
    EXPECT_FALSE(called);  // never at the call itself
    EXPECT_TRUE(helper.waiting());
    EXPECT_EQ(framesUntil(called), r.frames);
    // The helper goes on waiting in just those rows where the callback never came.
    EXPECT_EQ(helper.waiting(), r.frames < 0);
    if (r.frames > 0) {
      // A wait that has been met also drops its target, so nothing is left to match on the next
      // round.
      EXPECT_FALSE(helper.targetFrame);
    }
  }
}

// awaitFrame differs from waitForFrame where the target cannot be reached: the callback then comes
// on the next frame instead of never, so code that depends on it can carry on.
TEST_F(FrameHelperTest, AWaitThatMustEndEndsWhenTheFrameCannotCome) {
  struct Row {
    const char* what;
    bool noClip;
    FrameHelper::Frame target;
    int startFrame;
    bool playing;
    int frames;  // frame events until the callback
  };
  // A reachable target takes as long as in a plain wait. The rows with 1 cover a null clip, an
  // unknown label, frame 11 of 10, and a stopped clip, whether or not it stands on the target.
  const Row rows[] = {
      {"a label ahead: as any wait", false, std::string("middle"), 1, true, 4},
      {"a number ahead", false, 8, 1, true, 7},
      {"no clip at all", true, std::string("middle"), 1, true, 1},
      {"a label the clip lacks", false, std::string("nowhere"), 1, true, 1},
      {"a frame past the clip's last", false, 11, 1, true, 1},
      {"a clip standing still on another frame", false, 3, 5, false, 1},
      {"a clip standing still on the frame", false, 5, 5, false, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    start(r.startFrame, r.playing);
    FrameHelper helper(r.noClip ? nullptr : clip);
    int calls = 0;
    bool called = false;
    helper.awaitFrame(r.target, [&] {
      ++calls;
      called = true;
    });
    EXPECT_FALSE(called);  // never at the call itself
    EXPECT_EQ(framesUntil(called), r.frames);
    // Twelve more frames are over a full round of the clip, so a playing clip passes its target
    // again; the count must stay at 1.
    for (int i = 0; i < 12; ++i) platform::Ticker::tick();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(helper.waiting());
  }
  // A plain wait replacing it is plain again: a stopped clip keeps it waiting.
  clip->gotoAndStop(5);
  FrameHelper helper(clip);
  bool called = false;
  // This wait would end on the next frame, but it is replaced before any tick, so its rule for
  // unreachable frames must go with it.
  helper.awaitFrame("nowhere", [&] { called = true; });
  helper.waitForFrame(3, [&] { called = true; });
  EXPECT_EQ(framesUntil(called, 10), -1);
}

// The second wait is set from inside the first one's callback, so finishing the first must not
// wipe it. Frame 5 comes at tick 4 and frame 10 at tick 9, within the 12 ticks.
TEST_F(FrameHelperTest, ACallbackMayStartTheNextWait) {
  FrameHelper helper(clip);
  std::vector<int> reached;
  helper.waitForFrame("middle", [&] {
    reached.push_back(clip->currentFrame());
    helper.waitForFrame("end", [&] { reached.push_back(clip->currentFrame()); });
  });
  for (int i = 0; i < 12; ++i) platform::Ticker::tick();
  EXPECT_EQ(reached, (std::vector<int>{5, 10}));
  EXPECT_FALSE(helper.waiting());
}

TEST_F(FrameHelperTest, CountedFrames) {
  struct Row {
    int count;
    int frames;  // 0: at once
  };
  // A count of 0 calls back inside delayCall itself and leaves nothing waiting. A negative count
  // is not treated as 0: -2 calls back on the next frame, as 1 does.
  const Row rows[] = {{0, 0}, {1, 1}, {3, 3}, {-2, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.count);
    FrameHelper helper(clip);
    int calls = 0;
    bool called = false;
    helper.delayCall(r.count, [&] {
      ++calls;
      called = true;
    });
    if (r.frames == 0) {
      EXPECT_EQ(calls, 1);
      EXPECT_FALSE(helper.waiting());
    } else {
      EXPECT_EQ(framesUntil(called), r.frames);
    }
    for (int i = 0; i < 5; ++i) platform::Ticker::tick();
    EXPECT_EQ(calls, 1);
  }
}

// A helper holds one wait at a time, shared by frame waits and counted delays, so starting either
// kind drops the other without calling its callback.
TEST_F(FrameHelperTest, ANewWaitReplacesTheOldAndDestroyCancels) {
  FrameHelper helper(clip);
  int first = 0, second = 0;
  helper.waitForFrame("middle", [&] { ++first; });
  helper.delayCall(2, [&] { ++second; });
  for (int i = 0; i < 12; ++i) platform::Ticker::tick();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  helper.waitForFrame("end", [&] { ++first; });
  helper.destroy();
  for (int i = 0; i < 12; ++i) platform::Ticker::tick();
  EXPECT_EQ(first, 0);
  // A helper dropped while it waits is never called.
  auto dropped = std::make_unique<FrameHelper>(clip);
  dropped->waitForFrame("end", [&] { ++first; });
  // The destructor alone has to cancel the wait, since destroy() is not called here; a listener
  // left behind would run on a deleted helper.
  dropped.reset();
  for (int i = 0; i < 12; ++i) platform::Ticker::tick();
  EXPECT_EQ(first, 0);
}

TEST_F(FrameHelperTest, FrameNumbersAndAnotherClip) {
  // The static lookup needs no helper and gives -1 for a label the clip lacks.
  EXPECT_EQ(FrameHelper::getClipFrameNumber(*clip, "middle"), 5);
  EXPECT_EQ(FrameHelper::getClipFrameNumber(*clip, "missing"), -1);
  FrameHelper helper(clip);
  EXPECT_EQ(helper.getFrameNumber("end"), 10);
  auto other = pelloria::test::labelledClip(4, {{"done", 3}});
  other->stop();
  bool called = false;
  // "done" exists only on the other clip, so this wait can be met only if it survives the change
  // of clip and is checked against the new one.
  helper.waitForFrame("done", [&] { called = true; });
  helper.setViewComponent(other);
  for (int i = 0; i < 5; ++i) platform::Ticker::tick();
  EXPECT_FALSE(called);  // the new clip stands still on frame 1
  // Moving the clip does not call back by itself; the check is made in the next tick.
  other->gotoAndStop("done");
  platform::Ticker::tick();
  EXPECT_TRUE(called);
  // "end" belongs to the first clip, so -1 shows that lookups now go to the new one.
  EXPECT_EQ(helper.getFrameNumber("end"), -1);
}

}  // namespace
