// A scripted player for the real game headless: takes the start screen's Play into a level
// and fires shots at seeded aims, resting between them as a player does.
#pragma once

#include <cstdint>

#include "platform/time/Random.h"

namespace pelloria::test {

class GameFixture;

class ShotPlayer {
 public:
  // Starts the game, takes Play, opens the level (0-based) from its start popup and taps its
  // goal popup away; true once the first ball is ready.
  static bool enterLevel(GameFixture& game, int experiment, int level);
  // Whether the level waits for the player's shot.
  static bool waitingForShot();

  explicit ShotPlayer(uint64_t seed) : random_(seed) {}
  // The input of the coming frame: a rest while nothing moves, a press, a short aim, the
  // release. False once `shots` are fired and the next ball waits, when the level is over,
  // or when it waits for something else for long.
  bool input(GameFixture& game, int shots);
  int fired() const { return fired_; }

 private:
  enum class Phase { Rest, Aim };
  platform::RandomStream random_;
  Phase phase_ = Phase::Rest;
  int rest_ = 0;
  int idle_ = 0;
  int aimFrames_ = 0;
  int fired_ = 0;
  double aimX_ = 400, aimY_ = 400;
};

}  // namespace pelloria::test
