// Vozuv, who works the cannon and its ball queue; his own record carries no values.
#pragma once

#include "data/hamster/types/HamsterType.h"

namespace pelloria {

class HamsterTypeVozuv : public HamsterType {
 public:
  HamsterTypeVozuv() : HamsterType(0) {}
};

}  // namespace pelloria
