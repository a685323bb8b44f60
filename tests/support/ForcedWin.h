// What game tests use to win a level at once: a level the first shot clears, and the level
// controller's own win step.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "game/LevelManager.h"

namespace pelloria::test {

// A level file with one full row of one colour: the first shot upward clears it.
inline std::string oneShotLevel() {
  nlohmann::json ball = {{"type", 1}, {"color", 5}, {"item", 0}};
  nlohmann::json row = nlohmann::json::array();
  for (int c = 0; c < 11; ++c) row.push_back(ball);
  return nlohmann::json{{"gameField", {row}},
                        {"firstBalls", {{{"type", 1}, {"color", 5}}, {{"type", 1}, {"color", 5}}}},
                        {"scrollSpeed", 0.0},
                        {"ballsLimit", -1}}
      .dump();
}

// The level controller's win step, as the field's clearing calls it.
struct WinStep : LevelManager {
  static constexpr void (LevelManager::*step)() = &WinStep::onWin;
};

}  // namespace pelloria::test
