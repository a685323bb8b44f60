// The layout check's looks of the friends' high scores beneath the start popup: friends' rows
// with long names and scores at their widest, the player's own row, and the not-connected
// layout with its connect button.
#include "content/layout/LayoutScene.h"

#include <memory>

#include "data/level/LevelProgress.h"
#include "data/user/Friend.h"
#include "data/user/User.h"
#include "screens/ScreenManager.h"
#include "social/SocialManager.h"

namespace pelloria::test {

PELLORIA_LAYOUT_SCENE(highscores) {
  auto& screens = run.screens();
  LevelProgress* level = run.user().getLevelProgress(0, 0);
  if (!level) return;
  level->setScores(1200);
  for (const char* name : {"Christopher", "Maximiliano"}) {
    auto friendRecord = std::make_shared<Friend>(std::string("91") + name);
    friendRecord->setFirstName(name);
    friendRecord->setHighScore(0, 0, 900);
    run.user().addFriend(friendRecord);
  }
  SocialManager::instance->setIsSocialConnected(true);
  screens.showMainScreen(false);
  screens.showStartLevelScreen(*level);
  run.settle();
  run.widest("score", "9999999");
  run.look("highscores-rows");
  run.clearWidest();
  SocialManager::instance->setIsSocialConnected(false);
  run.user().clearFriends();
  screens.showStartLevelScreen(*level);
  run.settle();
  run.look("highscores-not-connected");
  screens.hideCurrentPopupScreen();
  run.settle();
}

}  // namespace pelloria::test
