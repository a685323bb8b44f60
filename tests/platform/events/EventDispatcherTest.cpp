// Event phases through the tree, stopping, and listener changes while a dispatch runs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/Container.h"
#include "platform/display/Stage.h"
#include "tests/platform/PlatformFixture.h"

namespace platform {
namespace {

using testing::PlatformTest;

// stage > a > b > c, each with a capture and a bubble listener; c is the target.
struct Tree {
  // The tree struct keeps its own reference to each node, so a case can reach any of them by name
  // to add or remove listeners.
  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  std::shared_ptr<Container> a = std::make_shared<Container>();
  std::shared_ptr<Container> b = std::make_shared<Container>();
  std::shared_ptr<Container> c = std::make_shared<Container>();
  // Holds one line per listener call in call order. It must be cleared between two dispatches that
  // are compared separately.
  std::vector<std::string> log;

  // Names are set because log lines are built from them. The chain of addChild calls fixes the
  // path an event takes from the stage down to c.
  Tree() {
    stage->setName("stage");
    a->setName("a");
    b->setName("b");
    c->setName("c");
    stage->addChild(a);
    a->addChild(b);
    b->addChild(c);
  }

  // None leaves the switch by break and shares the final return, which also gives a result for a
  // value outside the enumeration.
  static const char* phaseName(EventPhase p) {
    switch (p) {
      case EventPhase::Capturing:
        return "capture";
      case EventPhase::AtTarget:
        return "target";
      case EventPhase::Bubbling:
        return "bubble";
      case EventPhase::None:
        break;
    }
    return "none";
  }

