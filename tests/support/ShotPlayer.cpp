// The scripted player.
#include "ShotPlayer.h"

#include "GameFixture.h"
#include "data/level/LevelProgress.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/LevelManager.h"
#include "platform/display/Clip.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "screens/level/LevelTaskScreen.h"
#include "screens/profiles/ProfileScreen.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria::test {

// Plays the game through the fixture's taps and pointer. enterLevel() must succeed first; then
// input() is called once before each frame and moves between resting and aiming. Both depend on
// waitingForShot(), which reads the shared LevelManager.
bool ShotPlayer::enterLevel(GameFixture& game, int experiment, int level) {
  game.start();
  if (!game.runToPlay()) return false;
  game.tapOn(game.profileScreen()->startButton()->skin());
  game.step(30);
  ScreenManager* screens = game.screens();
  LevelProgress* progress =
      ProfileManager::currentUser ? ProfileManager::currentUser->getLevelProgress(experiment, level) : nullptr;
  if (!screens || !progress || !LevelManager::instance) return false;
  screens->startLevel(*progress);
  game.step(30);
  screens->showGameScreen(*progress);
  auto goal = screens->gameScreen ? screens->gameScreen->levelTaskScreen : nullptr;
  // The tap below must wait until the popup accepts it, hence the wait of at most 1200 steps.
  if (!goal || !game.stepUntil([&] { return goal->isWaiting(); }, 1200)) return false;
  game.tap(400, 640);
  // A tall field is shown whole first, row by row.
  return game.stepUntil([] { return waitingForShot(); }, 60 * 60 * 10);
}

bool ShotPlayer::waitingForShot() {
  LevelManager* level = LevelManager::instance;
  return level && level->isGamePlaying && !level->isPause &&
         level->state == LevelManager::STATE_WAITING_FOR_USER_ACTION && level->cannon().isReady() &&
         !level->cannon().isLocked();
}

bool ShotPlayer::input(GameFixture& game, int shots) {
  LevelManager* level = LevelManager::instance;
  if (!level || !level->isGamePlaying) return false;
  switch (phase_) {
    case Phase::Rest:
      if (!waitingForShot()) {
        // Counts calls in a row without a shot to take; the 901st gives up, and a ready cannon
        // sets the count back to zero.
        if (++idle_ > 900) return false;
        break;
      }
      idle_ = 0;
      // Tested only once the cannon waits again, so the last shot has played out before this ends
      // the run.
      if (fired_ >= shots) return false;
      // Some frames where nothing changes: they are part of play too.
      if (++rest_ < 24) break;
      rest_ = 0;
      // Draws of 0.5 for both give the aim (400, 450).
      aimX_ = 120 + random_.next() * 560;
      aimY_ = 260 + random_.next() * 380;
      game.pointerDown(aimX_, aimY_ + 30);
      phase_ = Phase::Aim;
      aimFrames_ = 0;
      break;
    case Phase::Aim:
      // Starts 30 below the aim and rises 5 a frame: the seventh move, with aimFrames_ at 6, lands
      // on the aim itself, where the pointer is then released.
      game.pointerMove(aimX_, aimY_ + 30 - aimFrames_ * 5);
      if (++aimFrames_ >= 7) {
        game.pointerUp(aimX_, aimY_);
        ++fired_;
        phase_ = Phase::Rest;
      }
      break;
  }
  return true;
}

}  // namespace pelloria::test
