// A kind of booster: its price, what one use does and how it is shown.
#pragma once

#include <optional>
#include <string>

#include "data/BuyableDataType.h"

namespace pelloria {

class BoosterType : public BuyableDataType {
 public:
  // Chosen before a level and kept in the player's stock.
  static constexpr int TYPE_BOMB_FIRST = 1;
  static constexpr int TYPE_BOMB_COLOR = 2;
  static constexpr int TYPE_RAINBOW_CHANCE = 3;
  static constexpr int TYPE_FIELD_SLOWDOWN = 4;
  static constexpr int TYPE_PSYCHO_CHARGED = 5;
  static constexpr int TYPE_MOVEBALLS = 6;
  static constexpr int TYPE_TIMEBALLS = 7;
  // Bought on the spot during a level; never in the stock.
  static constexpr int TYPE_LEVEL_START_ID = 100;
  static constexpr int TYPE_ADD_BALLS = 100;
  static constexpr int TYPE_ADD_TIME = 101;
  static constexpr int TYPE_REWIND_FIELD = 102;
  static constexpr int TYPE_ANTIDOTE = 103;

  explicit BoosterType(int id) : BuyableDataType(id) {}

  // Size of one use's effect (balls, seconds, rows, or 1).
  int itemsAmount() const { return itemsAmount_; }
  void setItemsAmount(int v) { itemsAmount_ = v; }
  // Boosters added to the stock by one purchase.
  int packAmount() const { return packAmount_; }
  void setPackAmount(int v) { packAmount_ = v; }
  // What a friend's gift of it for one level adds to that level's limit.
  int giftsAmount() const { return giftsAmount_; }
  void setGiftsAmount(int v) { giftsAmount_ = v; }
  // Skin of its button on the level-start popup and in the level.
  const std::optional<std::string>& btnClass() const { return btnClass_; }
  void setBtnClass(std::optional<std::string> v) { btnClass_ = std::move(v); }
  // Art class of its icon in the daily gift.
  const std::optional<std::string>& dailyIconName() const { return dailyIconName_; }
  void setDailyIconName(std::optional<std::string> v) { dailyIconName_ = std::move(v); }

 private:
  int itemsAmount_ = 5;
  int packAmount_ = 3;
  int giftsAmount_ = 3;
  std::optional<std::string> btnClass_;
  std::optional<std::string> dailyIconName_;
};

}  // namespace pelloria
