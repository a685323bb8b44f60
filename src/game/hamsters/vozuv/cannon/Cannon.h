// The cannon at the bottom of the play screen: rolls each next ball in through its pipes,
// swaps the two queued balls, freezes under a snowball (seven quick taps or ten seconds thaw
// it) and can be locked while something flies at it.
#pragma once

#include <functional>
#include <memory>

#include "game/LevelManager.h"
#include "game/hamsters/vozuv/cannon/BallsQueue.h"
#include "game/hamsters/vozuv/cannon/Pipe.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace platform {
class Event;
class Sound;
}  // namespace platform

namespace tarnquill {
class CustomButton;
}

namespace pelloria {

class Cannon : public AbstractViewManager, public LevelManager::Shooter {
 public:
  static constexpr const char* EVENT_READY = "EVENT_READY";
  static constexpr int STATE_NONE = 0;
  static constexpr int STATE_BALLS_READY = 1;
  static constexpr int STATE_SHIFT_BALLS = 2;
  static constexpr int STATE_SWAP_BALLS = 3;
  // Taps on the frozen lid that thaw it, and the seconds after which it thaws by itself.
  static constexpr int UNFREEZE_CLICKS_NEEDED = 7;
  static constexpr double AUTO_UNFREEZE_SECONDS = 10;
  // The frozen lid's fade-out after a thaw, in seconds.
  static constexpr double LID_FADE_SECONDS = 1;
  // The swap key's character (the space bar).
  static constexpr int SWAP_KEY = 32;

  // The cannon clip, the play screen's cell-0 container ("shootBallPlace") and the level
  // controller's ready callback. Listens to the swap button, the frozen lid and the stage's keys.
  Cannon(std::shared_ptr<platform::Clip> cannonClip, std::shared_ptr<platform::Container> shootBallPlace,
         std::function<void()> readyCallBack);
  ~Cannon() override;

  // Fills the queue and rolls the first ball in; ready when it has rolled.
  void shiftBallsQueue(bool checkForFieldColors = true) override;
  bool isReady() const override { return state == STATE_BALLS_READY; }
  bool isBallsShifting() const override { return state == STATE_SHIFT_BALLS; }

  // Frozen with that tap gap (ms); thaws after 7 taps within the gap or 10 s.
  void freeze(int clickDuration);
  bool isFreeze() const override { return isFreeze_; }
  // Thaws now (the lid fades, the lock goes, the level controller hears `onUnfrozen`).
  void unfreeze();
  void lock() override { lockedShooter = true; }
  // No effect while frozen.
  void unlock() override;
  bool isLocked() const override { return lockedShooter; }

  // Empty queue, thawed, unlocked, state 0, the lid at rest.
  void reset() override;
  // The second cell's hole.
  void setSecondBallEnabled(bool on);
  // Pipe 2, its ring and the swap button.
  void setPipe2State(bool on);
  void setSwapBallsState(bool on) { isSwapBallsEnabled = on; }
  void updateBallsView() override;
  BallsQueue& ballsQueue() override { return *queue_; }
  const BallsQueue& ballsQueue() const { return *queue_; }
  tarnquill::CallbackEventDispatcher& dispatcher() override { return *this; }

  // The swap asked for by the button or the key; refused unless ready, thawed, allowed and
  // while the level plays unpaused with no popup up.
  void swapBalls();
  // A tap on the frozen lid.
  void onFrozenClick();

  int state = STATE_NONE;
  std::shared_ptr<Pipe> pipe1;
  std::shared_ptr<Pipe> pipe2;
  std::shared_ptr<tarnquill::CustomButton> arrowsButton;
  std::shared_ptr<tarnquill::CustomButton> frozenButton;
  bool isSwapBallsEnabled = false;
  bool lockedShooter = false;
  int unfreezeClicksNeeded = UNFREEZE_CLICKS_NEEDED;
  int unfreezeClickDuration = 0;
  int64_t lastUnfreezeClickTime = 0;
  int unfreezeClicks = 0;
  std::function<void()> readyCallBack;

  // Art parts (none where the clip lacks them).
  std::shared_ptr<platform::Clip> lid;
  std::shared_ptr<platform::Clip> lidSnow;
  std::shared_ptr<platform::Clip> lidFrozen;
  std::shared_ptr<platform::DisplayObject> pipe2Ring;
  std::shared_ptr<platform::DisplayObject> ball2Hole;

 private:
  void placeCellWithRoll(int cell);
  void onCellPlaced(int cell);
  void becomeReady();
  void onAutoUnfreeze();
  void onKeyDown(platform::Event& event);
  bool secondHoleShown() const;
  void showFrozenLid();
  void removeFrozenLid();

  std::unique_ptr<BallsQueue> queue_;
  bool isFreeze_ = false;
  // Each reset starts a new cycle: a roll of an earlier one delivers nothing.
  uint64_t cycle_ = 0;
  // Thaws seen so far: a fade finished by an older thaw never removes a newer lid.
  uint64_t freezeSerial_ = 0;
  std::shared_ptr<platform::Sound> swapSound_;
  std::weak_ptr<platform::DisplayObject> keyStage_;
};

}  // namespace pelloria
