// Runner in his wheel: he charges bombs over play time and keeps them beside the cannon; a tap
// (or "z") puts one into the cannon. His thoughts wish for a colour that makes him run fast; his
// cookies, dropped on a big combo, make him run furiously for one or two bombs at once.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "game/LevelManager.h"
#include "game/hamsters/GadgetInput.h"
#include "game/hamsters/HamsterView.h"
#include "game/hamsters/runner/BombsContainer.h"
#include "game/hamsters/runner/CookieDispenser.h"
#include "game/hamsters/runner/RunnerWheel.h"
#include "game/hamsters/runner/ThinkingBubble.h"

namespace tarnquill {
class MaskButton;
}

namespace pelloria {

class HamsterRunner;

class HamsterViewRunner : public HamsterView {
 public:
  static constexpr int HAMSTER_INDEX = 1;
  static constexpr const char* STATE_FAST = "fast";
  static constexpr const char* STATE_FURIOUS = "furious";
  static constexpr const char* FRAME_FURIOUS_END = "furious_end";
  static constexpr int PRODUCTION_STOPPED = 0;
  static constexpr int PRODUCTION_CHARGING = 1;
  static constexpr int PRODUCTION_PRODUCING = 2;
  static constexpr double FULL_CHARGE = 100;
  // Ms a bomb beyond the booster's lasts untaken.
  static constexpr int REMOVAL_PERIOD = 60000;
  static constexpr int WISH_BALLS = 3;
  // Seconds from a charged bomb to its announcement.
  static constexpr double ACTION_DELAY = 2;
  static constexpr char KEY = 'z';

  // The hamster clip "runnerWheel", the bubble "runnerThoughts", the store "runnerBombs" and the
  // dispenser "cookieDispenser"; the cannon that takes the bombs and the store's tap area.
  HamsterViewRunner(std::shared_ptr<platform::Clip> hamsterClip, std::shared_ptr<platform::Clip> bubbleClip,
                    std::shared_ptr<platform::Clip> containerClip, std::shared_ptr<platform::Clip> dispenserClip,
                    LevelManager::Shooter* cannon, std::shared_ptr<tarnquill::MaskButton> area);
  ~HamsterViewRunner() override;

  void startCharging() override { productionState = PRODUCTION_CHARGING; }
  void stopCharging() override;
  void update(int elapsedMs) override;
  void onColorBallsMatched(int color, int amount) override;
  void onCombo(int combo) override;
  // The bomb booster's count; above the bombs held, one bomb is made.
  void setBoosterBombs(int bombs) override;
  int boosterBombs() const { return boosterBombs_; }
  void removeBomb();
  void showSparkle(int index);
  void reset() override;
  void updateBallView() override { bubble->updateBallView(); }
  void setState(const std::string& newState) override;
  // A tap on the store or the key: a bomb into the cannon's first cell.
  void requestBomb();
  void produceBombs(int amount = 1);
  void stopWish();

  HamsterRunner* hamsterRunner() const;

  std::shared_ptr<RunnerWheel> wheel;
  std::shared_ptr<ThinkingBubble> bubble;
  std::shared_ptr<BombsContainer> container;
  std::shared_ptr<CookieDispenser> dispenser;
  std::shared_ptr<tarnquill::MaskButton> area;
  std::shared_ptr<platform::Container> sparkles;
  std::array<std::shared_ptr<platform::DisplayObject>, 3> sparkleClips;

  int productionState = PRODUCTION_STOPPED;
  double chargeValue = 0;
  double speedMultiplier = 1;
  int multiplierResetTimer = 0;
  int bombsProduced = 0;
  int removalPeriod = REMOVAL_PERIOD;
  int removalTimer = REMOVAL_PERIOD;
  bool wishOn = false;
  int wishColor = -1;
  int ballsNeeded = 0;
  int ballsMatched = 0;
  int thinkingTime = 0;

 protected:
  void onUpgradesUpdated() override;
  void showHamster() override;

 private:
  bool owned() const;
  void updateThinking(int ms);
  void startWish();
  void onFuriousEnd();
  // The bombs held on the store, which shows with Runner or with a bomb in it.
  void showBombs();

  LevelManager::Shooter* cannon_;
  bool storeShown_ = false;
  int boosterBombs_ = 0;
  std::unique_ptr<GadgetInput> key_;
  struct Sounds {
    std::shared_ptr<platform::Sound> wishOff, wishCompleted, runFast;
  } sounds_;
};

}  // namespace pelloria
