// A booster that friends gave for one level, named by its id: booster kind × 400 + level id.
#pragma once

#include <memory>

#include "data/boosters/Booster.h"

namespace pelloria {

class BoosterForLevel : public Booster {
 public:
  // The booster for the id, or none when the id is no such id, its kind is not a booster of
  // the registry or its level is not in the campaign (such ids are skipped wherever read).
  static std::shared_ptr<BoosterForLevel> create(int id);
  // Whether an item id is a booster-for-level id (100 or more).
  static bool isBoosterLevel(int id);

  int id() const { return id_; }
  int experiment() const { return experiment_; }
  int level() const { return level_; }

 private:
  BoosterForLevel(int id, const BoosterType* type, int experiment, int level)
      : Booster(type), id_(id), experiment_(experiment), level_(level) {}

  int id_;
  int experiment_;
  int level_;
};

}  // namespace pelloria
