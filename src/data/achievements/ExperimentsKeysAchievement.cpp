// Experiments whose keys are all collected.
#include "data/achievements/ExperimentsKeysAchievement.h"

#include "data/experiment/ExperimentProgress.h"

namespace pelloria {

int ExperimentsKeysAchievement::getExperimentParamsAmount(const ExperimentProgress& experiment) const {
  return experiment.isAllKeysCollected() ? 1 : 0;
}

}  // namespace pelloria
