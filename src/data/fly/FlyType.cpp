// The collectable of a level's fly task.
#include "data/fly/FlyType.h"

#include "data/DataHooks.h"

namespace pelloria {

std::optional<std::string> FlyType::taskString() const {
  return taskStringId_ ? DataHooks::text(*taskStringId_) : std::nullopt;
}

std::optional<std::string> FlyType::hudTitleString() const {
  return hudTitleStringId_ ? DataHooks::text(*hudTitleStringId_) : std::nullopt;
}

}  // namespace pelloria
