// The ids of what mail carries.
#include "data/messages/MessageItemTypes.h"

#include "data/level/LevelProgress.h"

namespace pelloria {

// Sorts item ids into kinds by range, testing the highest threshold first, and packs a booster
// kind with a level into one number that can be taken apart again.
int MessageItemTypes::decodeItemType(int itemId) {
  if (itemId >= BOOSTER_LEVEL_ITEM) return BOOSTER_LEVEL_ITEM;
  if (itemId >= BOOSTER_ITEM) return BOOSTER_ITEM;
  if (itemId >= KEY_ITEM) return KEY_ITEM;
  return itemId;
}

int MessageItemTypes::encodeBoosterLevelId(int kind, int experiment, int level) {
  return kind * BOOSTER_LEVEL_MULTIPLIER + LevelProgress::encodeLevelId(experiment, level);
}

std::optional<std::array<int, 3>> MessageItemTypes::decodeBoosterLevelId(int itemId) {
  // With kind 2 and level id 37 the packed id is 2 * 400 + 37 = 837; 837 / 400 gives 2 back and
  // 837 - 800 gives 37. This holds only while level ids stay below 400.
  if (!isBoosterLevel(itemId)) return std::nullopt;
  const int kind = itemId / BOOSTER_LEVEL_MULTIPLIER;
  const auto [experiment, level] = LevelProgress::decodeLevelId(itemId - kind * BOOSTER_LEVEL_MULTIPLIER);
  return std::array<int, 3>{kind, experiment, level};
}

}  // namespace pelloria
