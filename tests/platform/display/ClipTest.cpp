// Timelines: goto by label and number, clamping, wrap, frame actions, persistent children.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/Tweener.h"
#include "platform/display/Clip.h"
#include "platform/display/Graphic.h"
#include "platform/display/Stage.h"
#include "platform/timeline/ClassRegistry.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/platform/timeline/FixtureLibrary.h"

namespace platform {
namespace {

// The "panels" fixture library: panel has 10 frames, labels start 1, mid 5, end 10, a stop
// on frames 3 and 10, pointer input off on frame 7, an icon child over frames 4 to 6.
class ClipTest : public testing::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    registry_ = std::make_unique<ClassRegistry>();
    ASSERT_GT(registry_->registerLibrary("panels", testing::FixtureLibrary("panels").files()), 0);
  }
  void TearDown() override {
    registry_.reset();
    PlatformTest::TearDown();
  }
  std::shared_ptr<Clip> make(const char* name) { return registry_->createAs<Clip>(name); }

  std::unique_ptr<ClassRegistry> registry_;
};

TEST_F(ClipTest, ANewClipStandsOnFrameOneAndPlays) {
  auto loop = make("loop");
  EXPECT_EQ(loop->totalFrames(), 3);
  EXPECT_EQ(loop->currentFrame(), 1);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_EQ(loop->currentLabel(), "a");
  EXPECT_EQ(loop->currentLabels(), (std::vector<FrameLabel>{{"a", 1}, {"c", 3}}));
  // A nested clip's frame-1 actions ran when it was made.
  auto panel = make("panel");
  auto spin = panel->getChildByNameAs<Clip>("spin");
  ASSERT_TRUE(spin);
  EXPECT_EQ(spin->className(), "spinner");
  EXPECT_FALSE(spin->isPlaying());
  // A clip made by code has one frame and no labels.
  Clip plain;
  EXPECT_EQ(plain.totalFrames(), 1);
  EXPECT_EQ(plain.currentLabel(), std::nullopt);
  EXPECT_EQ(plain.frameOfLabel("x"), -1);
}

TEST_F(ClipTest, GotoByLabelAndNumber) {
  struct Case {
    const char* what;
    std::function<void(Clip&)> op;
    int frame;
    bool playing;
    std::optional<std::string> label;
  };
  const std::vector<Case> cases = {
      {"stop at a number", [](Clip& c) { c.gotoAndStop(5); }, 5, false, "mid"},
      {"stop at a label", [](Clip& c) { c.gotoAndStop("end"); }, 10, false, "end"},
      {"play from a label", [](Clip& c) { c.gotoAndPlay("mid"); }, 5, true, "mid"},
      {"a frame without its own label has none", [](Clip& c) { c.gotoAndStop(6); }, 6, false, std::nullopt},
      {"a missing label changes nothing (still playing)", [](Clip& c) { c.gotoAndStop("nowhere"); }, 1, true, "start"},
      {"nor does it start a stopped clip",
       [](Clip& c) {
         c.gotoAndStop(2);
         c.gotoAndPlay("nowhere");
       },
       2, false, std::nullopt},
      {"below the first frame clamps", [](Clip& c) { c.gotoAndStop(-4); }, 1, false, "start"},
      {"beyond the last frame clamps", [](Clip& c) { c.gotoAndStop(99); }, 10, false, "end"},
      {"landing on a stop frame stops", [](Clip& c) { c.gotoAndPlay(3); }, 3, false, std::nullopt},
      {"next and previous frame stop",
       [](Clip& c) {
         c.nextFrame();
         c.nextFrame();
         c.prevFrame();
       },
       2, false, std::nullopt},
  };
  for (const auto& c : cases) {
    auto panel = make("panel");
    c.op(*panel);
    EXPECT_EQ(panel->currentFrame(), c.frame) << c.what;
    EXPECT_EQ(panel->isPlaying(), c.playing) << c.what;
    EXPECT_EQ(panel->currentLabel(), c.label) << c.what;
  }
}

TEST_F(ClipTest, PlayingWrapsAndStopActionsStop) {
  auto loop = make("loop");
  std::vector<int> frames;
  for (int i = 0; i < 5; ++i) {
    Ticker::tick();
    frames.push_back(loop->currentFrame());
  }
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 1, 2, 3}));

  auto panel = make("panel");
  ticks(5);
  EXPECT_EQ(panel->currentFrame(), 3);  // stopped by the action of frame 3
  EXPECT_FALSE(panel->isPlaying());
  panel->play();
  ticks(3);
  EXPECT_EQ(panel->currentFrame(), 6);
  EXPECT_TRUE(panel->mouseEnabled());
  Ticker::tick();  // entering frame 7 runs its action
  EXPECT_FALSE(panel->mouseEnabled());
  EXPECT_FALSE(panel->mouseChildren());
  ticks(10);
  EXPECT_EQ(panel->currentFrame(), 10);
}

TEST_F(ClipTest, OnlyTheFrameLandedOnRunsItsActions) {
  auto panel = make("panel");
  panel->gotoAndPlay(8);  // frames 3 (stop) and 7 (pointer off) are skipped
  EXPECT_TRUE(panel->isPlaying());
  EXPECT_TRUE(panel->mouseEnabled());
  panel->gotoAndStop(7);
  EXPECT_FALSE(panel->mouseEnabled());
  // Going to the frame it stands on does not run them again.
  panel->setMouseEnabled(true);
  panel->gotoAndPlay(7);
  EXPECT_TRUE(panel->mouseEnabled());
}

