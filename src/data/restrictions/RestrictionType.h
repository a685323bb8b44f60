// The codes of a level's limit and of the reasons of a loss.
#pragma once

namespace pelloria {

struct RestrictionType {
  // No limit but the laser line the field must not cross.
  static constexpr int TYPE_LASER = 0;
  // A number of shots.
  static constexpr int TYPE_BALLS = 1;
  // A time.
  static constexpr int TYPE_TIME = 2;
  // Loss reasons: poisoned, and the task not done.
  static constexpr int LOOSE_POISON = 10;
  static constexpr int LOOSE_GOAL = 11;

  // The last-chance booster that answers a limit or a loss reason; -1 for none.
  static int getBoosterLevelForRestrictionType(int type);
};

}  // namespace pelloria
