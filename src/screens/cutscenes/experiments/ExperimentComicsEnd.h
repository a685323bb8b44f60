// The comics after an experiment's last level: at its end the map walks on from that level to
// the next experiment's safe.
#pragma once

#include <memory>

#include "screens/cutscenes/experiments/AbstractExperimentComics.h"

namespace pelloria {

class LevelProgress;

class ExperimentComicsEnd : public AbstractExperimentComics {
 public:
  ExperimentComicsEnd(std::shared_ptr<platform::Clip> clip, ExperimentProgress& experiment);

  // The level whose walk on the map follows; none, the map only.
  void setShowTransitionFromLevel(LevelProgress* level) { showTransitionFromLevel_ = level; }
  LevelProgress* showTransitionFromLevel() const { return showTransitionFromLevel_; }

 protected:
  void onCutsceneFinished() override;

 private:
  LevelProgress* showTransitionFromLevel_ = nullptr;
};

}  // namespace pelloria
