// The seeded random source (xoshiro256** seeded by splitmix64).
#include "platform/time/Random.h"

namespace platform {
namespace {

uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr uint64_t kStartPlay = 1;
constexpr uint64_t kStartLooks = 0x10001;
uint64_t gSeed = kStartPlay;
RandomStream gPlay(kStartPlay);
RandomStream gLooks(kStartLooks);

}  // namespace

void RandomStream::reseed(uint64_t seed) {
  uint64_t x = seed;
  for (auto& s : s_) s = splitmix(x);
}

double RandomStream::next() {
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return static_cast<double>(result >> 11) * 0x1.0p-53;
}

int RandomStream::nextInt(int n) {
  if (n <= 0) return 0;
  int v = static_cast<int>(next() * n);
  return v < n ? v : n - 1;
}

RandomStream& Random::play() { return gPlay; }
RandomStream& Random::looks() { return gLooks; }

void Random::reset() {
  gSeed = kStartPlay;
  gPlay.reseed(kStartPlay);
  gLooks.reseed(kStartLooks);
}

void Random::seed(uint64_t seed) {
  gSeed = seed;
  gPlay.reseed(seed);
  gLooks.reseed(seed ^ 0x5bd1e995a5a5a5a5ULL);
}

uint64_t Random::currentSeed() { return gSeed; }

}  // namespace platform
