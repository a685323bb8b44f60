// The start comics' way on: the first level of a new player, an experiment to open, or the map.
#include "screens/cutscenes/experiments/ExperimentComicsStart.h"

#include "analytics/AnalyticsManager.h"
#include "configs/ScreenConfigs.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/level/LevelProgress.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/LevelManager.h"
#include "screens/ScreenManager.h"
#include "screens/main/MainScreen.h"
#include "screens/main/MapScreen.h"

namespace pelloria {

ExperimentComicsStart::ExperimentComicsStart(std::shared_ptr<platform::Clip> clip, ExperimentProgress& experiment)
    : AbstractExperimentComics(std::move(clip), ScreenConfigs::getExperimentComicsStartConfig(experiment.type()),
                               experiment) {}

void ExperimentComicsStart::onCutsceneFinished() {
  AbstractExperimentComics::onCutsceneFinished();
  const bool first = experiment_.type() == 0;
  const bool seenBefore = experiment_.comicsSeen();
  experiment_.setComicsSeen(true);
  if (seenBefore && first && AnalyticsManager::instance) AnalyticsManager::instance->onFirstComicsSeen();

  LevelProgress* level = experiment_.getLevelProgress(0);
  const bool intoFirstLevel = first && level && !level->isPassed();
  const bool toOpen = !intoFirstLevel && level && level->locked();
  if (toOpen) {
    // Opened before the save, so the save keeps it; opening marks the comics unseen, and they
    // have just been seen.
    experiment_.unlock();
    experiment_.setComicsSeen(true);
  }
  if (ProfileManager::instance) ProfileManager::instance->saveCurrentUser(true);

  ScreenManager* screens = ScreenManager::instance;
  if (!screens) return;
  if (intoFirstLevel) {
    User* user = ProfileManager::currentUser;
    if (user && user->lives() <= 0) {
      // No life to play it with: its start popup, whose Play offers lives.
      screens->showStartLevelScreen(*level);
      return;
    }
    if (LevelManager::instance) LevelManager::instance->initNewLevel(*level);
    screens->showGameScreen(*level);
  } else if (toOpen) {
    if (screens->mainScreen) screens->mainScreen->mapScreen()->showExperimentUnlockTransition(experiment_);
    screens->showMainScreen(false);
  } else {
    screens->showMainScreen(true);
  }
}

}  // namespace pelloria
