// A trophy that counts over the experiments, in order, up to the first one not open.
#pragma once

#include "data/achievements/Achievement.h"

namespace pelloria {

class ExperimentProgress;

class AbstractExperimentsAchievement : public Achievement {
 public:
  using Achievement::Achievement;

  bool checkForWin() override;

 protected:
  // What one open experiment adds to the count.
  virtual int getExperimentParamsAmount(const ExperimentProgress&) const { return 0; }
};

}  // namespace pelloria
