// One frame tick (without drawing) over a tree of 2,000 objects with 200 running tweens.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/anim/Tweener.h"
#include "platform/display/Clip.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/Ticker.h"
#include "platform/time/Clock.h"
#include "platform/timeline/ClassRegistry.h"

namespace {

using namespace platform;

// 100 groups of one container and 19 shapes; 20 of the containers are playing clips whose
// child slides between two keys; 200 shapes tween x and alpha; 50 objects hear each frame.
struct Scene {
  // The registry defines the symbol that the constructor turns into clips, so it is declared first
  // and is destroyed after the stage and the shapes.
  ClassRegistry registry;
  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  std::vector<std::shared_ptr<Shape>> shapes;
  int frameEvents = 0;

  // Time is set to 0 before any tween is made, because a tween takes its start time from the clock
  // when it is created.
  Scene() {
    Clock::useManualTime(0);
    Ticker::reset();
    registry.registerSymbols("bench", R"({"classes": [{"name": "looper", "frames": 60,
        "labels": {"start": 1, "half": 30},
        "children": [{"name": "dot", "shape": [{"circle": [0, 0, 8], "fill": "#FFCC00"}],
                      "keys": [{"frame": 1, "x": 0, "ease": "quadInOut"}, {"frame": 60, "x": 100}]}]}]})",
                             {});
    for (int g = 0; g < 100; ++g) {
      std::shared_ptr<Container> group;
      if (g % 5 == 0) {
        group = registry.createAs<Clip>("looper");
      } else {
        group = std::make_shared<Container>();
      }
      group->setX(g * 8);
      // A looper clip already holds its dot, so it gets 18 shapes and a plain container 19. Either
      // way a group is 20 objects with itself, and 100 groups make 2,000.
      const int shapesHere = group->numChildren() > 0 ? 18 : 19;
      for (int i = 0; i < shapesHere; ++i) {
        auto s = std::make_shared<Shape>();
        s->graphics().beginFill(0x3366CC);
        s->graphics().drawRoundRect(0, 0, 40, 40, 10);
        s->setY(i * 42);
        group->addChild(s);
        shapes.push_back(s);
      }
      if (g % 2 == 0) {
        // Even values of g give 50 listeners. The group's address is the owner in the id, so each
        // listener has its own identity.
        group->addEventListener(Event::ENTER_FRAME, ListenerId{group.get(), "frame"},
                                [this](Event&) { ++frameEvents; });
      }
      stage->addChild(group);
    }
    for (int i = 0; i < 200; ++i) {
      // The list holds 20 * 18 + 80 * 19 = 1,880 shapes, and the highest index used is 199 * 9 =
      // 1,791. Ten thousand seconds keeps the tweens from ending early. A change to the group or
      // shape counts has to keep that index in range.
      Tweener::to(*shapes[static_cast<size_t>(i * 9)], 10000.0, {{"x", 300}, {"alpha", 0.2}}, &Ease::quadInOut);
    }
  }
  ~Scene() { Ticker::reset(); }
};

void BM_FrameTick(benchmark::State& state) {
  Scene scene;
  int objects = 0;
  // Counts the group and its direct children only, and the cast relies on every child of the stage
  // being a container, as the constructor makes them.
  for (const auto& group : scene.stage->children()) objects += 1 + static_cast<Container*>(group.get())->numChildren();
  for (auto _ : state) Ticker::tick();
  state.counters["objects"] = objects;
  state.counters["tweens"] = static_cast<double>(Tweener::tweenCount());
  state.counters["playingClips"] = static_cast<double>(Clip::playingClipCount());
}
BENCHMARK(BM_FrameTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
