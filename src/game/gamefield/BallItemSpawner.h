// Puts a booster's bonus item on a colour ball of the field every 15 seconds of play, taking
// away the items of its kind placed before.
#pragma once

namespace pelloria {

class BallItemSpawner {
 public:
  static constexpr int DEFAULT_RENEW_PERIOD = 15000;

  explicit BallItemSpawner(int itemType, int spawnAmount = 1, int renewPeriod = DEFAULT_RENEW_PERIOD)
      : renewPeriod(renewPeriod), renewTimer(renewPeriod), itemType_(itemType), spawnAmount_(spawnAmount) {}

  // The countdown starts anew and runs.
  void start() {
    reset();
    isActive = true;
  }
  void stop() { isActive = false; }
  // The countdown starts anew (also when an item of this kind is collected).
  void reset() { renewTimer = renewPeriod; }
  // Counts the played milliseconds down; at 0 the items are renewed and the countdown starts
  // anew.
  void update(int time);
  // Takes every item of this kind off the field's colour balls and places up to spawnAmount
  // new ones, walking the field view's balls in their fixed order.
  void renew();

  int itemType() const { return itemType_; }
  int spawnAmount() const { return spawnAmount_; }
  void setSpawnAmount(int amount) { spawnAmount_ = amount; }

  // Milliseconds between renewals, and left until the next one.
  int renewPeriod;
  int renewTimer;
  bool isActive = false;

 private:
  int itemType_;
  int spawnAmount_;
};

}  // namespace pelloria
