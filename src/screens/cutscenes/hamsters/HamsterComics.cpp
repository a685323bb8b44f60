// The hamster comics' way on: the next level of the experiment, or the map.
#include "screens/cutscenes/hamsters/HamsterComics.h"

#include "configs/ScreenConfigs.h"
#include "data/hamster/Hamster.h"
#include "data/hamster/types/HamsterType.h"
#include "data/level/LevelProgress.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "screens/ScreenManager.h"

namespace pelloria {

namespace {
// Ends a hamster's comics by saving the player's record and then leading on to the level after the
// won one. The hamster's type picks the text configuration at construction, with -1 passed when
// the hamster has no type. The won level is kept to look up its successor once the cutscene has
// finished.
int hamsterIndex(const Hamster& hamster) { return hamster.hamsterType() ? hamster.hamsterType()->type() : -1; }
}  // namespace

HamsterComics::HamsterComics(std::shared_ptr<platform::Clip> clip, Hamster& hamster, LevelProgress& level)
    : AbstractComics(std::move(clip), ScreenConfigs::getHamsterComicsConfig(hamsterIndex(hamster))),
      hamster_(hamster),
      level_(level) {}

void HamsterComics::onCutsceneFinished() {
  AbstractComics::onCutsceneFinished();
  // Saved ahead of the checks below, so the save does not depend on there being a screen manager
  // or a next level.
  if (ProfileManager::instance) ProfileManager::instance->saveCurrentUser(true);
  ScreenManager* screens = ScreenManager::instance;
  if (!screens) return;
  User* user = ProfileManager::currentUser;
  if (LevelProgress* next = user ? user->getNextLevel(&level_) : nullptr) {
    screens->startLevel(*next);
  } else {
    screens->showMainScreen();
  }
}

}  // namespace pelloria
