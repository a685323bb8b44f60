// The display tree: ownership, stage events, coordinates, bounds, hit tests, colour, changes.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "tests/platform/PlatformFixture.h"

namespace platform {
namespace {

using testing::PlatformTest;

// Builds small trees of containers, shapes, bitmaps and text fields and checks what they report
// about ownership, stage events, coordinates, bounds, hits, colour and change counters. Two
// helpers make a filled rectangle and a named container; two more compare points and rectangles
// within 1e-9, because rotation leaves rounding residue in the sums. Each test builds its own
// nodes, so no tree is shared between tests. Within a test the steps build on one another: later
// expectations depend on the moves, masks or removals made before them, so reordering lines
// changes the expected numbers.
std::shared_ptr<Shape> rectShape(double x, double y, double w, double h) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRect(x, y, w, h);
  s->graphics().endFill();
  return s;
}

std::shared_ptr<Container> named(const std::string& name) {
  auto c = std::make_shared<Container>();
  c->setName(name);
  return c;
}

void expectNear(Point a, Point b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-9) << what;
  EXPECT_NEAR(a.y, b.y, 1e-9) << what;
}

void expectRect(const Rect& r, double x, double y, double w, double h) {
  EXPECT_NEAR(r.x, x, 1e-9);
  EXPECT_NEAR(r.y, y, 1e-9);
  EXPECT_NEAR(r.width, w, 1e-9);
  EXPECT_NEAR(r.height, h, 1e-9);
}

// The weak pointer watches the child without owning it, so the test can tell whether the tree or a
// returned pointer is what keeps it alive.
TEST_F(PlatformTest, RemovingHandsTheChildBackAndNeverDestroysIt) {
  auto parent = named("parent");
  auto other = named("other");
  auto child = named("child");
  std::weak_ptr<Container> watch = child;
  parent->addChild(child);
  // From here the parent holds the last owning reference. The pointer returned by removeChildAt
  // must therefore carry ownership, or the child would die as it leaves the list.
  child.reset();
  auto back = parent->removeChildAt(0);
  ASSERT_TRUE(back);
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(back->parent(), nullptr);
  EXPECT_EQ(parent->removeChild(back), nullptr);  // not a child any more

  // Adding to another parent takes it off the first.
  parent->addChild(back);
  // There is no removeChild first: addChild itself has to detach the child from its old parent,
  // otherwise it would stand in two lists with one parent pointer.
  other->addChild(back);
  EXPECT_EQ(parent->numChildren(), 0);
  EXPECT_EQ(back->parent(), other.get());

  // A parent that dies clears its children's back pointer.
  other.reset();
  // The test still owns the child through back, so it outlives the parent. Without the clearing,
  // parent() would return a dangling address.
  EXPECT_EQ(back->parent(), nullptr);

  // Cycles are refused.
  auto inner = named("inner");
  // With inner below parent, adding parent to inner would close a loop of owning pointers that
  // could never be freed. The refusal returns null and leaves a trace message.
  parent->addChild(inner);
  EXPECT_EQ(inner->addChild(parent), nullptr);
  EXPECT_EQ(parent->addChild(parent), nullptr);
  EXPECT_TRUE(Trace::capturedContains("inside itself"));
}

// The list order is the drawing depth, with index 0 at the bottom. Traced through the test it goes
// a, b, a2, then a2, a, b, and then a2, b, a.
TEST_F(PlatformTest, ChildListOperations) {
  auto c = named("c");
  auto a = c->addChild(named("a"));
  auto b = c->addChild(named("b"));
  auto a2 = c->addChildAt(named("a"), 99);  // clamped to the top
  EXPECT_EQ(c->getChildByName("a"), a);     // the first match
  EXPECT_EQ(c->getChildIndex(a2.get()), 2);
  // A negative index clamps to 0, just as 99 was clamped to the end when a2 was added.
  c->setChildIndex(a2.get(), -5);
  EXPECT_EQ(c->getChildAt(0), a2);
  c->addChild(a);  // an existing child moves to the top
  EXPECT_EQ(c->getChildAt(2), a);
  // The move of a did not lengthen the list, so with three children index 3 is one past the end
  // and gives null.
  EXPECT_EQ(c->getChildAt(3), nullptr);
  EXPECT_EQ(c->getChildIndex(named("x").get()), -1);
  auto deep = named("deep");
  b->addChild(deep);
  EXPECT_TRUE(c->contains(deep.get()));
  EXPECT_TRUE(c->contains(c.get()));
  EXPECT_FALSE(deep->contains(c.get()));
  // The argument is the first index to remove, and removal runs to the end of the list: b and a
  // go, a2 at index 0 stays.
  c->removeChildren(1);
  EXPECT_EQ(c->numChildren(), 1);
  EXPECT_EQ(c->getChildAt(0), a2);
}

