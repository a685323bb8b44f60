// Psycho, who fires the Tesla tower at a row.
#pragma once

#include "data/hamster/types/HamsterType.h"

namespace pelloria {

class HamsterTypePsycho : public HamsterType {
 public:
  HamsterTypePsycho() : HamsterType(2) {}

  void setParams(const nlohmann::json& params) override;

  // The row the tower hits, counted from the bottom (1 the lowest).
  int shootRows() const { return shootRows_; }
  // Ms the button charges.
  int buttonChargeTime() const { return buttonChargeTime_; }

 private:
  int shootRows_ = 1;
  int buttonChargeTime_ = 0;
};

}  // namespace pelloria
