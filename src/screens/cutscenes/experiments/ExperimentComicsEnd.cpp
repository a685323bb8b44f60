// The end comics' way on: the walk from the won level, then the map.
#include "screens/cutscenes/experiments/ExperimentComicsEnd.h"

#include "configs/ScreenConfigs.h"
#include "data/experiment/ExperimentProgress.h"
#include "screens/ScreenManager.h"

namespace pelloria {

ExperimentComicsEnd::ExperimentComicsEnd(std::shared_ptr<platform::Clip> clip, ExperimentProgress& experiment)
    : AbstractExperimentComics(std::move(clip), ScreenConfigs::getExperimentComicsEndConfig(experiment.type()),
                               experiment) {}

void ExperimentComicsEnd::onCutsceneFinished() {
  AbstractExperimentComics::onCutsceneFinished();
  ScreenManager* screens = ScreenManager::instance;
  if (!screens) return;
  if (showTransitionFromLevel_) screens->showLevelTransition(*showTransitionFromLevel_, false);
  screens->showMainScreen();
}

}  // namespace pelloria
