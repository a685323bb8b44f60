// The seeded random source: one stream for play, one for looks, so a level replays from a seed.
#pragma once

#include <cstdint>

namespace platform {

class RandomStream {
 public:
  explicit RandomStream(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  // Uniform in [0, 1).
  double next();
  // Uniform integer in [0, n); 0 for n <= 0.
  int nextInt(int n);

 private:
  uint64_t s_[4];
};

class Random {
 public:
  // Game-changing choices (ball colours, drops, wishes).
  static RandomStream& play();
  // Picture-only choices (wobbles, sparkles).
  static RandomStream& looks();
  // Reseeds both streams from one seed.
  static void seed(uint64_t seed);
  // Back to the streams a new process starts with.
  static void reset();
  static uint64_t currentSeed();
};

}  // namespace platform
