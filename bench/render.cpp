// Render benchmark: one busy 800x1280 play-screen-like frame drawn by the renderer, and the
// game's own play screen in a running level, drawn whole.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "platform/display/Container.h"
#include "platform/display/Graphic.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/SvgSource.h"
#include "platform/display/TextField.h"
#include "platform/render/Renderer.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/LevelManager.h"
#include "game/gamefield/GameFieldView.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "screens/level/LevelTaskScreen.h"
#include "support/GameFixture.h"

namespace {

using namespace platform;

std::shared_ptr<const SvgSource> backdropArt() {
  return std::make_shared<SvgSource>("backdrop",
                                     R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="1280">
           <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
             <stop offset="0" stop-color="#0b1f4a"/><stop offset="1" stop-color="#1d4f8f"/></linearGradient></defs>
           <rect width="800" height="1280" fill="url(#g)"/>
           <rect x="40" y="60" width="720" height="1000" rx="30" fill="#ffffff" fill-opacity="0.08"/>
         </svg>)svg");
}

std::shared_ptr<const SvgSource> ballArt(const char* colour) {
  return std::make_shared<SvgSource>(fmt::format("ball_{}", colour),
                                     fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
           <defs><radialGradient id="b" cx="0.35" cy="0.3" r="0.7">
             <stop offset="0" stop-color="#ffffff"/><stop offset="0.3" stop-color="{0}"/>
             <stop offset="1" stop-color="#000000"/></radialGradient></defs>
           <circle cx="32" cy="32" r="31" fill="url(#b)"/></svg>)svg",
                                                 colour),
                                     32, 32);
}

struct BusyFrame {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(800, 1280);
  std::vector<std::shared_ptr<DisplayObject>> sprites;
  std::shared_ptr<Container> field;
  Renderer renderer{800, 1280};

  BusyFrame() {
    stage->addChild(std::make_shared<Graphic>(backdropArt()));
    const char* colours[] = {"#e53935", "#43a047", "#1e88e5", "#fdd835", "#8e24aa", "#fb8c00", "#00acc1"};
    std::vector<std::shared_ptr<const SvgSource>> balls;
    for (const char* c : colours) balls.push_back(ballArt(c));
    // 150 field balls at whole pixels, drawn at the size they were rasterised at.
    field = stage->addChild(std::make_shared<Container>());
    for (int i = 0; i < 150; ++i) {
      auto b = field->addChild(std::make_shared<Graphic>(balls[i % balls.size()]));
      b->setX(52 + (i % 11) * 68 + ((i / 11) % 2) * 34);
      b->setY(100 + (i / 11) * 59);
    }
    // 30 turning, scaled sprites.
    for (int i = 0; i < 30; ++i) {
      auto s = stage->addChild(std::make_shared<Graphic>(balls[i % balls.size()]));
      s->setX(80 + (i % 6) * 120);
      s->setY(950 + (i / 6) * 60);
      s->setScaleX(0.8 + 0.02 * i);
      s->setScaleY(0.8 + 0.02 * i);
      sprites.push_back(s);
    }
    // A head-up bar and 20 lines of text.
    auto hud = std::make_shared<Shape>();
    hud->graphics().beginFill(0x102040, 0.8);
    hud->graphics().drawRoundRect(10, 10, 780, 70, 20);
    stage->addChild(hud);
    for (int i = 0; i < 20; ++i) {
      TextFieldSettings t;
      t.text = fmt::format("Score {:06d}  cheese {}  lives {}", i * 1234, i * 3, i % 6);
      t.size = 18;
      t.bold = i % 2 == 0;
      t.color = 0xFFFFFF;
      t.width = 380;
      t.height = 26;
      auto line = stage->addChild(std::make_shared<TextField>(t));
      line->setX(i < 10 ? 20 : 410);
      line->setY(20 + (i % 10) * 28);
    }
    renderer.render(*stage);  // rasterise art and texts once
  }
};

