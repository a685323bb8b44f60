// The level tool's own seeded random numbers, so committed levels never depend on the game's source.
#pragma once

#include <cstdint>

namespace pelloria::leveltool {

class ToolRandom {
 public:
  explicit ToolRandom(uint64_t seed = 1) : state_(seed) {}
  uint64_t nextBits() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double next() { return static_cast<double>(nextBits() >> 11) * 0x1.0p-53; }
  // Uniform in [0, n); 0 for n <= 0.
  int below(int n) {
    if (n <= 0) return 0;
    const int v = static_cast<int>(next() * n);
    return v < n ? v : n - 1;
  }
  bool chance(double p) { return next() < p; }
  // A new stream derived from this one and a label, for independent choices.
  ToolRandom fork(uint64_t label) { return ToolRandom(nextBits() ^ (label * 0xd1b54a32d192ed03ULL)); }

 private:
  uint64_t state_;
};

}  // namespace pelloria::leveltool
