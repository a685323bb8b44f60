// The common base of the four hamster views of the play screen: binds a hamster's clip to the
// player's hamster, shows it when bought or lent, gives its branch levels as gadget codes,
// plays its frame-label animations and announces a charged gadget with "EVENT_ACTION".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/LevelManager.h"
#include "utils/helpers/FrameHelper.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class Hamster;
class User;

class HamsterView : public AbstractViewManager, public LevelManager::HamsterCorner {
 public:
  static constexpr const char* STATE_IDLE = "idle";
  static constexpr const char* EVENT_ACTION = "EVENT_ACTION";
  static constexpr const char* FRAME_IDLE = "idle";
  // The branch level code of a hamster neither bought nor lent, and of a branch without upgrade.
  static constexpr int LEVEL_NOT_OWNED = -2;
  static constexpr int LEVEL_NO_UPGRADE = -1;

  // The clip and all its children take no pointer input: the play screen's tap areas do. The
  // index is the hamster's kind (Vozuv 0, Runner 1, Psycho 2, Dizeviruvizo 3).
  explicit HamsterView(std::shared_ptr<platform::Clip> clip, int hamsterIndex = -1);
  ~HamsterView() override;

  // Binds the hamster, goes idle and applies its upgrades (not lent).
  void setHamsterProgress(Hamster* value);
  // Binds the player's own hamster of the view's index; nothing without a player record.
  void updateHamsterProgress() override;
  // Back to the start of a level; here nothing.
  void reset() override {}
  // Stores the state; "idle" shows the idle pose.
  virtual void setState(const std::string& newState);
  // Marks the hamster lent or not, lets it recompute its upgrades, shows or hides it.
  void updateUpgrades(bool lent = false) override;
  void playIdleAnimation();
  // The level's frame step (ms since the previous frame); here nothing.
  void update(int elapsedMs) override;
  // Dispatches "EVENT_ACTION" with the view.
  void onAction();

  // -2 neither bought nor lent, -1 without an effective upgrade, else its level (0 to 3).
  int branch1UpgradeLevel() const;
  int branch2UpgradeLevel() const;
  // The current player record.
  User* user() const;
  Hamster* hamster() const override { return hamster_; }
  tarnquill::CallbackEventDispatcher& dispatcher() override { return *this; }
  int hamsterIndex() const { return hamsterIndex_; }

  std::string state = STATE_IDLE;

 protected:
  // Frame 1, stopped, invisible.
  virtual void hideHamster();
  virtual void showHamster();
  // After each application of the upgrades; here nothing.
  virtual void onUpgradesUpdated();
  // Plays from the start frame and calls back once at the end frame; a new call replaces a
  // pending one, whose callback never runs.
  void playAnimation(const FrameHelper::Frame& start, const FrameHelper::Frame& end, std::function<void()> callback);
  // Goes to the frame and stops.
  void setFrame(const FrameHelper::Frame& frame);

  std::unique_ptr<FrameHelper> frameHelper;
  Hamster* hamster_ = nullptr;

 private:
  int branchLevel(int branch) const;

  int hamsterIndex_ = -1;
};

}  // namespace pelloria