TEST_F(PlatformTest, StageEventsReachEveryDescendantParentsFirst) {
  auto stage = std::make_shared<Stage>();
  auto top = named("top");
  auto mid = named("mid");
  auto leaf = named("leaf");
  top->addChild(mid);
  mid->addChild(leaf);
  std::vector<std::string> log;
  // The listeners capture raw node pointers. A shared pointer here would make each node own itself
  // through its own listener; the locals above keep the nodes alive instead.
  for (auto* n : {top.get(), mid.get(), leaf.get()}) {
    for (auto type : {Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE}) {
      n->addEventListener(type, ListenerId{n, std::string(type)}, [&log, n, type](Event& e) {
        EXPECT_EQ(e.target(), n);
        // Removal is heard while the object is still on the stage.
        EXPECT_NE(n->stage(), nullptr);
        log.push_back(std::string(type) + ":" + n->name());
      });
    }
  }
  // This container has no listener, so the expected logs hold just the three nodes below it,
  // although it enters the stage as well.
  auto offStage = named("offStage");
  offStage->addChild(top);  // not on a stage: nothing
  EXPECT_TRUE(log.empty());
  stage->addChild(offStage);
  EXPECT_EQ(log, (std::vector<std::string>{"addedToStage:top", "addedToStage:mid", "addedToStage:leaf"}));
  log.clear();
  // The node taken off is not a direct child of the stage. The events still go out, because what
  // counts is that its ancestor chain ends at a stage.
  offStage->removeChild(top);
  EXPECT_EQ(log, (std::vector<std::string>{"removedFromStage:top", "removedFromStage:mid", "removedFromStage:leaf"}));
  EXPECT_EQ(leaf->stage(), nullptr);
}

// A local point is scaled, then rotated, then moved by the position, and the same is repeated for
// the parent. With y pointing down, 90 degrees takes (x, y) to (-y, x), so outer's (1, 0) becomes
// (2, 0), then (0, 2), then (100, 52).
TEST_F(PlatformTest, CoordinateConversionUnderNestedScaleAndRotation) {
  auto stage = std::make_shared<Stage>();
  auto outer = named("outer");
  outer->setX(100);
  outer->setY(50);
  outer->setScaleX(2);
  outer->setScaleY(2);
  outer->setRotation(90);
  auto inner = named("inner");
  inner->setX(10);
  inner->setScaleX(0.5);
  inner->setScaleY(0.5);
  inner->setRotation(-45);
  stage->addChild(outer);
  outer->addChild(inner);
  // A length of 2 turned by 45 degrees has both components equal to 2 times cos 45, which is the
  // square root of 2.
  const double r = std::sqrt(2.0);
  struct Case {
    const char* what;
    const DisplayObject* space;
    Point local;
    Point global;
  };
  const std::vector<Case> cases = {
      {"outer origin", outer.get(), {0, 0}, {100, 50}},
      {"outer x axis turns down", outer.get(), {1, 0}, {100, 52}},
      {"outer y axis turns left", outer.get(), {0, 1}, {98, 50}},
      {"inner origin", inner.get(), {0, 0}, {100, 70}},
      // inner (4, 0): scaled to 2, turned -45 degrees, moved by 10: (10 + r, -r) in outer.
      {"inner point", inner.get(), {4, 0}, {100 + 2 * r, 50 + 2 * (10 + r)}},
  };
  // Each case is checked in both directions, so the inverse matrix is tested against the same
  // hand-worked numbers as the forward one.
  for (const auto& c : cases) {
    expectNear(c.space->localToGlobal(c.local), c.global, c.what);
    expectNear(c.space->globalToLocal(c.global), c.local, c.what);
  }
  // From one container to another through the stage.
  const Point inOuter = outer->globalToLocal(inner->localToGlobal({4, 0}));
  expectNear(inOuter, {10 + r, -r}, "inner to outer");
  // The pointer in any container's space, at any time.
  stage->pointerMove(100 + 2 * r, 50 + 2 * (10 + r));
  // The pointer was put on the stage position of inner's (4, 0) from the table, so reading it back
  // in inner must give those local numbers.
  EXPECT_NEAR(inner->mouseX(), 4, 1e-9);
  EXPECT_NEAR(inner->mouseY(), 0, 1e-9);
  EXPECT_NEAR(outer->mouseX(), 10 + r, 1e-9);
}

