// Experiments opened with every key of the one before, counted up to the first one not open.
#pragma once

#include "data/achievements/AbstractExperimentsAchievement.h"

namespace pelloria {

class ExperimentsKeysAchievement : public AbstractExperimentsAchievement {
 public:
  using AbstractExperimentsAchievement::AbstractExperimentsAchievement;

 protected:
  int getExperimentParamsAmount(const ExperimentProgress& experiment) const override;
};

}  // namespace pelloria
