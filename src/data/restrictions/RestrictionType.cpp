// The kinds of a level's limit and of the reasons of a loss.
#include "data/restrictions/RestrictionType.h"

#include "data/boosters/BoosterType.h"

namespace pelloria {

int RestrictionType::getBoosterLevelForRestrictionType(Kind type) {
  switch (type) {
    case TYPE_LASER:
      return BoosterType::TYPE_REWIND_FIELD;
    case TYPE_BALLS:
      return BoosterType::TYPE_ADD_BALLS;
    case TYPE_TIME:
      return BoosterType::TYPE_ADD_TIME;
    case LOOSE_POISON:
      return BoosterType::TYPE_ANTIDOTE;
    case LOOSE_GOAL:
      return -1;
  }
  return -1;  // a code no kind names
}

}  // namespace pelloria
