// Runner, who charges and hands out bombs.
#pragma once

#include "data/hamster/types/HamsterType.h"

namespace pelloria {

class HamsterTypeRunner : public HamsterType {
 public:
  HamsterTypeRunner() : HamsterType(1) {}

  void setParams(const nlohmann::json& params) override;

  // Charge points per ms.
  double chargingSpeed() const { return chargingSpeed_; }

 private:
  double chargingSpeed_ = 0.005;
};

}  // namespace pelloria
