// The game's process-wide state that a test set-up starts over.
#include "GameStatics.h"

#include "data/EmbeddedFiles.h"
#include "system/PlatformHooks.h"
#include "data/DataHooks.h"
#include "data/level/LevelResources.h"
#include "data/level/LevelsData.h"
#include "data/user/RecordLinks.h"

namespace pelloria::test {

void resetGameStatics() {
  EmbeddedFiles::clearOverrides();
  DataHooks::reset();
  LevelResources::reset();
  LevelsData::reset();
  RecordLinks::reset();
  PlatformHooks::reset();
}

}  // namespace pelloria::test
