// Psycho beside his big red button: the button charges over play time; charged, he looks
// worried; a tap (or "x") makes him hit it and sends the Tesla tower down to a row.
#pragma once

#include <memory>
#include <string>

#include "game/hamsters/GadgetInput.h"
#include "game/hamsters/HamsterView.h"
#include "game/hamsters/psycho/PsychoButton.h"
#include "game/hamsters/psycho/TeslaTower.h"
#include "utils/viewmanagers/UpgradableViewManager.h"

namespace tarnquill {
class MaskButton;
}

namespace pelloria {

class HamsterPsycho;

class HamsterViewPsycho : public HamsterView {
 public:
  static constexpr int HAMSTER_INDEX = 2;
  static constexpr const char* FRAME_WORRIED = "worried";
  static constexpr const char* FRAME_HIT_START = "hit";
  static constexpr const char* FRAME_HIT_END = "hit_end";
  static constexpr const char* FRAME_IDLE_END = "idle1_end";
  static constexpr const char* STATE_NEGATIVE = "state_negative";
  static constexpr const char* STATE_WORRIED = "STATE_WORRIED";
  static constexpr char KEY = 'x';

  // The hamster clip "hamster_psycho", the button clip "psychoButton" and the tower-upgrade clip
  // "psychoButtonUpgrades2"; the play screen's tower and Psycho's tap area.
  HamsterViewPsycho(std::shared_ptr<platform::Clip> hamsterClip, std::shared_ptr<platform::Clip> buttonClip,
                    std::shared_ptr<platform::Clip> upgradesClip, std::shared_ptr<TeslaTower> tower,
                    std::shared_ptr<tarnquill::MaskButton> area);
  ~HamsterViewPsycho() override;

  // The charge restarts from 0, unless the button is already charged.
  void startCharging() override;
  void stopChargeTimer();
  // Charged: worried, the button active, its sound, the tower's sparkles, the action event.
  void onButtonCharged() override;
  // The tower at rest, the charge gone, idle.
  void reset() override;
  void update(int elapsedMs) override;
  void setState(const std::string& newState) override;
  // A tap on the area or the key.
  void onPress();

  std::shared_ptr<ChargableButton> button() const { return housing->button; }
  HamsterPsycho* hamsterPsycho() const;

  std::shared_ptr<PsychoButton> housing;
  std::shared_ptr<UpgradableViewManager> towerUpgrades;
  std::shared_ptr<TeslaTower> tower;
  std::shared_ptr<tarnquill::MaskButton> area;
  std::shared_ptr<platform::Clip> eyes;
  std::shared_ptr<platform::DisplayObject> eyebrows;
  std::shared_ptr<platform::DisplayObject> eyebrowL;
  std::shared_ptr<platform::DisplayObject> eyebrowR;
  bool hitInProgress = false;
  bool chargingOn = false;
  int chargeTimer = 0;

 protected:
  void onUpgradesUpdated() override;
  void showHamster() override;
  void hideHamster() override;

 private:
  bool owned() const;
  void playIdle(int n);
  void onHitEnd();
  void updateBrows();
  void startEyes();

  std::unique_ptr<FrameHelper> eyesFrames_;
  std::unique_ptr<GadgetInput> key_;
  struct Sounds {
    std::shared_ptr<platform::Sound> charged, negative, push, ready;
  } sounds_;
};

}  // namespace pelloria
