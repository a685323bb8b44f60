// A booster kind as offered in one place: the level-start popup's slots or the last-chance offer.
#pragma once

#include "data/boosters/BoosterType.h"
#include "tarnquill/events/CallbackEventDispatcher.h"

namespace pelloria {

class Booster : public tarnquill::CallbackEventDispatcher {
 public:
  explicit Booster(const BoosterType* boosterType, bool free = false) : boosterType_(boosterType), free_(free) {}

  const BoosterType* boosterType() const { return boosterType_; }
  // Given by the level, not taken from the player's stock.
  bool free() const { return free_; }

  // The in-level price of a later offer: 9, 15, 19 by try number from 0, 19 beyond.
  static int getFBCostByTry(int tryNumber);

 private:
  const BoosterType* boosterType_;
  bool free_;
};

}  // namespace pelloria
