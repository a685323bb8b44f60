// Everything bought with cheese.
#include "data/BuyableDataType.h"

#include "data/DataHooks.h"

namespace pelloria {
std::string BuyableDataType::title() const { return DataHooks::textOrNull(titleId_); }
std::string BuyableDataType::description() const { return DataHooks::textOrNull(descriptionId_); }

}  // namespace pelloria
