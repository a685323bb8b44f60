// Pointer input: targets, over and out across a skinned subtree, press, release and click.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "tests/platform/PlatformFixture.h"

namespace platform {
namespace {

using testing::PlatformTest;

// The position belongs to the drawing and not to the shape, which itself stays at 0, 0 in its
// parent. An alpha of 0 gives a fill that is invisible but still part of the hit area.
std::shared_ptr<Shape> box(double x, double y, double w, double h, double alpha = 1) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(0x336699, alpha);
  s->graphics().drawRect(x, y, w, h);
  return s;
}

// Something that is not a display object, or a null pointer, gives "?". Any display object with an
// empty name is printed as the stage, so objects that a test expects to see in its log need a
// name.
std::string nameOf(const EventDispatcher* d) {
  auto* o = dynamic_cast<const DisplayObject*>(d);
  if (!o) return "?";
  return o->name().empty() ? "(stage)" : o->name();
}

// This overload turns an empty pointer into "none", which the expectations use both for a missing
// related object and for a missing hit target.
std::string nameOf(const std::shared_ptr<DisplayObject>& o) { return o ? nameOf(o.get()) : "none"; }

// A button skin: a drawn background and a label text field over its middle.
struct Scene {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  std::shared_ptr<Container> skin = std::make_shared<Container>();
  std::shared_ptr<TextField> label = std::make_shared<TextField>();
  std::vector<std::string> log;

  // In stage coordinates the background covers x 100 to 300 and y 100 to 180, and the label x 150
  // to 250 and y 120 to 160. So (200, 140) is on the label, while (110, 110) is on the background
  // alone. The label is added last and therefore lies on top.
  Scene() {
    skin->setName("skin");
    skin->setX(100);
    skin->setY(100);
    skin->addChild(box(0, 0, 200, 80));
    label->setName("label");
    label->setX(50);
    label->setY(20);
    label->setWidth(100);
    label->setHeight(40);
    skin->addChild(label);
    stage->addChild(skin);
  }