TEST_F(PlatformTest, BoundsInAnotherSpace) {
  auto stage = std::make_shared<Stage>();
  auto parent = named("parent");
  parent->setX(100);
  parent->setScaleX(2);
  parent->setScaleY(3);
  auto holder = named("holder");
  holder->setX(5);
  holder->setY(5);
  holder->setRotation(90);
  auto shape = rectShape(0, 0, 10, 20);
  holder->addChild(shape);
  parent->addChild(holder);
  auto sibling = named("sibling");
  sibling->setX(40);
  sibling->setY(-10);
  stage->addChild(parent);
  stage->addChild(sibling);

  // The rect turned 90 degrees about holder's origin spans x -20..0, y 0..10; moved by 5.
  expectRect(holder->getBounds(parent.get()), -15, 5, 20, 10);
  // Measured in its own space the object's position and rotation do not count, so the plain 10 by
  // 20 rectangle comes back.
  expectRect(holder->getBounds(holder.get()), 0, 0, 10, 20);
  // A null space gives the same result as the stage here: x is 100 + 2 * -15 = 70, y is 3 * 5 =
  // 15, and the size 20 by 10 becomes 40 by 30.
  expectRect(holder->getBounds(nullptr), 70, 15, 40, 30);
  expectRect(holder->getBounds(stage.get()), 70, 15, 40, 30);
  // The sibling is just shifted by (40, -10), so the stage rectangle moves the other way: 70 - 40
  // = 30 and 15 + 10 = 25.
  expectRect(holder->getBounds(sibling.get()), 30, 25, 40, 30);
  expectRect(shape->getBounds(parent.get()), -15, 5, 20, 10);
  // Width and height are measured in the parent's space: the object's own rotation swaps 10 and
  // 20, but the parent's scale is left out, or this would be 40.
  EXPECT_NEAR(holder->width(), 20, 1e-9);
  EXPECT_NEAR(holder->height(), 10, 1e-9);
  // Invisible content still counts; an empty container sits at its origin.
  shape->setVisible(false);
  expectRect(holder->getBounds(parent.get()), -15, 5, 20, 10);
  expectRect(named("empty")->getBounds(nullptr), 0, 0, 0, 0);
  // A stroke widens the bounds by half its width.
  auto stroked = std::make_shared<Shape>();
  stroked->graphics().lineStyle(4, 0);
  stroked->graphics().drawRect(0, 0, 10, 10);
  expectRect(stroked->getBounds(stroked.get()), -2, -2, 14, 14);
}

// A shape has no width of its own to store; setting one derives the scale from the unscaled size,
// here 100 / 50 = 2 and 10 / 20 = 0.5.
TEST_F(PlatformTest, SettingWidthScales) {
  auto s = rectShape(0, 0, 50, 20);
  s->setWidth(100);
  EXPECT_DOUBLE_EQ(s->scaleX(), 2);
  s->setHeight(10);
  EXPECT_DOUBLE_EQ(s->scaleY(), 0.5);
  EXPECT_DOUBLE_EQ(s->width(), 100);
  auto field = std::make_shared<TextField>();
  field->setWidth(300);  // a text field resizes its box instead
  EXPECT_DOUBLE_EQ(field->scaleX(), 1);
  EXPECT_DOUBLE_EQ(field->boxWidth(), 300);
}

