// Everything bought with cheese.
#include "data/BuyableDataType.h"

#include "data/DataHooks.h"

namespace pelloria {
namespace {
std::string textOf(const std::optional<std::string>& id) {
  if (!id) return "null";
  return DataHooks::text(*id).value_or("null");
}
}  // namespace

std::string BuyableDataType::title() const { return textOf(titleId_); }
std::string BuyableDataType::description() const { return textOf(descriptionId_); }

}  // namespace pelloria
