// Graphics helper: positions between containers, keeping and aligning clips, wrapping and unwrapping.
#include "tarnquill/utils/GraphicsHelper.h"

#include <gtest/gtest.h>

#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"

namespace tarnquill {
namespace {

using platform::Clip;
using platform::Container;
using platform::Point;
using platform::Rect;
using platform::Shape;

// A container drawing one rectangle of its own space.
std::shared_ptr<Container> box(double x, double y, double w, double h) {
  // The rectangle is drawn off the container's origin when x or y is not 0. The bounds' own left
  // and top then differ from the container's position, which the align and limit tests rely on.
  auto c = std::make_shared<Container>();
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRect(x, y, w, h);
  c->addChild(s);
  return c;
}

// The numbers: the object at (10, 20) under scale 2 and offset (100, 50) lies at stage (120, 90).
// From the target's origin (30, -40) that is (90, 130), and undoing the 90 degree turn gives (130,
// -90) as the new position. Only the origin is compared, so nothing here fixes the object's scale
// or rotation after the move.
TEST(GraphicsHelper, ConvertCoordsKeepsTheStagePointAndAddsOnTop) {
  auto root = std::make_shared<Container>();
  auto from = root->addChild(std::make_shared<Container>());
  from->setX(100);
  from->setY(50);
  from->setScaleX(2);
  from->setScaleY(2);
  auto to = root->addChild(std::make_shared<Container>());
  to->setX(30);
  to->setY(-40);
  to->setRotation(90);
  // A child already in the target makes index 1 meaningful: in an empty container, adding at the
  // bottom and adding on top would look the same.
  to->addChild(std::make_shared<Container>());
  auto object = from->addChild(box(0, 0, 10, 10));
  object->setX(10);
  object->setY(20);
  Point before = object->localToGlobal({0, 0});

  GraphicsHelper::convertCoordsFromParent(object, to, true);
  EXPECT_EQ(object->parent(), to.get());
  EXPECT_EQ(to->getChildIndex(object.get()), 1);
  Point after = object->localToGlobal({0, 0});
  EXPECT_NEAR(after.x, before.x, 1e-9);
  EXPECT_NEAR(after.y, before.y, 1e-9);

  // Without add only the position changes; without a parent nothing happens.
  auto loose = box(0, 0, 1, 1);
  loose->setX(5);
  GraphicsHelper::convertCoordsFromParent(loose, to, true);
  EXPECT_EQ(loose->parent(), nullptr);
  EXPECT_EQ(loose->x(), 5);
  // Here the source container is passed in, so the object needs no parent. Its position (5, 0) is
  // read as a point of that container: stage (110, 50), which becomes (90, -80) in the target.
  GraphicsHelper::convertCoords(loose, from.get(), to, false);
  EXPECT_EQ(loose->parent(), nullptr);
  Point expected = to->globalToLocal(from->localToGlobal({5, 0}));
  EXPECT_NEAR(loose->x(), expected.x, 1e-9);
  EXPECT_NEAR(loose->y(), expected.y, 1e-9);

  // The target container comes first and the source second, the reverse of convertCoords. The
  // point (1, 2) of the source is stage (102, 54), the value fed to the check below.
  Point p = GraphicsHelper::convertPoint(to.get(), from.get(), {1, 2});
  Point q = to->globalToLocal({102, 54});
  EXPECT_NEAR(p.x, q.x, 1e-9);
  EXPECT_NEAR(p.y, q.y, 1e-9);
}

TEST(GraphicsHelper, AlignUsesBothClipsOwnBoundsOnly) {
  auto clip1 = box(5, 7, 10, 10);
  auto clip2 = box(-10, 3, 50, 50);
  clip2->setX(1000);  // clip 2's position and scale are not taken into account
  clip2->setScaleX(3);
  // Top left corners are matched: x is -10 - 5 = -15 and y is 3 - 7 = -4. Counting clip 2's
  // position or its scale of 3 would give other numbers.
  GraphicsHelper::alignClipInsideAnother(clip1.get(), clip2.get());
  EXPECT_EQ(clip1->x(), -15);
  EXPECT_EQ(clip1->y(), -4);
}

// The edge that counts is position plus the bounds' own left. With own left 5, width 20 and x 80
// the clip spans 85 to 105, so it moves back by 5 to 75. A clip of width 150 cannot fit in 100,
// and then the left edge wins over the right one.
TEST(GraphicsHelper, LimitPushesTheClipInsideTheRectangle) {
  struct Case {
    double ownLeft, width, x, expectedX;
  } cases[] = {
      {0, 20, -5, 0},                     // pushed right
      {0, 20, 90, 80},                    // pushed left
      {0, 20, 50, 50},                    // inside: stays
      {5, 20, -10, -5},                   // the bounds' own left counts
      {5, 20, 80, 75},  {0, 150, 10, 0},  // larger than the rectangle: left edge
      {0, 150, -30, 0},
  };
  const Rect rect{0, 0, 100, 100};
  for (const auto& c : cases) {
    // Both axes get the same numbers, so one expected column checks x and y alike.
    auto clip = box(c.ownLeft, c.ownLeft, c.width, c.width);
    clip->setX(c.x);
    clip->setY(c.x);
    GraphicsHelper::limitClipInsideRect(clip.get(), rect);
    EXPECT_EQ(clip->x(), c.expectedX) << c.ownLeft << " " << c.width << " " << c.x;
    EXPECT_EQ(clip->y(), c.expectedX) << c.ownLeft << " " << c.width << " " << c.x;
  }
}

// The clip sits between two neighbours, so index 1 shows that its place in the order is kept, not
// merely its parent. The named container lies two levels below the wrapper, so the search by name
// has to go deeper than direct children.
struct Wrapping : ::testing::Test {
  void SetUp() override {
    parent = std::make_shared<Container>();
    parent->addChild(box(0, 0, 1, 1))->setName("a");
    clip = parent->addChild(box(0, 0, 10, 10));
    clip->setName("foo");
    clip->setX(12);
    clip->setY(34);
    parent->addChild(box(0, 0, 1, 1))->setName("b");
    wrapper = std::make_shared<Clip>();
    auto inner = wrapper->addChild(std::make_shared<Container>());
    inner->setName("inner");
    container = inner->addChild(std::make_shared<Container>());
    container->setName("btnContainer");
    container->addChild(box(0, 0, 3, 3));  // a placeholder of the art
  }
  std::shared_ptr<Container> parent, clip, container;
  std::shared_ptr<Clip> wrapper;
};

TEST_F(Wrapping, TheWrapperTakesTheClipsPlaceNameAndPosition) {
  GraphicsHelper::convertClipIntoAnimation(clip, wrapper, "btnContainer");
  ASSERT_EQ(parent->numChildren(), 3);
  EXPECT_EQ(parent->getChildAt(1), wrapper);
  EXPECT_EQ(parent->getChildByName("foo"), wrapper);
  EXPECT_EQ(wrapper->name(), "foo");
  EXPECT_EQ(wrapper->x(), 12);
  EXPECT_EQ(wrapper->y(), 34);
  // The wrapper now carries the offset (12, 34). Had the clip kept its own as well, it would be
  // drawn at twice the distance.
  EXPECT_EQ(clip->x(), 0);
  EXPECT_EQ(clip->y(), 0);
  ASSERT_EQ(container->numChildren(), 1);  // emptied first
  EXPECT_EQ(container->getChildAt(0), clip);
  // The link leads back from the wrapper to the clip it holds, and a failed wrap must leave it
  // null.
  EXPECT_EQ(wrapper->linkToClip(), clip);
  // The wrapper and its container take no pointer input themselves; the clip still does.
  EXPECT_FALSE(wrapper->mouseEnabled());
  EXPECT_FALSE(container->mouseEnabled());
  EXPECT_TRUE(clip->mouseEnabled());

  wrapper->setX(20);  // the animation moved it
  // Unwrapping reads the wrapper's present position, not the one saved at wrapping time, so the
  // clip comes back at x 20 and the picture does not jump.
  GraphicsHelper::convertClipFromAnimation(clip);
  ASSERT_EQ(parent->numChildren(), 3);
  EXPECT_EQ(parent->getChildAt(1), clip);
  EXPECT_EQ(wrapper->parent(), nullptr);
  EXPECT_EQ(clip->x(), 20);
  EXPECT_EQ(clip->y(), 34);
}

TEST_F(Wrapping, AMissingContainerChangesNothing) {
  // The container has to be found before anything is touched. The checks cover both sides: the
  // clip keeps its parent and position, and the wrapper stays without name, link or parent, with
  // its placeholder still inside.
  GraphicsHelper::convertClipIntoAnimation(clip, wrapper, "popupScreenContainer");
  EXPECT_EQ(parent->getChildAt(1), clip);
  EXPECT_EQ(clip->x(), 12);
  EXPECT_EQ(wrapper->name(), "");
  EXPECT_EQ(wrapper->parent(), nullptr);
  EXPECT_EQ(container->numChildren(), 1);
  EXPECT_EQ(wrapper->linkToClip(), nullptr);
}

TEST_F(Wrapping, AClipWithoutParentIsStillWrappedAndUnwrappingAnUnplacedWrapperDoesNothing) {
  // With no parent there is no slot for the wrapper to take, yet the position still moves from the
  // clip to the wrapper.
  parent->removeChild(clip.get());
  GraphicsHelper::convertClipIntoAnimation(clip, wrapper, "btnContainer");
  EXPECT_EQ(clip->parent(), container.get());
  EXPECT_EQ(wrapper->parent(), nullptr);
  EXPECT_EQ(wrapper->x(), 12);
  // The wrapper has no parent to hand the clip back to, so the clip stays inside at 0 and the
  // wrapper keeps the offset.
  GraphicsHelper::convertClipFromAnimation(clip);
  EXPECT_EQ(clip->parent(), container.get());
  EXPECT_EQ(clip->x(), 0);
}

TEST_F(Wrapping, APlainContainerWrapsWithoutALink) {
  auto plain = std::make_shared<Container>();
  // The holder is a direct child here, so its parent is the wrapper itself. With the fixture's
  // extra level in between, that same step would reach "inner" instead.
  auto holder = plain->addChild(std::make_shared<Container>());
  holder->setName("btnContainer");
  GraphicsHelper::convertClipIntoAnimation(clip, plain, "btnContainer");
  EXPECT_EQ(parent->getChildByName("foo"), plain);
  EXPECT_EQ(holder->getChildAt(0), clip);
  // Unwrapping without a link takes the parent of the clip's container.
  GraphicsHelper::convertClipFromAnimation(clip);
  EXPECT_EQ(parent->getChildAt(1), clip);
  EXPECT_EQ(plain->parent(), nullptr);
}

}  // namespace
}  // namespace tarnquill
