// Keys on the stage: priorities, cancelling and stopping, the back key; focus and size events.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/Container.h"
#include "platform/display/Stage.h"
#include "platform/input/Keyboard.h"
#include "tests/platform/PlatformFixture.h"

namespace platform {
namespace {

using testing::PlatformTest;

// Cancelling (preventDefault) and stopping (stopImmediatePropagation) are separate effects: the
// first decides whether the stage quits, the second who else hears the key. Each is tried alone
// and both together.
enum class Does { Nothing, Cancel, StopImmediately, CancelAndStop };

struct KeyListener {
  const char* name;
  int priority;
  Does does;
};

TEST_F(PlatformTest, BackKeyPrioritiesCancellingAndStopping) {
  struct Case {
    const char* what;
    std::vector<KeyListener> listeners;  // in registration order
    int key;
    // Names in the order the listeners are called, which follows priority first and registration
    // order among equals.
    std::vector<std::string> heard;
    bool quits;
  };
  const std::vector<Case> cases = {
      {"nobody listens: the back key quits", {}, Keyboard::BACK, {}, true},
      {"Escape is the back key", {{"screen", 1, Does::Nothing}}, Keyboard::ESCAPE, {"screen"}, true},
      {"the last shown (higher priority) hears it first, then the rest",
       {{"cutscene", 0, Does::Nothing}, {"screen", 1, Does::Nothing}, {"popup", 2, Does::Nothing}},
       Keyboard::BACK,
       {"popup", "screen", "cutscene"},
       true},
      {"a screen cancels: nobody after it hears it and nothing quits",
       {{"cutscene", 0, Does::Nothing}, {"screen", 1, Does::CancelAndStop}, {"popup", 2, Does::Nothing}},
       Keyboard::BACK,
       {"popup", "screen"},
       false},
      {"cancelling alone still lets lower priorities hear it",
       {{"low", 0, Does::Nothing}, {"high", 3, Does::Cancel}},
       Keyboard::BACK,
       {"high", "low"},
       false},
      {"stopping alone silences lower priorities but does not cancel",
       {{"low", 0, Does::Nothing}, {"high", 3, Does::StopImmediately}},
       Keyboard::BACK,
       {"high"},
       true},
      {"equal priorities in registration order",
       {{"first", 0, Does::Nothing}, {"second", 0, Does::Nothing}},
       Keyboard::BACK,
       {"first", "second"},
       true},
      {"other keys never quit", {{"screen", 1, Does::Nothing}}, Keyboard::SPACE, {"screen"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new stage for each case, since both the listeners and the quit request stay with the
    // stage.
    auto stage = std::make_shared<Stage>();
    int handlerCalls = 0;
    stage->setQuitHandler([&] { ++handlerCalls; });
    std::vector<std::string> heard;
    for (const auto& l : c.listeners) {
      // All listeners of a case share a null owner, so the name alone tells their ids apart. The
      // listener is copied into the lambda, while the list of heard names is shared by reference.
      stage->addEventListener(
          Event::KEY_DOWN, ListenerId{nullptr, l.name},
          [&heard, l](Event& e) {
            heard.push_back(l.name);
            // In the Escape case this shows that the key code has been translated before any
            // listener sees it.
            EXPECT_NE(e.keyCode, Keyboard::ESCAPE);
            if (l.does == Does::Cancel || l.does == Does::CancelAndStop) e.preventDefault();
            // Every listener here sits on the stage itself, so it takes the immediate form to
            // silence the lower priorities on that same object.
            if (l.does == Does::StopImmediately || l.does == Does::CancelAndStop) e.stopImmediatePropagation();
          },
          {}, false, l.priority);
    }
    const bool proceeded = stage->keyDown(c.key, 0);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(stage->quitRequested(), c.quits);
    // The handler has to run exactly once when the stage quits, and not at all when the key was
    // cancelled or is another key.
    EXPECT_EQ(handlerCalls, c.quits ? 1 : 0);
    // The return value is false only when a listener cancelled the key. With BACK, someone
    // listening and no quit, the expected value is false; the SPACE case does not quit either, but
    // nothing was cancelled, so it is true.
    EXPECT_EQ(proceeded, !(c.quits == false && c.key == Keyboard::BACK && !c.heard.empty()));
  }
}

TEST_F(PlatformTest, SecondRegistrationKeepsItsFirstPriority) {
  auto stage = std::make_shared<Stage>();
  std::vector<std::string> heard;
  // The id is built from the name alone, so adding "a" a second time is the same registration and
  // not another listener.
  auto add = [&](const char* name, int priority) {
    stage->addEventListener(
        Event::KEY_DOWN, ListenerId{nullptr, name}, [&heard, name](Event&) { heard.push_back(name); }, {}, false,
        priority);
  };
  add("a", 1);
  add("b", 2);
  add("a", 5);
  stage->keyDown('Z', 'z');
  // Had the second call raised "a" to priority 5, it would come before "b" at 2. It stays at 1,
  // and it is heard once, not twice.
  EXPECT_EQ(heard, (std::vector<std::string>{"b", "a"}));
}

TEST_F(PlatformTest, KeysGoToTheFocusedObjectAndBubble) {
  auto stage = std::make_shared<Stage>();
  auto field = std::make_shared<Container>();
  stage->addChild(field);
  stage->setFocus(field);
  std::vector<std::string> heard;
  field->addEventListener(Event::KEY_DOWN, ListenerId{nullptr, "f"},
                          [&](Event& e) { heard.push_back("field " + std::to_string(e.charCode)); });
  stage->addEventListener(Event::KEY_DOWN, ListenerId{nullptr, "s"}, [&](Event& e) {
    // While the event bubbles, its target remains the object that first received it, so the stage
    // can tell a key that came from the field from one sent to itself.
    heard.push_back(std::string("stage ") + (e.target() == field.get() ? "from field" : "own"));
  });
  stage->keyDown(' ', ' ');
  stage->removeChild(field);  // a focused object off the stage no longer takes keys
  // With the focused field gone, the stage becomes the target, which gives the "stage own" entry
  // and no field entry.
  stage->keyDown(' ', ' ');
  EXPECT_EQ(heard, (std::vector<std::string>{"field 32", "stage from field", "stage own"}));
  // Key releases have no default action.
  EXPECT_TRUE(stage->keyUp(Keyboard::BACK));
  EXPECT_FALSE(stage->quitRequested());
}

TEST_F(PlatformTest, FocusAndResizeEvents) {
  auto stage = std::make_shared<Stage>();
  EXPECT_EQ(stage->stageWidth(), 800);
  EXPECT_EQ(stage->stageHeight(), 1280);
  std::vector<std::string> heard;
  // This container is never added to the stage, and yet it has to hear both activation and
  // deactivation.
  auto offStage = std::make_shared<Container>();  // lifecycle events reach objects off the stage too
  for (auto type : {Event::ACTIVATE, Event::DEACTIVATE}) {
    offStage->addEventListener(type, ListenerId{nullptr, std::string(type)},
                               [&heard, type](Event&) { heard.push_back(std::string(type)); });
  }
  stage->addEventListener(Event::RESIZE, ListenerId{nullptr, "r"}, [&](Event&) {
    // The size is read from the stage inside the listener, so the expected text also proves that
    // the new size is in place before the event goes out.
    heard.push_back("resize " + std::to_string(stage->stageWidth()) + "x" + std::to_string(stage->stageHeight()));
  });
  stage->focusLost();
  stage->focusLost();  // a repeat changes nothing
  stage->focusGained();
  stage->setSize(1080, 1920);
  // Setting the size it already has sends no event: only one resize is expected for the two calls.
  stage->setSize(1080, 1920);
  EXPECT_EQ(heard, (std::vector<std::string>{"deactivate", "activate", "resize 1080x1920"}));
}

}  // namespace
}  // namespace platform