TEST_F(PlatformTest, HitTestingThroughTransformsAndMasks) {
  auto stage = std::make_shared<Stage>();
  auto group = named("group");
  group->setX(200);
  group->setY(100);
  group->setScaleX(2);
  group->setScaleY(2);
  group->setRotation(90);
  auto disc = std::make_shared<Shape>();
  disc->graphics().beginFill(0x00FF00, 0);  // invisible paint still hits
  disc->graphics().drawCircle(0, 0, 10);
  group->addChild(disc);
  stage->addChild(group);
  // In the stage the disc is a circle of radius 20 around (200, 100).
  struct Case {
    const char* what;
    Point p;
    bool shape;
    bool expected;
  };
  // The point (218, 118) is 18 off on both axes, about 25.5 from the centre. That is beyond the
  // radius of 20 but within the box from 180 to 220, so the shape flag decides the answer.
  const std::vector<Case> cases = {
      {"centre", {200, 100}, true, true},
      {"near the rim", {200, 119}, true, true},
      {"outside", {200, 121}, true, false},
      {"bounds corner by shape", {218, 118}, true, false},
      {"bounds corner by box", {218, 118}, false, true},
  };
  for (const auto& c : cases) EXPECT_EQ(disc->hitTestPoint(c.p.x, c.p.y, c.shape), c.expected) << c.what;

  // A mask (in the group's space: the right half of the disc, which the turn puts below).
  auto mask = rectShape(0, -10, 10, 20);
  // The mask sits in the same group as the disc and so gets the same turn and scale. Its x range 0
  // to 10 lands on stage y 100 to 120, which takes in (200, 110) and leaves out (200, 90).
  group->addChild(mask);
  disc->setMask(mask);
  EXPECT_TRUE(disc->hitTestPoint(200, 110, true));
  EXPECT_FALSE(disc->hitTestPoint(200, 90, true));
  EXPECT_FALSE(group->hitTestPoint(200, 90, true));  // the mask itself is no hit
  // The mask works whether or not it is visible; the masked object must be visible.
  mask->setVisible(false);
  EXPECT_TRUE(disc->hitTestPoint(200, 110, true));
  disc->setVisible(false);
  EXPECT_FALSE(disc->hitTestPoint(200, 110, true));
  EXPECT_FALSE(group->hitTestPoint(200, 110, true));
  // A second user takes the mask over.
  disc->setVisible(true);
  auto other = rectShape(-50, -50, 100, 100);
  other->setMask(mask);
  // A mask serves one object at a time, with a pointer on each side. Both must change together,
  // and the disc is then unmasked, so (200, 90) hits again.
  EXPECT_EQ(disc->mask(), nullptr);
  EXPECT_EQ(mask->maskedObject(), other.get());
  EXPECT_TRUE(disc->hitTestPoint(200, 90, true));
}

TEST_F(PlatformTest, ShapeGeometryHits) {
  struct Case {
    const char* what;
    std::function<void(Graphics&)> draw;
    Point p;
    bool expected;
  };
  // Points are in the shape's own coordinates and go straight to the graphics, so no parent,
  // transform or visibility plays a part.
  const std::vector<Case> cases = {
      {"rect inside",
       [](Graphics& g) {
         // The fill is left open without endFill; an unfinished fill must already count in a hit
         // test.
         g.beginFill(0);
         g.drawRect(0, 0, 10, 10);
       },
       {5, 5},
       true},
      {"rect right edge is outside",
       [](Graphics& g) {
         // The rectangle covers x from 0 up to but not including 10, so two rectangles side by
         // side do not both claim their common edge.
         g.beginFill(0);
         g.drawRect(0, 0, 10, 10);
       },
       {10, 5},
       false},
      {"round rect corner cut",
       [](Graphics& g) {
         g.beginFill(0);
         // (1, 1) lies within the 40 by 40 square but in the part the rounding cuts away, while
         // (1, 20) in the next case is at mid-height, where the curve does not reach it.
         g.drawRoundRect(0, 0, 40, 40, 20);
       },
       {1, 1},
       false},
      {"round rect side",
       [](Graphics& g) {
         g.beginFill(0);
         g.drawRoundRect(0, 0, 40, 40, 20);
       },
       {1, 20},
       true},
      {"triangle inside",
       [](Graphics& g) {
         // Two lines are drawn and the third side is implied: a filled path closes back to its
         // start. The slope is x + y = 20, so (4, 4) is inside and (15, 15) is outside, though
         // still in the bounding box.
         g.beginFill(0);
         g.moveTo(0, 0);
         g.lineTo(20, 0);
         g.lineTo(0, 20);
         g.endFill();
       },
       {4, 4},
       true},
      {"triangle outside the slope",
       [](Graphics& g) {
         g.beginFill(0);
         g.moveTo(0, 0);
         g.lineTo(20, 0);
         g.lineTo(0, 20);
         g.endFill();
       },
       {15, 15},
       false},
      {"a line hits along its width",
       [](Graphics& g) {
         // A width of 6 reaches 3 to each side of the line, so 2.5 hits and the 4 of the next case
         // misses.
         g.lineStyle(6, 0);
         g.moveTo(0, 0);
         g.lineTo(100, 0);
       },
       {50, 2.5},
       true},
      {"but not beside it",
       [](Graphics& g) {
         g.lineStyle(6, 0);
         g.moveTo(0, 0);
         g.lineTo(100, 0);
       },
       {50, 4},
       false},
      {"an unfilled outline is hollow",
       [](Graphics& g) {
         g.lineStyle(2, 0);
         g.drawRect(0, 0, 50, 50);
       },
       {25, 25},
       false},
  };
  for (const auto& c : cases) {
    // Each case draws on a fresh shape, because drawing commands add up and an earlier outline
    // could answer for a later one.
    Shape s;
    c.draw(s.graphics());
    EXPECT_EQ(s.graphics().hitTest(c.p), c.expected) << c.what;
  }
}

