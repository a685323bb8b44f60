// Vozuv at the cannon: his upgrades give the second ball, the swap and the long aim; he plays
// his shot and frozen poses, freezes the cannon under a snowball and runs the long-aim button.
#pragma once

#include <memory>
#include <string>

#include "game/hamsters/HamsterView.h"
#include "game/hamsters/vozuv/LongAimButton.h"
#include "game/hamsters/vozuv/cannon/Cannon.h"

namespace pelloria {

class HamsterVozuv;

class HamsterViewVozuv : public HamsterView {
 public:
  static constexpr int HAMSTER_INDEX = 0;
  static constexpr const char* STATE_SHOOT = "shoot";
  static constexpr const char* STATE_FROZEN = "frozen";
  static constexpr const char* FRAME_SHOOT_START = "shoot";
  static constexpr const char* FRAME_SHOOT_END = "shoot_end";
  static constexpr const char* FRAME_FROZEN = "frozen";
  // The tap gap, in ms, given to the cannon's freeze.
  static constexpr int SHOOTER_FREEZE_CLICK_TIME = 1000;

  // Vozuv's clip is the cannon clip's child "vozuv"; the long-aim button is on its children
  // "upgrade3" and "wires", the decorations on "upgrade4" and "upgrade5".
  explicit HamsterViewVozuv(std::shared_ptr<Cannon> cannon);
  ~HamsterViewVozuv() override;

  // Long aim off on the play screen, the button reset, the cannon reset.
  void reset() override;
  // With the long aim: the button charges for the upgrade's cooldown with its shots.
  void startCharging() override;
  // Charges the button, only with Vozuv owned or lent.
  void update(int elapsedMs) override;
  // The shot animation, and one long-aim shot counted.
  void onShoot() override;
  // The frozen pose, which freezes the cannon; back to idle.
  void onFrozen() override { setState(STATE_FROZEN); }
  void onUnFrozen() override { setState(STATE_IDLE); }
  void setState(const std::string& newState) override;

  HamsterVozuv* hamsterVozuv() const;

  std::shared_ptr<Cannon> cannon;
  std::shared_ptr<LongAimButton> longAimButton;
  std::shared_ptr<platform::DisplayObject> upgrade4Decor;
  std::shared_ptr<platform::DisplayObject> upgrade5Clip;
  int shooterFreezeClickTime = SHOOTER_FREEZE_CLICK_TIME;

 protected:
  void onUpgradesUpdated() override;

 private:
  void onLongAimDeactivated();
  void onLongAimClick();
  static std::shared_ptr<platform::Clip> vozuvClip(const std::shared_ptr<Cannon>& cannon);
};

}  // namespace pelloria
