// Dizeviruvizo, whose helmet rewinds, stops and slows the lowering field.
#pragma once

#include "data/hamster/types/HamsterType.h"

namespace pelloria {

class HamsterTypeDizeviruvizo : public HamsterType {
 public:
  HamsterTypeDizeviruvizo() : HamsterType(3) {}

  void setParams(const nlohmann::json& params) override;

  // Lowering speed of the field while slowed, px per ms.
  double slowDownSpeed() const { return slowDownSpeed_; }
  // Ms the field is slowed.
  int slowDuration() const { return slowDuration_; }
  // Ms the helmet charges.
  int helmetChargeDuration() const { return helmetChargeDuration_; }

 private:
  double slowDownSpeed_ = 0.001;
  int slowDuration_ = 0;
  int helmetChargeDuration_ = 0;
};

}  // namespace pelloria
