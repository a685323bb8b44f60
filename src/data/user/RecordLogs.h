// The change logs that the full synchronisation sends: cheese, lives, boosters and upgrades.
#pragma once

#include <cstdint>

namespace pelloria {

class BoosterType;
class LifeUpgradeType;
class UpgradeType;

class RecordLogs {
 public:
  virtual ~RecordLogs() = default;

  // Cheese log.
  virtual void cheeseEarned(int amount) = 0;
  virtual void cheeseSpent(int amount) = 0;
  // Lives log.
  virtual void lifeLost() = 0;
  virtual void lifeReturned() = 0;
  virtual void livesBought(int amount, int cost) = 0;
  virtual void lifeGifted(int amount) = 0;
  // Dated with the given instant (ms since the epoch), not the moment of the call.
  virtual void livesRefilledByTimer(int amount, int64_t time) = 0;
  // Boosters log.
  virtual void boosterBought(const BoosterType& kind, int amount) = 0;
  virtual void boosterUsed(int boosterId, int amount) = 0;
  virtual void boosterGifted(int boosterId, int amount) = 0;
  // Upgrades log.
  virtual void upgradeBought(const UpgradeType& kind) = 0;
  virtual void lifeUpgradeBought(const LifeUpgradeType& kind) = 0;

  // Empties all four logs and writes them to disk at once.
  virtual void clear() = 0;
  // The record has just been written to disk: the events appended before it are written now,
  // so that the logs on disk never claim a change the record lacks.
  virtual void recordStored() {}
};

}  // namespace pelloria
