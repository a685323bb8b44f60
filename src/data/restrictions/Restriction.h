// A level's limit (the laser line alone, shots or time), also the reason of a loss.
#pragma once

#include <algorithm>

#include "data/restrictions/RestrictionType.h"

namespace pelloria {

class Restriction {
 public:
  explicit Restriction(RestrictionType::Kind type, int limit = 0) : type_(type), baseLimit_(limit) {}
  virtual ~Restriction() = default;

  RestrictionType::Kind type() const { return type_; }
  // The campaign's limit plus every bonus added in this play.
  int limit() const { return baseLimit_ + bonusLimit_; }
  int baseLimit() const { return baseLimit_; }
  int bonusLimit() const { return bonusLimit_; }
  // Adds to the bonus limit (boosters, extra-shot and extra-time items).
  void addLimit(int amount) { bonusLimit_ += amount; }
  // Shots fired, or milliseconds played.
  int currentAmount() const { return currentAmount_; }
  void setCurrentAmount(int amount) { currentAmount_ = amount; }
  int amountLeft() const { return std::max(0, limit() - currentAmount_); }
  // Back to the start of a play: no amount used, no bonus.
  void reset() {
    currentAmount_ = 0;
    bonusLimit_ = 0;
  }
  // The milliseconds since the last frame; only a time limit counts them.
  virtual void update(int elapsedMs) { (void)elapsedMs; }
  // Reached only when there is a base limit and nothing of it is left; a limit of 0 never is.
  bool isLimitReached() const { return baseLimit_ > 0 && amountLeft() == 0; }
  // The last-chance booster for this limit or loss reason; -1 for none.
  int getBoosterLevelForRestriction() const { return RestrictionType::getBoosterLevelForRestrictionType(type_); }

 private:
  RestrictionType::Kind type_;
  int baseLimit_;
  int bonusLimit_ = 0;
  int currentAmount_ = 0;
};

}  // namespace pelloria
