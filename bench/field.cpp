// Field operations on a full field of 40 rows: same-colour groups, the hanging test, building.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "game/balls/color/ColorBall.h"
#include "game/gamefield/GameField.h"

using namespace pelloria;

namespace {

// Each benchmark builds its field from generated level JSON and repeats one operation on it. The
// group and hanging runs build the field once, before the timed loop, so only the search is
// measured; the build run constructs it inside the loop.
constexpr int kRows = 40;

// Colour of a cell: bands of `band` columns over `colors` colours, shifting every two rows.
nlohmann::json fullField(int colors, int band) {
  nlohmann::json rows = nlohmann::json::array();
  for (int y = 0; y < kRows; ++y) {
    nlohmann::json row = nlohmann::json::array();
    for (int x = 0; x < GameField::ROW_LENGTH; ++x) {
      // Colours run from 2 to colors + 1. With 5 colours and bands of 2, cell (5, 39) gives 2 + (2
      // + 19) % 5 = 3.
      const int color = 2 + ((x / band) + (y / 2)) % colors;
      row.push_back({{"type", 1}, {"color", color}, {"item", 0}});
    }
    rows.push_back(row);
  }
  return rows;
}

void groupFrom(benchmark::State& state, int colors, int band) {
  const auto json = fullField(colors, band);
  GameField field(&json);
  // The start cell is in the last generated row; looking it up here keeps the lookup and cast out
  // of the timing.
  auto ball = std::dynamic_pointer_cast<ColorBall>(field.getBallByCellPosition({5, kRows - 1}));
  size_t size = 0;
  for (auto _ : state) {
    auto group = field.collectSameColorBalls(ball);
    size = group.size();
    benchmark::DoNotOptimize(group.data());
  }
  state.counters["group"] = static_cast<double>(size);
}

void BM_GroupSearch_Banded(benchmark::State& state) { groupFrom(state, 5, 2); }
// Anything modulo 1 is 0, so every cell gets colour 2 and the band width has no effect.
void BM_GroupSearch_OneColour(benchmark::State& state) { groupFrom(state, 1, 11); }

void BM_Hanging_AllHang(benchmark::State& state) {
  const auto json = fullField(5, 2);
  GameField field(&json);
  for (auto _ : state) {
    const auto& loose = field.collectDisconnectedFromPlankBalls();
    benchmark::DoNotOptimize(loose.length);
  }
  state.counters["balls"] = kRows * GameField::ROW_LENGTH;
}

void BM_Hanging_AllButTopRowLoose(benchmark::State& state) {
  const auto json = fullField(5, 2);
  GameField field(&json);
  // Emptying row 1 separates row 0 from rows 2 to 39 before timing starts.
  for (int x = 0; x < GameField::ROW_LENGTH; ++x) field.removeBall(field.getBallByCellPosition({x, 1}));
  size_t loose = 0;
  for (auto _ : state) {
    loose = field.collectDisconnectedFromPlankBalls().length;
    benchmark::DoNotOptimize(loose);
  }
  state.counters["loose"] = static_cast<double>(loose);
}

void BM_BuildFromLevelCells(benchmark::State& state) {
  const auto json = fullField(5, 2);
  for (auto _ : state) {
    // The field is also destroyed at the end of each pass, so teardown counts in the time.
    GameField field(&json);
    benchmark::DoNotOptimize(field.rows());
  }
}

}  // namespace

BENCHMARK(BM_GroupSearch_Banded);
BENCHMARK(BM_GroupSearch_OneColour);
BENCHMARK(BM_Hanging_AllHang);
BENCHMARK(BM_Hanging_AllButTopRowLoose);
BENCHMARK(BM_BuildFromLevelCells);
BENCHMARK_MAIN();
