// Appear animations: the wrap, the delay in frames, the dependent part and the reset on hide.
#include "screens/ui/AnimatedViewManager.h"

#include <gtest/gtest.h>

#include "platform/display/Clip.h"
#include "screens/ui/AnimatedCustomButton.h"
#include "support/UiFixture.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria {
namespace {

using platform::Clip;

// Tests a manager that puts an appear animation where a clip stood on the stage and moves the clip
// inside it. SetUp builds the usual case: a clip at index 1, a manager around it with the default
// animation, and a second clip as its dependent part. The shown listener counts into shownEvents,
// and framesToShown steps the frames until that count is above zero. The count is never cleared by
// the helper, so a test that shows the view more than once must zero it before each new wait.
class AnimatedViewTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    part = make("testButton");
    part->setName("part");
    part->setX(30);
    // Takes index 0, so finding the animation at index 1 later proves it got the clip's own slot
    // and not just the first one.
    stage->addChild(std::make_shared<Clip>());
    stage->addChild(part);
    dependent = std::make_shared<Clip>();
    view = std::make_shared<AnimatedViewManager>(part);
    view->setDependentObject(dependent);
    view->addEventListener(AbstractViewManager::EVENT_SHOWN, tarnquill::ListenerId{this, "shown"},
                           [this](const tarnquill::EventArgs& a) {
                             EXPECT_EQ(a.dispatcher(), view.get());
                             ++shownEvents;
                           });
  }
  // Frames until EVENT_SHOWN (at most 100).
  int framesToShown() {
    // The count is read after each tick, so the result includes the frame on which the event came.
    // A count left over from an earlier show would return 1 at once.
    for (int n = 1; n <= 100; ++n) {
      ticks(1);
      if (shownEvents > 0) return n;
    }
    return -1;
  }
  std::shared_ptr<Clip> part;
  std::shared_ptr<Clip> dependent;
  std::shared_ptr<AnimatedViewManager> view;
  int shownEvents = 0;
};

TEST_F(AnimatedViewTest, TheAnimationTakesTheClipsPlace) {
  const auto& anim = view->animationClip();
  EXPECT_EQ(anim->parent(), stage.get());
  EXPECT_EQ(stage->getChildIndex(anim.get()), 1);
  // The animation takes over the clip's name and position, so a lookup by name among the stage's
  // children now finds the wrapper.
  EXPECT_EQ(anim->name(), "part");
  EXPECT_EQ(anim->x(), 30);
  EXPECT_EQ(part->parent(), anim->getChildByName("btnContainer").get());
  EXPECT_EQ(anim->currentFrame(), 1);
  EXPECT_EQ(view->showingFrames(), 12);
}

TEST_F(AnimatedViewTest, ItAppearsAfterItsDelayAndShowsItsDependentPartAtTheEnd) {
  struct Row {
    int delay;
    int frames;  // until EVENT_SHOWN: the delay, then 12 of animation
  };
  // Each row adds the 12 animation frames to the delay: a delay of 3 must report on frame 15, and
  // no delay on frame 12.
  for (const Row row : {Row{0, 12}, Row{1, 13}, Row{3, 15}, Row{10, 22}}) {
    SCOPED_TRACE(row.delay);
    view->hide();
    shownEvents = 0;
    // Hidden on purpose: the check after show() then proves that show() itself makes the clip
    // visible, before the delay has run out.
    part->setVisible(false);
    view->setShowFramesDelay(row.delay);
    view->show();
    EXPECT_TRUE(part->visible());
    EXPECT_FALSE(dependent->visible());
    EXPECT_FALSE(view->isShown());
    EXPECT_EQ(framesToShown(), row.frames);
    EXPECT_TRUE(view->isShown());
    EXPECT_TRUE(dependent->visible());
    EXPECT_EQ(view->animationClip()->currentLabel(), "appear_end");
  }
}

TEST_F(AnimatedViewTest, AHideGoesBackAtOnceAndCancelsAPendingStart) {
  view->showWithDelay(5);
  // Two of the five delay frames pass, so the hide falls in the wait. If the start survived it,
  // the event would come well within the 100 frames stepped below.
  ticks(2);
  view->hide();
  EXPECT_EQ(framesToShown(), -1);
  EXPECT_EQ(view->animationClip()->currentFrame(), 1);

  view->showWithDelay(0);
  // Six frames are half of the 12, so this hide interrupts a running animation, where the one
  // above came before the start.
  ticks(6);
  view->hide();
  EXPECT_EQ(view->animationClip()->currentFrame(), 1);
  EXPECT_FALSE(view->animationClip()->isPlaying());
  EXPECT_FALSE(dependent->visible());
  EXPECT_TRUE(part->visible());  // the wrapped clip's own visibility stays
  EXPECT_EQ(framesToShown(), -1);
}

TEST_F(AnimatedViewTest, VisibilitySetsTheClipAndItsAnimation) {
  view->setVisible(false);
  EXPECT_FALSE(part->visible());
  EXPECT_FALSE(view->animationClip()->visible());
  view->setVisible(true);
  EXPECT_TRUE(view->animationClip()->visible());
}

TEST_F(AnimatedViewTest, AnotherAnimationAndContainerCanBeGiven) {
  auto clip = make("testButton");
  AnimatedViewManager other(clip, make("slowAppear"), "holder");
  EXPECT_EQ(other.showingFrames(), 25);
  EXPECT_EQ(clip->parent(), other.animationClip()->getChildByName("holder").get());
  // An animation without that container leaves the clip where it is.
  auto loose = make("testButton");
  // Put on the stage first, so that an unchanged parent can be told from having none.
  stage->addChild(loose);
  AnimatedViewManager unwrapped(loose, make("slowAppear"), "nothing");
  EXPECT_EQ(loose->parent(), stage.get());
}

TEST_F(AnimatedViewTest, AnAnimatedButtonIsActiveOnlyOnceItHasAppeared) {
  auto skin = make("testButton");
  stage->addChild(skin);
  auto button = std::make_shared<tarnquill::CustomButton>(skin);
  AnimatedCustomButton animated(button);
  animated.show();
  EXPECT_FALSE(button->active());
  // With no delay the default animation ends on frame 12, which is the first moment the button may
  // be active.
  ticks(12);
  EXPECT_TRUE(animated.isShown());
  EXPECT_TRUE(button->active());
  animated.hide();
  EXPECT_FALSE(button->active());
}

}  // namespace
}  // namespace pelloria
