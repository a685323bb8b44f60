// The ids of what mail carries: a life, a key for an experiment, a booster, a booster for one level.
#pragma once

#include <array>
#include <optional>

namespace pelloria {

class MessageItemTypes {
 public:
  static constexpr int LIFE_ITEM = 1;
  static constexpr int KEY_ITEM = 20;
  static constexpr int BOOSTER_ITEM = 50;
  static constexpr int BOOSTER_LEVEL_ITEM = 100;
  // Multiplier of the booster kind in a booster-for-level id (one past the last level id).
  static constexpr int BOOSTER_LEVEL_MULTIPLIER = 400;

  // The item's kind: 100 from 100 on, 50 from 50, 20 from 20, else the id itself.
  static int decodeItemType(int itemId);
  static int encodeKeyId(int experiment) { return KEY_ITEM + experiment; }
  // The experiment of a key item, or -1 below 20.
  static int decodeKeyExperiment(int itemId) { return itemId < KEY_ITEM ? -1 : itemId - KEY_ITEM; }
  static int encodeBoosterId(int kind) { return BOOSTER_ITEM + kind; }
  // The booster kind of a booster item (50 to 99), else -1.
  static int decodeBoosterType(int itemId) {
    return itemId >= BOOSTER_ITEM && itemId < BOOSTER_LEVEL_ITEM ? itemId - BOOSTER_ITEM : -1;
  }
  static int encodeBoosterLevelId(int kind, int experiment, int level);
  // [kind, experiment, level] of a booster-for-level id, or none below 100.
  static std::optional<std::array<int, 3>> decodeBoosterLevelId(int itemId);
  static bool isBoosterLevel(int itemId) { return itemId >= BOOSTER_LEVEL_ITEM; }
};

}  // namespace pelloria