TEST_F(ClipTest, ClipsOffTheStageAdvanceAndUnheldOnesAreDropped) {
  auto panel = make("panel");
  panel->gotoAndPlay(4);
  Ticker::tick();
  EXPECT_EQ(panel->currentFrame(), 5);
  EXPECT_EQ(panel->stage(), nullptr);

  std::weak_ptr<Clip> watch;
  {
    auto loop = make("loop");
    watch = loop;
  }
  EXPECT_TRUE(watch.expired());  // the play list does not keep it
  ticks(2);
  EXPECT_EQ(Clip::playingClipCount(), 1u);  // only the panel
}

TEST_F(ClipTest, ChildrenKeepTheirIdentityOverTheFramesTheySpan) {
  auto stage = std::make_shared<Stage>();
  auto panel = make("panel");
  stage->addChild(panel);
  panel->stop();
  const auto bg = panel->getChildByName("bg");
  const auto title = panel->getChildByName("title");
  ASSERT_TRUE(bg && title);
  EXPECT_EQ(panel->getChildByName("icon"), nullptr);

  int added = 0, removed = 0;
  std::shared_ptr<DisplayObject> firstIcon;
  for (int frame : {4, 5, 6}) {
    panel->gotoAndStop(frame);
    auto icon = panel->getChildByName("icon");
    ASSERT_TRUE(icon) << frame;
    if (!firstIcon) {
      firstIcon = icon;
      icon->addEventListener(Event::ADDED_TO_STAGE, ListenerId{nullptr, "a"}, [&](Event&) { ++added; });
      icon->addEventListener(Event::REMOVED_FROM_STAGE, ListenerId{nullptr, "r"}, [&](Event&) { ++removed; });
    }
    EXPECT_EQ(icon, firstIcon) << frame;
    // Between its two keys the icon moves and fades linearly.
    EXPECT_DOUBLE_EQ(icon->x(), (frame - 4) * 10.0) << frame;
    EXPECT_DOUBLE_EQ(icon->alpha(), (frame - 4) * 0.5) << frame;
  }
  // It sits at its own depth: above the title, below the later children.
  EXPECT_EQ(panel->getChildIndex(firstIcon.get()), panel->getChildIndex(title.get()) + 1);
  panel->gotoAndStop(9);
  EXPECT_EQ(panel->getChildByName("icon"), nullptr);
  EXPECT_EQ(firstIcon->parent(), nullptr);
  EXPECT_EQ(removed, 1);
  panel->gotoAndStop(5);  // coming back into its frames makes a new one
  auto again = panel->getChildByName("icon");
  ASSERT_TRUE(again);
  EXPECT_NE(again, firstIcon);
  EXPECT_EQ(added, 0);  // the listener was on the first one, which stayed away
  EXPECT_EQ(panel->getChildByName("bg"), bg);
  EXPECT_EQ(panel->getChildByName("title"), title);
  // Wrapping keeps the children that span the whole timeline.
  panel->gotoAndPlay(10);
  panel->play();
  Ticker::tick();
  EXPECT_EQ(panel->currentFrame(), 1);
  EXPECT_EQ(panel->getChildByName("bg"), bg);
}

TEST_F(ClipTest, KeysPlaceChildrenUnlessCodeMovedThem) {
  auto panel = make("panel");
  panel->stop();
  auto slide = panel->getChildByName("slide");
  auto tinted = panel->getChildByName("tinted");
  panel->gotoAndStop(4);
  EXPECT_DOUBLE_EQ(slide->x(), 30);
  EXPECT_DOUBLE_EQ(tinted->alpha(), 0.5);
  EXPECT_DOUBLE_EQ(tinted->colorTransform().redOffset, 127.5);
  slide->setX(500);
  panel->gotoAndStop(8);
  EXPECT_DOUBLE_EQ(slide->x(), 500);  // the timeline leaves it to the code now
  // A child the code took out is not put back while the playhead stays in its frames.
  auto bg = panel->removeChild(panel->getChildByName("bg"));
  panel->gotoAndStop(2);
  EXPECT_EQ(panel->getChildByName("bg"), nullptr);
  EXPECT_EQ(bg->parent(), nullptr);
}

TEST_F(ClipTest, ClipsStartedDuringTheTickWaitForTheNext) {
  auto nest = make("nest");
  EXPECT_EQ(nest->getChildByName("inner"), nullptr);
  Ticker::tick();  // nest enters frame 2, which makes the inner loop
  auto inner = nest->getChildByNameAs<Clip>("inner");
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->currentFrame(), 1);
  Ticker::tick();
  EXPECT_EQ(inner->currentFrame(), 2);
  EXPECT_EQ(nest->getChildByName("inner"), inner);
}

TEST_F(ClipTest, TheFrameTickRunsClipsThenTheFrameEventThenCalls) {
  auto loop = make("loop");
  auto listener = std::make_shared<Clip>();
  std::vector<std::string> log;
  listener->addEventListener(Event::ENTER_FRAME, ListenerId{nullptr, "f"}, [&](Event& e) {
    EXPECT_EQ(e.target(), listener.get());
    log.push_back("enterFrame sees frame " + std::to_string(loop->currentFrame()));
  });
  Tweener::delayedCallFrames(1, ListenerId{nullptr, "call"}, [&] { log.push_back("call"); });
  Ticker::tick();
  EXPECT_EQ(log, (std::vector<std::string>{"enterFrame sees frame 2", "call"}));
  EXPECT_EQ(Clock::frame(), 1);
  EXPECT_EQ(Clock::millis(), 16);
}

TEST_F(ClipTest, LinkToClipIsAWeakSlot) {
  auto wrapper = make("loop");
  auto wrapped = std::make_shared<Clip>();
  wrapper->setLinkToClip(wrapped);
  EXPECT_EQ(wrapper->linkToClip(), wrapped);
  wrapped.reset();
  EXPECT_EQ(wrapper->linkToClip(), nullptr);
}

}  // namespace
}  // namespace platform
