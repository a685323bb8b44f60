// One stage of one trophy.
#include "data/achievements/Achievement.h"

#include "data/DataHooks.h"

namespace pelloria {
std::string Achievement::titleString() const { return DataHooks::textOrNull(titleStringId_); }
std::string Achievement::descriptionString() const { return DataHooks::textOrNull(descriptionStringId_); }

}  // namespace pelloria