TEST_F(PlatformTest, BitmapsTakeTheirPixelSizeAndAreHitByTheirRectangle) {
  auto bitmap = std::make_shared<Bitmap>();
  EXPECT_FALSE(bitmap->hitTestPoint(0, 0, true));
  expectRect(bitmap->getBounds(nullptr), 0, 0, 0, 0);
  // Taken before the pixels are set, to show that changing the content counts as a change even
  // though position and scale are untouched.
  const uint64_t v0 = bitmap->version();
  bitmap->setBitmapData(std::make_shared<BitmapData>(30, 20, true, 0x00000000));  // fully clear
  EXPECT_GT(bitmap->version(), v0);
  bitmap->setX(10);
  bitmap->setScaleY(2);
  expectRect(bitmap->getBounds(nullptr), 10, 0, 30, 40);
  EXPECT_TRUE(bitmap->hitTestPoint(39, 39, true));  // transparent pixels count
  // The bitmap spans x from 10 to 40 with the right edge left out, so 39 hits and 40 does not.
  EXPECT_FALSE(bitmap->hitTestPoint(40, 10, true));
  bitmap->setBitmapData(std::shared_ptr<BitmapData>());
  EXPECT_EQ(bitmap->pixelWidth(), 0);
  EXPECT_FALSE(bitmap->hitTestPoint(15, 5, true));
}

// A half tint towards red gives multipliers of 0.5 and a red offset of 255 * 0.5 = 127.5. The
// child's alpha of 0.5 is multiplied by the parent's 1.
TEST_F(PlatformTest, ColourTransformsComposeDownTheTree) {
  auto parent = named("parent");
  parent->setColorTransform(ColorTransform::tint(0xFF0000, 0.5));
  auto child = rectShape(0, 0, 1, 1);
  child->setAlpha(0.5);
  parent->addChild(child);
  const ColorTransform ct = child->concatenatedColorTransform();
  EXPECT_DOUBLE_EQ(ct.redMultiplier, 0.5);
  EXPECT_DOUBLE_EQ(ct.redOffset, 127.5);
  EXPECT_DOUBLE_EQ(ct.greenOffset, 0);
  EXPECT_DOUBLE_EQ(ct.alphaMultiplier, 0.5);
  EXPECT_TRUE(ct.changesColour());
  // Alpha by itself does not count as a colour change.
  EXPECT_FALSE((ColorTransform{1, 1, 1, 0.3}).changesColour());
  // Colour of a colour: offsets of the child are scaled by the parent's multipliers.
  auto grand = rectShape(0, 0, 1, 1);
  grand->setColorTransform({1, 1, 1, 1, 100, 0, 0, 0});
  auto holder = named("holder");
  parent->addChild(holder);
  holder->addChild(grand);
  // The child's transform applies first: 100 * 0.5 + 127.5 = 177.5. The opposite order would give
  // 227.5. The holder in between is neutral.
  EXPECT_DOUBLE_EQ(grand->concatenatedColorTransform().redOffset, 100 * 0.5 + 127.5);
}

TEST_F(PlatformTest, ChangeCounterRisesUpTheTreeOnly) {
  auto root = named("root");
  auto left = named("left");
  auto right = named("right");
  auto leaf = rectShape(0, 0, 1, 1);
  root->addChild(left);
  root->addChild(right);
  left->addChild(leaf);
  // The counters are read after the tree is built, so that the building itself does not count.
  // Comparisons use greater-than, since the size of a step is not part of the contract.
  const uint64_t r0 = root->version(), l0 = left->version(), rt0 = right->version();
  leaf->setX(3);
  EXPECT_GT(root->version(), r0);
  EXPECT_GT(left->version(), l0);
  EXPECT_EQ(right->version(), rt0);
  const uint64_t r1 = root->version();
  leaf->setX(3);  // no change, no rise
  EXPECT_EQ(root->version(), r1);
  // Drawing goes through the graphics object and not a setter of the leaf, yet the change must
  // still climb to the root.
  leaf->graphics().drawRect(0, 0, 2, 2);
  EXPECT_GT(root->version(), r1);
  const uint64_t r2 = root->version();
  root->removeChild(right);
  EXPECT_GT(root->version(), r2);
}

}  // namespace
}  // namespace platform