void BM_BusyFrame(benchmark::State& state) {
  BusyFrame f;
  int turn = 0;
  for (auto _ : state) {
    ++turn;
    for (size_t i = 0; i < f.sprites.size(); ++i)
      f.sprites[i]->setRotation((turn * 3 + static_cast<int>(i) * 12) % 360);
    f.renderer.render(*f.stage);
    benchmark::DoNotOptimize(f.renderer.frame().surface());
  }
  state.counters["objects"] = f.renderer.stats().objects;
  state.counters["culled"] = f.renderer.stats().culled;
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

// The same frame with the field moving too, so nothing stays still for the renderer to keep.
void BM_BusyFrameFieldMoving(benchmark::State& state) {
  BusyFrame f;
  int turn = 0;
  for (auto _ : state) {
    ++turn;
    for (size_t i = 0; i < f.sprites.size(); ++i)
      f.sprites[i]->setRotation((turn * 3 + static_cast<int>(i) * 12) % 360);
    f.field->setY(turn % 2);
    f.renderer.render(*f.stage);
    benchmark::DoNotOptimize(f.renderer.frame().surface());
  }
}
BENCHMARK(BM_BusyFrameFieldMoving)->Unit(benchmark::kMillisecond);

// The same frame without the turning sprites: what the cached, whole-pixel path costs.
void BM_BusyFrameNoRotation(benchmark::State& state) {
  BusyFrame f;
  for (auto& s : f.sprites) s->setVisible(false);
  for (auto _ : state) {
    f.renderer.render(*f.stage);
    benchmark::DoNotOptimize(f.renderer.frame().surface());
  }
}
BENCHMARK(BM_BusyFrameNoRotation)->Unit(benchmark::kMillisecond);

// The play screen of a running level as the game draws it: the game started headless, the
// level built, briefed and its goal popup tapped away, then the pointer held down so the aim
// line shows; each frame moves the pointer (the shooter turns, the dots are laid again), steps
// the game and draws the whole stage.
struct PlayScreenFrame {
  pelloria::test::GameFixture game;
  Renderer renderer{800, 1280};
  bool ready = false;

  explicit PlayScreenFrame(int experiment, int level) {
    using namespace pelloria;
    game.start();
    if (!game.runToPlay()) return;
    ScreenManager* screens = game.screens();
    LevelProgress* progress =
        ProfileManager::currentUser ? ProfileManager::currentUser->getLevelProgress(experiment, level) : nullptr;
    if (!screens || !progress || !LevelManager::instance) return;
    screens->startLevel(*progress);
    game.step(30);
    screens->showGameScreen(*progress);
    auto goal = screens->gameScreen ? screens->gameScreen->levelTaskScreen : nullptr;
    if (!goal || !game.stepUntil([&] { return goal->isWaiting(); }, 1200)) return;
    game.tap(400, 640);
    LevelManager& controller = *LevelManager::instance;
    if (!game.stepUntil(
            [&] {
              return controller.state == LevelManager::STATE_WAITING_FOR_USER_ACTION && controller.cannon().isReady();
            },
            1800))
      return;
    game.pointerDown(330, 500);
    game.step();
    renderer.render(game.stage());  // rasterise the art once
    ready = true;
  }
  ~PlayScreenFrame() { game.stop(); }
};

void PlayScreen(benchmark::State& state, bool stepToo) {
  const int experiment = static_cast<int>(state.range(0));
  const int level = static_cast<int>(state.range(1));
  PlayScreenFrame f(experiment, level);
  if (!f.ready) {
    state.SkipWithError("the level did not reach play");
    return;
  }
  int turn = 0;
  for (auto _ : state) {
    ++turn;
    f.game.pointerMove(200 + (turn * 7) % 400, 420 + (turn * 3) % 200);
    if (stepToo) f.game.step();
    f.renderer.render(f.game.stage());
    benchmark::DoNotOptimize(f.renderer.frame().surface());
  }
  state.counters["objects"] = f.renderer.stats().objects;
  state.counters["balls"] =
      pelloria::LevelManager::instance && pelloria::LevelManager::instance->gameFieldView
          ? static_cast<double>(pelloria::LevelManager::instance->gameFieldView->ballViews().size())
          : 0;
}

// Drawing alone, the pointer moving: level 1-1 and the last level of the campaign.
void BM_PlayScreenRender(benchmark::State& state) { PlayScreen(state, false); }
BENCHMARK(BM_PlayScreenRender)->Args({0, 0})->Args({8, 14})->Unit(benchmark::kMillisecond);

// A whole frame of the running level: the game's step and the drawing.
void BM_PlayScreenFrame(benchmark::State& state) { PlayScreen(state, true); }
BENCHMARK(BM_PlayScreenFrame)->Args({0, 0})->Args({8, 14})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
