// The game's process-wide state.
#include "GameStatics.h"

#include "AbstractPelloria.h"
#include "data/DataHooks.h"
#include "data/EmbeddedFiles.h"
#include "data/achievements/AchievementsLinks.h"
#include "data/achievements/AchievementsManager.h"
#include "data/level/LevelResources.h"
#include "data/level/LevelsData.h"
#include "data/messages/MessagesManager.h"
#include "data/moregames/MoreGamesManager.h"
#include "data/tutorial/TutorialManager.h"
#include "data/user/RecordLinks.h"
#include "data/user/User.h"
#include "game/balls/BallView.h"
#include "game/balls/DesaturatableClip.h"
#include "game/balls/special/IceBall.h"
#include "game/movers/MoversManager.h"
#include "network/commands/GenericCommand.h"
#include "network/logs/ServerLogsManager.h"
#include "resources/StringsLibrary.h"
#include "screens/AbstractScreen.h"
#include "screens/ScreenManager.h"
#include "screens/cutscenes/AbstractComics.h"
#include "screens/rateup/RateUpPopup.h"
#include "screens/shop/ShopScreen.h"
#include "screens/start/LevelPopupHooks.h"
#include "system/PlatformHooks.h"
#include "system/ServicesSettings.h"
#include "system/SystemProperties.h"
#include "tarnquill/utils/SoundPlayer.h"
#include "utils/viewmanagers/AbstractViewManager.h"
#include "ztBitmapFont/ZtBitmapFont.h"

namespace pelloria {

// Puts the process-wide state back to its starting values so that another run can begin in the
// same process. The managers made on first use are reset before the hook and link slots, since
// they touch those slots as they go. Caches, settings, timers and sizes follow, and the loose
// static values are set directly at the end. A new static that outlives the application needs its
// own line here, or its value leaks into the next run.
void resetGameStatics() {
  // The managers first: going, they take their links out of the slots below.
  MessagesManager::reset();
  AchievementsManager::reset();
  ServerLogsManager::reset();
  MoversManager::destroyAllMovers();

  PlatformHooks::reset();
  DataHooks::reset();
  RecordLinks::reset();
  AchievementsLinks::reset();
  LevelPopupHooks::reset();
  // These three are plain static slots with no reset call of their own, so they are emptied one by
  // one.
  tarnquill::SoundPlayer::playSfx = nullptr;
  GenericCommand::showMessageScreen = nullptr;
  DesaturatableClip::levelDesaturated = nullptr;

  EmbeddedFiles::clearOverrides();
  LevelsData::reset();
  LevelResources::reset();
  StringsLibrary::reset();
  SystemProperties::reset();
  ServicesSettings::reset();
  MoreGamesManager::reset();
  RateUpPopup::reset();
  ZtBitmapFont::clearStore();

  User::resetServerTime();
  IceBall::resetTimer();
  BallView::resetSizes();
  TutorialManager::needUpdateTutorials = false;
  AbstractScreen::resetBackKeyPriority();
  AbstractComics::resetMusic();
  ScreenManager::buildScreenSize.reset();
  AbstractViewManager::applicationStage.reset();
  AbstractPelloria::serverURL.clear();
  // The starting page size is 10. The phone build lowers it to 8 in constructApplication, so
  // without this line the next run would begin with 8.
  ShopScreen::listItemsAmount = 10;
}

}  // namespace pelloria
