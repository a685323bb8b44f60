// One stage of one trophy.
#include "data/achievements/Achievement.h"

#include "data/DataHooks.h"

namespace pelloria {
namespace {
std::string textOf(const std::optional<std::string>& id) {
  if (!id) return "null";
  return DataHooks::text(*id).value_or("null");
}
}  // namespace

std::string Achievement::titleString() const { return textOf(titleStringId_); }
std::string Achievement::descriptionString() const { return textOf(descriptionStringId_); }

}  // namespace pelloria
