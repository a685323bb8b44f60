// The nine ball colour codes.
#include "game/balls/BallColors.h"

#include <cmath>

namespace pelloria {

int BallColors::getRandomColor(platform::RandomStream& random) {
  auto index = static_cast<size_t>(std::floor(random.next() * static_cast<double>(colors.size())));
  if (index >= colors.size()) index = colors.size() - 1;
  return colors[index];
}

}  // namespace pelloria
