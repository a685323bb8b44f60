// Start-up speed: from launching the application to the start screen and to Play, headless on
// stepped time as fast as the frames run, with and without drawing each frame.
//
// The game time of the road is fixed by its animations (the splash, the logo intro, one frame
// per step of the initialisation queue); the counters give it in frames, and the logo intro's
// share separately, next to the wall time the frames cost.
#include <benchmark/benchmark.h>

#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "screens/ScreenManager.h"
#include "screens/profiles/ProfileScreen.h"
#include "support/GameFixture.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace {

using pelloria::test::GameFixture;

struct Road {
  int64_t startScreen = -1;  // frame the start screen became current
  int64_t loading = -1;      // frame the logo intro ended and loading began
  int64_t play = -1;         // frame Play was offered
};

// One frame as the binary runs it: the step, then (optionally) the drawing.
void frame(GameFixture& game, bool draw, platform::Renderer* renderer) {
  game.step();
  if (draw) renderer->render(game.stage());
}

Road runRoad(GameFixture& game, bool draw, platform::Renderer* renderer, bool toPlay) {
  Road road;
  for (int i = 0; i < 3600; ++i) {
    auto* screens = game.screens();
    auto* start = game.profileScreen();
    if (road.startScreen < 0 && start && screens->currentScreen().get() == start) {
      road.startScreen = game.frame();
      if (!toPlay) break;
    }
    if (road.loading < 0 && start && start->isLoadingStarted()) road.loading = game.frame();
    if (toPlay && game.isPlayOffered()) {
      road.play = game.frame();
      break;
    }
    if (toPlay && game.isLanguagePopupShown()) {
      // runToPlay closes the language popup of a first run with OK.
      game.runToPlay(1);
      continue;
    }
    frame(game, draw, renderer);
  }
  return road;
}

void report(benchmark::State& state, const Road& road) {
  state.counters["frames_to_start_screen"] = static_cast<double>(road.startScreen);
  if (road.loading >= 0) state.counters["intro_frames"] = static_cast<double>(road.loading - road.startScreen);
  if (road.play >= 0) state.counters["frames_to_play"] = static_cast<double>(road.play);
}

// A first run: the full splash; to Play also the language popup.
void FirstRun(benchmark::State& state, bool toPlay) {
  const bool draw = state.range(0) != 0;
  Road road;
  for (auto _ : state) {
    GameFixture game;
    platform::Renderer renderer(800, 1280);
    game.start();
    road = runRoad(game, draw, &renderer, toPlay);
    state.PauseTiming();
    game.stop();
    state.ResumeTiming();
  }
  report(state, road);
}

void BM_FirstRunToStartScreen(benchmark::State& state) { FirstRun(state, false); }
void BM_FirstRunToPlay(benchmark::State& state) { FirstRun(state, true); }

// A later run: a stored profile and language, the short splash.
void BM_LaterRunToPlay(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  Road road;
  for (auto _ : state) {
    state.PauseTiming();
    GameFixture game;
    game.start();
    game.runToPlay();
    game.tapOn(game.profileScreen()->startButton()->skin());  // Play keeps the profile
    game.stop();
    platform::Renderer renderer(800, 1280);
    state.ResumeTiming();
    game.start();
    road = runRoad(game, draw, &renderer, true);
    state.PauseTiming();
    game.stop();
    state.ResumeTiming();
  }
  report(state, road);
}

BENCHMARK(BM_FirstRunToStartScreen)->Arg(0)->Arg(1)->ArgName("draw")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstRunToPlay)->Arg(0)->Arg(1)->ArgName("draw")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LaterRunToPlay)->Arg(0)->Arg(1)->ArgName("draw")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
