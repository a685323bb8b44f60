// A booster kind as offered in one place.
#include "data/boosters/Booster.h"

#include <algorithm>
#include <array>

namespace pelloria {
namespace {
constexpr std::array<int, 3> kPrices{9, 15, 19};
}  // namespace

int Booster::getFBCostByTry(int tryNumber) {
  const int i = std::clamp(tryNumber, 0, static_cast<int>(kPrices.size()) - 1);
  return kPrices[static_cast<size_t>(i)];
}

}  // namespace pelloria
