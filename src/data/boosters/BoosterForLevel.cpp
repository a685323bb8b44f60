// A booster that friends gave for one level.
#include "data/boosters/BoosterForLevel.h"

#include "data/DataTypes.h"
#include "data/messages/MessageItemTypes.h"

namespace pelloria {

// Turns a numeric id into a booster tied to one level, or null when the id does not decode, the
// data registry is not there, or the kind or level is unknown to it.
std::shared_ptr<BoosterForLevel> BoosterForLevel::create(int id) {
  const auto decoded = MessageItemTypes::decodeBoosterLevelId(id);
  if (!decoded || !DataTypes::instance) return nullptr;
  const auto [kind, experiment, level] = *decoded;
  const BoosterType* type = DataTypes::instance->getBoosterType(kind);
  if (!type || !DataTypes::instance->hasLevel(experiment, level)) return nullptr;
  // Plain new, because std::make_shared cannot reach the private constructor.
  return std::shared_ptr<BoosterForLevel>(new BoosterForLevel(id, type, experiment, level));
}

bool BoosterForLevel::isBoosterLevel(int id) { return MessageItemTypes::isBoosterLevel(id); }

}  // namespace pelloria
