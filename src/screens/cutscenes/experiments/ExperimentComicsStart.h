// The comics before an experiment: at its end the comics count as seen, the record is saved
// and synchronised, and the player goes into the first level, or to the map.
#pragma once

#include <memory>

#include "screens/cutscenes/experiments/AbstractExperimentComics.h"

namespace pelloria {

class ExperimentComicsStart : public AbstractExperimentComics {
 public:
  ExperimentComicsStart(std::shared_ptr<platform::Clip> clip, ExperimentProgress& experiment);

 protected:
  void onCutsceneFinished() override;
};

}  // namespace pelloria