  // Logs "<currentTarget>:<phase>[:<tag>]" and runs an extra action.
  void listen(Container& on, bool capture, const std::string& tag = {}, std::function<void(Event&)> then = {},
              int priority = 0) {
    // The id joins the node with the tag and a suffix for the phase, so capture and bubble
    // listeners on one node stay distinct. A case removes a listener by building the same id
    // again, such as c with "B#b". The lambda captures this, so the tree must stay in place while
    // its listeners can run.
    on.addEventListener(
        "ping", ListenerId{&on, tag + (capture ? "#c" : "#b")},
        [this, tag, then](Event& e) {
          auto* cur = e.currentTargetAs<DisplayObject>();
          std::string line = cur->name() + ":" + phaseName(e.eventPhase());
          if (!tag.empty()) line += ":" + tag;
          log.push_back(line);
          // The target stays c in each phase; it is the current target that moves along the path.
          EXPECT_EQ(e.target(), c.get());
          // The extra action runs after the line is logged, so a listener that stops the event
          // still shows up in the log.
          if (then) then(e);
        },
        {}, capture, priority);
  }
};

TEST_F(PlatformTest, EventPhasesAndStopping) {
  struct Case {
    const char* name;
    bool bubbles;
    const char* stopAt;  // "<node>:<phase>" whose listener stops, or "" for none
    // Chooses between the two kinds of stop: a plain one lets the current object's other listeners
    // finish, an immediate one silences those too.
    bool immediate;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"bubbling event runs every phase",
       true,
       "",
       false,
       {"stage:capture", "a:capture", "a:capture:2", "b:capture", "c:target", "c:target:2", "b:bubble", "b:bubble:2",
        "a:bubble", "stage:bubble"}},
      {"non-bubbling event stops at the target",
       false,
       "",
       false,
       {"stage:capture", "a:capture", "a:capture:2", "b:capture", "c:target", "c:target:2"}},
      {"stop in capture: the rest of that object still hears it",
       true,
       "a:capture",
       false,
       {"stage:capture", "a:capture", "a:capture:2"}},
      {"immediate stop in capture silences the object's next listener",
       true,
       "a:capture",
       true,
       {"stage:capture", "a:capture"}},
      {"stop at the target: no bubbling",
       true,
       "c:target",
       false,
       {"stage:capture", "a:capture", "a:capture:2", "b:capture", "c:target", "c:target:2"}},
      {"stop while bubbling",
       true,
       "b:bubble",
       false,
       {"stage:capture", "a:capture", "a:capture:2", "b:capture", "c:target", "c:target:2", "b:bubble", "b:bubble:2"}},
      {"immediate stop while bubbling",
       true,
       "b:bubble",
       true,
       {"stage:capture", "a:capture", "a:capture:2", "b:capture", "c:target", "c:target:2", "b:bubble"}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Tree t;
    // Makes a listener action for one place on the path. It holds the place by value, because the
    // string passed in is gone by the time the event runs, and the case by reference, because that
    // lasts for the whole loop pass.
    auto stopper = [&](const std::string& where) {
      return [&tc, where](Event& e) {
        if (where != tc.stopAt) return;
        if (tc.immediate) {
          e.stopImmediatePropagation();
        } else {
          e.stopPropagation();
        }
      };
    };
    t.listen(*t.stage, true, "", stopper("stage:capture"));
    t.listen(*t.a, true, "", stopper("a:capture"));
    // The listeners tagged 2 never stop anything. They stand behind the first one on the same
    // object, and whether they appear in the log is what tells a plain stop from an immediate one.
    t.listen(*t.a, true, "2");
    t.listen(*t.b, true, "", stopper("b:capture"));
    t.listen(*t.c, true);  // capture listeners of the target itself never run
    t.listen(*t.c, false, "", stopper("c:target"));
    t.listen(*t.c, false, "2");
    t.listen(*t.b, false, "", stopper("b:bubble"));
    t.listen(*t.b, false, "2");
    t.listen(*t.a, false);
    t.listen(*t.stage, false);
    Event e("ping", tc.bubbles);
    t.c->dispatchEvent(e);
    EXPECT_EQ(t.log, tc.expected);
    // The phase is reset when the dispatch ends, including when a listener stopped it early.
    EXPECT_EQ(e.eventPhase(), EventPhase::None);
  }
}

TEST_F(PlatformTest, ListenerChangesDuringDispatch) {
  // Each case: what the first target listener does; then two dispatches are logged.
  struct Case {
    const char* name;
    // Runs inside A, the first listener on the target, so B on the same object and the ancestors
    // are still to come.
    std::function<void(Tree&)> change;
    std::vector<std::string> first;
    std::vector<std::string> second;
    bool withAncestorListener = false;  // b has a bubble listener "P"
  };
  const std::vector<Case> cases = {
      {"a listener removed by an earlier one is not called",
       [](Tree& t) {
         // B is already registered and next in line when A removes it, so the dispatch has to
         // check each listener again just before calling it.
         t.c->removeEventListener("ping", ListenerId{t.c.get(), "B#b"});
       },
       {"c:target:A"},
       {"c:target:A"}},
      {"a listener added meanwhile waits for the next dispatch",
       [](Tree& t) { t.listen(*t.c, false, "N"); },
       {"c:target:A", "c:target:B"},
       {"c:target:A", "c:target:B", "c:target:N"}},
      {"one added to an ancestor on the path waits too",
       [](Tree& t) { t.listen(*t.a, false, "N"); },
       {"c:target:A", "c:target:B"},
       {"c:target:A", "c:target:B", "a:bubble:N"}},
      {"one removed from an ancestor is not called when the bubble gets there",
       [](Tree& t) {
         t.b->removeEventListener("ping", ListenerId{t.b.get(), "P#b"});
       },
       {"c:target:A", "c:target:B"},
       {"c:target:A", "c:target:B"},
       true},
      {"removed and added again: not this time, once from the next",
       [](Tree& t) {
         // The new B has the same id as the removed one, yet counts as added during the dispatch.
         // Matching by id alone would wrongly call it this time.
         t.c->removeEventListener("ping", ListenerId{t.c.get(), "B#b"});
         t.listen(*t.c, false, "B");
       },
       {"c:target:A"},
       {"c:target:A", "c:target:B"}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Tree t;
    // Limits the change to the first dispatch. Otherwise the second would repeat it, and the
    // removed and re-added B would miss that one too.
    bool changed = false;
    t.listen(*t.c, false, "A", [&](Event&) {
      if (!changed) {
        changed = true;
        tc.change(t);
      }
    });
    // Registered after A with equal priority, so it runs second and can be affected by what A
    // does.
    t.listen(*t.c, false, "B");
    // Added just for the case that needs it, because P would otherwise show up in the expected
    // logs of the others.
    if (tc.withAncestorListener) t.listen(*t.b, false, "P");
    Event e1("ping", true);
    t.c->dispatchEvent(e1);
    EXPECT_EQ(t.log, tc.first);
    t.log.clear();
    Event e2("ping", true);
    t.c->dispatchEvent(e2);
    EXPECT_EQ(t.log, tc.second);
  }
}

// Higher priority runs first and equal priorities keep registration order, so mid1 comes before
// mid2.
TEST_F(PlatformTest, PriorityThenRegistrationAndSingleRegistration) {
  auto d = std::make_shared<Container>();
  std::vector<std::string> log;
  auto add = [&](const std::string& name, int priority) {
    d->addEventListener(
        "x", ListenerId{nullptr, name}, [&log, name](Event&) { log.push_back(name); }, {}, false, priority);
  };
  add("low", 0);
  add("high", 5);
  add("mid1", 2);
  add("mid2", 2);
  // Had the priority been updated, low would come first; had it been registered twice, it would be
  // logged twice.
  add("low", 9);  // the same listener again keeps its first priority
  d->dispatchEvent("x");
  EXPECT_EQ(log, (std::vector<std::string>{"high", "mid1", "mid2", "low"}));
}

// The base class supplies the life token through which a dispatcher can tell that a listener's
// owner has been destroyed.
struct Owner : Lifetime {
  int calls = 0;
  void onPing(Event&) { ++calls; }
};

TEST_F(PlatformTest, MethodListenersAreFoundAgainAndDeadOwnersSkipped) {
  auto d = std::make_shared<Container>();
  Owner kept;
  // Owner and method pointer together identify the listener, so the repeat below is recognised and
  // the later removal needs no stored handle.
  d->addEventListener("ping", &kept, &Owner::onPing);
  d->addEventListener("ping", &kept, &Owner::onPing);  // once only
  int deadCalls = 0;
  {
    // The owner dies at the end of this block without removing its listener; the token passed
    // along is what makes the dispatch skip it.
    auto gone = std::make_unique<Owner>();
    // The lambda touches a counter outside the block and not the owner, so a mistaken call would
    // be counted instead of reading freed memory.
    d->addEventListener(
        "ping", ListenerId{gone.get(), "onPing"}, [&deadCalls](Event&) { ++deadCalls; }, gone->lifeToken());
  }
  d->dispatchEvent("ping");
  EXPECT_EQ(kept.calls, 1);
  EXPECT_EQ(deadCalls, 0);
  d->removeEventListener("ping", &kept, &Owner::onPing);
  d->dispatchEvent("ping");
  EXPECT_EQ(kept.calls, 1);
  // The dead owner's listener was not removed by hand, yet it does not count as a listener here.
  EXPECT_FALSE(d->hasEventListener("ping"));
}

TEST_F(PlatformTest, DispatchKeepsItsPathAliveWhenAPopupIsRemovedInItsOwnClick) {
  auto stage = std::make_shared<Stage>();
  auto popup = std::make_shared<Container>();
  auto button = std::make_shared<Container>();
  popup->addChild(button);
  stage->addChild(popup);
  // A weak pointer, so that watching the popup does not itself keep it alive and hide a lifetime
  // error.
  std::weak_ptr<Container> watch = popup;
  std::vector<std::string> log;
  // The popup variable is captured by reference so that the listener can release the test's own
  // pointer, not a copy of it.
  button->addEventListener("click", ListenerId{nullptr, "close"}, [&](Event&) {
    log.push_back("button");
    stage->removeChild(popup);
    // With the tree's reference gone as well, the popup now lives through the running dispatch,
    // which still has to call its listener.
    popup.reset();  // the last reference outside the dispatch
  });
  watch.lock()->addEventListener("click", ListenerId{nullptr, "popup"}, [&](Event& e) {
    log.push_back("popup");
    EXPECT_EQ(e.target(), button.get());
  });
  stage->addEventListener("click", ListenerId{nullptr, "stage"}, [&](Event&) { log.push_back("stage"); });
  Event click("click", true);
  button->dispatchEvent(click);
  // The path was fixed at the start: the popup and the stage still hear it.
  EXPECT_EQ(log, (std::vector<std::string>{"button", "popup", "stage"}));
  // Once the dispatch is over nothing holds the popup; its child loses its parent pointer.
  EXPECT_TRUE(watch.expired());
  // The test still owns the button, so it outlives the popup and its parent pointer must be
  // cleared.
  EXPECT_EQ(button->parent(), nullptr);
}

}  // namespace
}  // namespace platform
