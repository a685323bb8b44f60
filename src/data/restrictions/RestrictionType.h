// The kinds of a level's limit and of the reasons of a loss.
#pragma once

namespace pelloria {

struct RestrictionType {
  // The level file's, the analytics' and the road checker's codes.
  enum class Kind : int {
    // No limit but the laser line the field must not cross.
    TYPE_LASER = 0,
    // A number of shots.
    TYPE_BALLS = 1,
    // A time.
    TYPE_TIME = 2,
    // Loss reasons: poisoned, and the task not done.
    LOOSE_POISON = 10,
    LOOSE_GOAL = 11,
  };
  using enum Kind;

  // The last-chance booster that answers a limit or a loss reason; -1 for none.
  static int getBoosterLevelForRestrictionType(Kind type);
};

}  // namespace pelloria
