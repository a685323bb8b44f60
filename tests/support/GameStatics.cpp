// The game's process-wide state that a test set-up starts over.
#include "GameStatics.h"

#include "data/EmbeddedFiles.h"
#include "system/PlatformHooks.h"
#include "system/ServicesSettings.h"
#include "data/DataHooks.h"
#include "data/achievements/AchievementsLinks.h"
#include "data/level/LevelResources.h"
#include "data/level/LevelsData.h"
#include "data/user/RecordLinks.h"
#include "network/commands/GenericCommand.h"
#include "platform/lifecycle/NativeApplication.h"
#include "platform/services/OutsideServices.h"
#include "screens/cutscenes/AbstractComics.h"
#include "screens/start/LevelPopupHooks.h"

namespace pelloria::test {

// Restores shared state by calling each owner's own reset, so hooks, caches and overrides set by
// one run are gone before the next run in the same process.
void resetGameStatics() {
  EmbeddedFiles::clearOverrides();
  DataHooks::reset();
  LevelResources::reset();
  LevelsData::reset();
  RecordLinks::reset();
  PlatformHooks::reset();
  LevelPopupHooks::reset();
  AbstractComics::resetMusic();
  AchievementsLinks::reset();
  // A plain static member, cleared by assignment; left set, it would carry the previous run's
  // handler into the next one.
  GenericCommand::showMessageScreen = nullptr;
  platform::NativeApplication::reset();
  platform::OutsideServices::reset();
  ServicesSettings::reset();
}

}  // namespace pelloria::test
