// The common base of the four hamster views of the play screen: binds a hamster's clip to the
// player's hamster, shows it when bought or lent, gives its branch levels as gadget codes,
// plays its frame-label animations and announces a charged gadget with "EVENT_ACTION".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "utils/helpers/FrameHelper.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class Hamster;
class User;

class HamsterView : public AbstractViewManager {
 public:
  static constexpr const char* STATE_IDLE = "idle";
  static constexpr const char* EVENT_ACTION = "EVENT_ACTION";
  static constexpr const char* FRAME_IDLE = "idle";
  // The branch level code of a hamster neither bought nor lent, and of a branch without upgrade.
  static constexpr int LEVEL_NOT_OWNED = -2;
  static constexpr int LEVEL_NO_UPGRADE = -1;

  // The clip and all its children take no pointer input: the play screen's tap areas do.
  explicit HamsterView(std::shared_ptr<platform::Clip> clip);
  ~HamsterView() override;

  // Binds the hamster, goes idle and applies its upgrades (not lent).
  void setHamsterProgress(Hamster* value);
  // Binds the player's own hamster of the view's index; nothing without a player record.
  virtual void updateHamsterProgress() {}
  // Back to the start of a level.
  virtual void reset() {}
  // Stores the state; "idle" shows the idle pose.
  virtual void setState(const std::string& newState);
  // Marks the hamster lent or not, lets it recompute its upgrades, shows or hides it.
  void updateUpgrades(bool lent = false);
  void playIdleAnimation();
  // The level's frame step (ms since the previous frame); here nothing.
  virtual void update(int elapsedMs);
  // Dispatches "EVENT_ACTION" with the view.
  void onAction();

  // -2 neither bought nor lent, -1 without an effective upgrade, else its level (0 to 3).
  int branch1UpgradeLevel() const;
  int branch2UpgradeLevel() const;
  // The current player record.
  User* user() const;

  Hamster* hamster = nullptr;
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

 private:
  int branchLevel(int branch) const;
};

}  // namespace pelloria
