// Random helpers over the seeded random source.
#pragma once

#include <optional>
#include <vector>

#include "platform/time/Random.h"
#include "tarnquill/utils/ArrayUtils.h"

namespace tarnquill {

struct RandomHelper {
  template <class T>
  static std::optional<T> getRandomValueFromArray(std::vector<T>* list, bool remove = true,
                                                  platform::RandomStream& random = platform::Random::play()) {
    return ArrayUtils::getRandomValueFromArray(list, remove, random);
  }
  // min + a uniform number in [0, 1) × (max − min).
  static double randomBetween(double min, double max, platform::RandomStream& random = platform::Random::play()) {
    return min + random.next() * (max - min);
  }
};

}  // namespace tarnquill
