// One level frame on a busy field: the level controller's step alone while the player aims, and
// the whole frame tick (step, tweens, clips) while a player shoots every third of a second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/LevelManager.h"
#include "game/gamefield/GameField.h"
#include "platform/display/Ticker.h"
#include "platform/time/Random.h"
#include "support/LevelDriver.h"

using namespace pelloria;
using pelloria::test::LevelDriver;
using pelloria::test::LevelSpec;

namespace {

// Thirty rows of four colours in short runs, with stones, metal, ice, hard and shielded balls,
// desaturators and poison with a long count sprinkled in.
LevelSpec busyLevel() {
  LevelSpec spec;
  spec.taskType = 2;
  spec.taskAmount = 10'000'000;
  spec.limitType = 1;
  spec.limitAmount = 100'000;
  const std::string colours = "RGBY";
  const std::string specials = "SMIr3D";
  platform::RandomStream random(5);
  for (int y = 0; y < 30; ++y) {
    std::string row;
    for (int x = 0; x < GameField::ROW_LENGTH; ++x) {
      if (random.next() < 0.12) {
        row.push_back(specials[static_cast<size_t>(random.nextInt(static_cast<int>(specials.size())))]);
      } else {
        row.push_back(colours[static_cast<size_t>((x / 2 + y / 2 + random.nextInt(2)) % 4)]);
      }
    }
    spec.rows.push_back(row);
  }
  spec.file["scrollSpeed"] = 0.0005;
  return spec;
}

void startBusy(LevelDriver& driver) {
  // The item spawners of three boosters run on the field as well.
  driver.startPlay(0, {4, 6, 7});
  driver.aimAngle(80);
}

void BM_LevelStep_BusyFieldWaitingForAShot(benchmark::State& state) {
  LevelDriver driver({busyLevel()});
  startBusy(driver);
  LevelManager& level = driver.controller();
  int64_t steps = 0;
  for (auto _ : state) {
    level.update(16);
    ++steps;
    if (!level.isGamePlaying || level.isPause) {
      state.PauseTiming();
      level.prepareNewGame();
      startBusy(driver);
      state.ResumeTiming();
    }
  }
  state.counters["rows"] = level.gameField ? level.gameField->rows() : 0;
  state.counters["balls"] = static_cast<double>(level.gameFieldView->ballViews().size());
  benchmark::DoNotOptimize(steps);
}

void BM_LevelFrame_BusyFieldWhileShooting(benchmark::State& state) {
  LevelDriver driver({busyLevel()});
  startBusy(driver);
  LevelManager& level = driver.controller();
  const double angles[] = {62, 75, 88, 101, 114, 70, 95, 120};
  int frame = 0;
  int shot = 0;
  for (auto _ : state) {
    if (++frame % 20 == 0 && level.state == LevelManager::STATE_WAITING_FOR_USER_ACTION) {
      driver.aimAngle(angles[shot++ % 8]);
      driver.fire();
    }
    platform::Ticker::tick();
    if (!level.isGamePlaying || level.isPause) {
      state.PauseTiming();
      level.prepareNewGame();
      startBusy(driver);
      state.ResumeTiming();
    }
  }
  state.counters["shots"] = shot;
}

}  // namespace

BENCHMARK(BM_LevelStep_BusyFieldWaitingForAShot);
BENCHMARK(BM_LevelFrame_BusyFieldWhileShooting);
BENCHMARK_MAIN();