  // Writes entries such as "mouseOut skin<-label": the type, the target, then the related object.
  // The type is kept as a view, so its text must outlive the listener, and the lambda holds this
  // scene's address, so the scene must stay where it is.
  void record(DisplayObject& on, std::string_view type) {
    on.addEventListener(type, ListenerId{&on, std::string(type)}, [this, type](Event& e) {
      log.push_back(std::string(type) + " " + nameOf(e.target()) + "<-" + nameOf(e.relatedObject));
    });
  }
};

TEST_F(PlatformTest, OverAndOutAcrossASkinnedSubtree) {
  Scene s;
  // The listeners are on the skin alone, so the label's own events show up here only because they
  // bubble.
  for (auto type : {Event::MOUSE_OVER, Event::MOUSE_OUT, Event::ROLL_OVER, Event::ROLL_OUT}) s.record(*s.skin, type);
  struct Step {
    Point at;
    std::vector<std::string> heard;  // by the skin's listeners
  };
  // The steps share one scene and build on each other: what a move reports depends on where the
  // previous one left the pointer, so they can't be reordered or run alone.
  const std::vector<Step> steps = {
      {{50, 50}, {}},  // outside
      {{110, 110}, {"rollOver skin<-none", "mouseOver skin<-none"}},
      {{120, 110}, {}},  // still on the background: nothing new
      // Onto the label: the skin's own out and the label's over bubble up; no roll events.
      {{200, 140}, {"mouseOut skin<-label", "mouseOver label<-skin"}},
      {{110, 170}, {"mouseOut label<-skin", "mouseOver skin<-label"}},
      // Leaving the whole subtree from the label: the skin rolls out once.
      {{200, 140}, {"mouseOut skin<-label", "mouseOver label<-skin"}},
      {{500, 500}, {"mouseOut label<-none", "rollOut skin<-none"}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    // Emptied before each move so that a step is compared only with what it caused itself.
    s.log.clear();
    s.stage->pointerMove(steps[i].at.x, steps[i].at.y);
    EXPECT_EQ(s.log, steps[i].heard) << "step " << i;
  }
}

TEST_F(PlatformTest, PressReleaseAndClick) {
  struct Case {
    const char* what;
    Point down;
    std::vector<Point> moves;
    Point up;
    std::vector<std::string> expected;
  };
  // A click needs the press and the release to have the same target. Pressed at (200, 140) on the
  // label and released at (110, 110) on the skin, it gives a mouseDown and a mouseUp but no click,
  // although both points lie inside the skin.
  const std::vector<Case> cases = {
      {"tap on the label",
       {200, 140},
       {},
       {200, 140},
       {"mouseDown label", "mouseUp label", "stage mouseUp label", "click label", "stage click label"}},
      {"tap on the drawn background: the skin is the target",
       {110, 110},
       {},
       {110, 110},
       {"mouseDown skin", "mouseUp skin", "stage mouseUp skin", "click skin", "stage click skin"}},
      {"drag off and release outside: no click, the stage hears the release",
       {110, 110},
       {{600, 600}},
       {600, 600},
       {"mouseDown skin", "stage mouseUp (stage)"}},
      {"pressed on the label, released on the background: no click",
       {200, 140},
       {},
       {110, 110},
       {"mouseDown label", "mouseUp skin", "stage mouseUp skin"}},
      {"on empty stage", {10, 10}, {}, {10, 10}, {"stage mouseUp (stage)", "stage click (stage)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    // Entries from the skin carry no prefix and those from the stage start with "stage", so the
    // log also shows the order of bubbling: skin first, then stage.
    for (auto type : {Event::MOUSE_DOWN, Event::MOUSE_UP, Event::CLICK}) {
      s.skin->addEventListener(type, ListenerId{nullptr, std::string(type)},
                               [&s, type](Event& e) { s.log.push_back(std::string(type) + " " + nameOf(e.target())); });
    }
    // The stage does not listen for the press, which is why the case on the empty stage begins
    // with the release.
    for (auto type : {Event::MOUSE_UP, Event::CLICK}) {
      s.stage->addEventListener(type, ListenerId{nullptr, std::string(type)}, [&s, type](Event& e) {
        s.log.push_back("stage " + std::string(type) + " " + nameOf(e.target()));
      });
    }
    s.stage->pointerDown(c.down.x, c.down.y);
    for (auto m : c.moves) s.stage->pointerMove(m.x, m.y);
    s.stage->pointerUp(c.up.x, c.up.y);
    EXPECT_EQ(s.log, c.expected);
  }
}

TEST_F(PlatformTest, ReleaseListenerAddedOnPressHearsThatRelease) {
  // The button pattern: on press, listen for the release on the whole stage.
  Scene s;
  int released = 0;
  // The press is stopped at the skin, and the stage gets its new listener while that press is
  // still being handled. The listener has to wait for the release and must not react to the press.
  s.skin->addEventListener(Event::MOUSE_DOWN, ListenerId{nullptr, "press"}, [&](Event& e) {
    e.stopPropagation();
    s.stage->addEventListener(Event::MOUSE_UP, ListenerId{nullptr, "release"}, [&](Event&) { ++released; });
  });
  s.stage->pointerDown(110, 110);
  EXPECT_EQ(released, 0);
  // Released far outside the skin, so only a listener on the stage can hear it.
  s.stage->pointerUp(700, 700);
  EXPECT_EQ(released, 1);
}

TEST_F(PlatformTest, PointerTargets) {
  struct Case {
    const char* what;
    // Alters a freshly built scene before the hit test, so no case affects another.
    std::function<void(Scene&)> change;
    Point at;
    const char* target;  // "none" when the stage itself takes it
  };
  // The mask is a child of the stage, so its rectangle is given in stage coordinates: x 100 to 160
  // and y 100 to 180. The point (120, 110) is inside it and (200, 140) is not.
  auto maskLeftPart = [](Scene& s) {
    auto m = box(100, 100, 60, 80);  // the skin's left part, in stage space
    s.stage->addChild(m);
    s.skin->setMask(m);
  };
  const std::vector<Case> cases = {
      {"label on top", [](Scene&) {}, {200, 140}, "label"},
      {"a shape hands its hit to its container", [](Scene&) {}, {110, 110}, "skin"},
      {"a transparent fill still hits", [](Scene& s) { s.skin->addChild(box(300, 0, 50, 50, 0)); }, {420, 120}, "skin"},
      {"an invisible object does not", [](Scene& s) { s.skin->getChildAt(0)->setVisible(false); }, {110, 110}, "none"},
      {"a disabled label lets the hit through to the background",
       [](Scene& s) { s.label->setMouseEnabled(false); },
       {200, 140},
       "skin"},
      {"a container with children off is the target itself",
       [](Scene& s) { s.skin->setMouseChildren(false); },
       {200, 140},
       "skin"},
      {"pointer input off for the clip and its children passes below",
       [](Scene& s) {
         auto under = std::make_shared<Container>();
         under->setName("under");
         under->addChild(box(0, 0, 800, 800));
         // Index 0 puts it below the skin, where it can take only the hits that the skin lets
         // through.
         s.stage->addChildAt(under, 0);
         // Both switches are needed. With only the children turned off, the skin itself takes the
         // hit, as the case before this one shows.
         s.skin->setMouseEnabled(false);
         s.skin->setMouseChildren(false);
       },
       {200, 140},
       "under"},
      {"outside the mask nothing is hit", maskLeftPart, {200, 140}, "none"},
      {"inside it the masked object is", maskLeftPart, {120, 110}, "skin"},
      {"the mask is no target itself",
       [](Scene& s) {
         // Large enough to cover (700, 700), where the skin has nothing, so a mask that counted as
         // a target would be the one found.
         auto m = box(0, 0, 800, 800);
         s.stage->addChild(m);
         s.skin->setMask(m);
       },
       {700, 700},
       "none"},
      {"transforms apply", [](Scene& s) { s.skin->setRotation(90); }, {60, 210}, "label"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    c.change(s);
    // For the rotated case, (60, 210) is (-40, 110) from the skin's origin. A quarter turn maps a
    // local (x, y) to (-y, x), so the local point is (110, 40), inside the label's 50 to 150 by 20
    // to 60.
    EXPECT_EQ(nameOf(s.stage->hitTarget(c.at)), c.target);
  }
}

TEST_F(PlatformTest, HandCursorOverButtons) {
  Scene s;
  // Button mode is set on the skin while the pointer is over the label, so the cursor has to take
  // the target's parents into account.
  s.skin->setButtonMode(true);
  s.stage->pointerMove(200, 140);  // over the label, inside the skin
  EXPECT_TRUE(s.stage->handCursor());
  s.skin->setUseHandCursor(false);
  // The answer follows the setting at once, without another pointer move.
  EXPECT_FALSE(s.stage->handCursor());
  // Turned on again so that the last check can fail only because of the pointer leaving.
  s.skin->setUseHandCursor(true);
  s.stage->pointerLeave();
  EXPECT_FALSE(s.stage->handCursor());
}

}  // namespace
}  // namespace platform
