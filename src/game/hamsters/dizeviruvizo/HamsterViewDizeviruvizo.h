// Dizeviruvizo in his thinking helmet: the helmet charges over play time; a tap (or "c") when it
// is ready makes him think, and the lowering field is rolled back, held and slowed, then goes on
// at its former speed.
#pragma once

#include <memory>
#include <string>

#include "game/hamsters/GadgetInput.h"
#include "game/hamsters/HamsterView.h"
#include "game/hamsters/dizeviruvizo/HamsterBase.h"
#include "game/hamsters/dizeviruvizo/Helmet.h"
#include "utils/timers/CustomTimer.h"
#include "utils/viewmanagers/ChargableButton.h"

namespace tarnquill {
class MaskButton;
}

namespace pelloria {

class HamsterDizeviruvizo;

class HamsterViewDizeviruvizo : public HamsterView {
 public:
  static constexpr int HAMSTER_INDEX = 3;
  static constexpr const char* STATE_NEGATIVE = "negative";
  static constexpr const char* STATE_ACTIVATE = "activate";
  static constexpr const char* STATE_ACTIVE = "ready";
  static constexpr const char* STATE_INITIATE = "initiate";
  static constexpr const char* STATE_THINKING = "thinking";
  static constexpr const char* STATE_TERMINATE = "terminate";
  static constexpr int FIELDSTATE_NONE = 0;
  static constexpr int FIELDSTATE_REWIND = 1;
  static constexpr int FIELDSTATE_STOPPED = 2;
  static constexpr int FIELDSTATE_SLOWDOWN = 3;
  static constexpr char KEY = 'c';

  // The hamster clip "hamster_dizeviruvizo", the helmet "wiseHelmet", the stand
  // "dizeviruvizoBase" (its "progress" is the charge bar), and his tap area.
  HamsterViewDizeviruvizo(std::shared_ptr<platform::Clip> hamsterClip, std::shared_ptr<platform::Clip> helmetClip,
                          std::shared_ptr<platform::Clip> baseClip, std::shared_ptr<tarnquill::MaskButton> area);
  ~HamsterViewDizeviruvizo() override;

  void startChargeTimer() override { chargeTimer.start(); }
  void update(int elapsedMs) override;
  void setState(const std::string& newState) override;
  // The field sequence: rewind, stop, slow-down.
  void activateHelmet();
  // A tap on the area or the key.
  void onTap();
  // The helmet at rest, the bar at 0, idle, no field sequence (the field's speed untouched).
  void reset() override;

  HamsterDizeviruvizo* hamsterDizeviruvizo() const;

  std::shared_ptr<Helmet> helmet;
  std::shared_ptr<HamsterBase> base;
  std::shared_ptr<ChargableButton> progressBar;
  std::shared_ptr<tarnquill::MaskButton> area;
  std::shared_ptr<platform::Clip> eyes;
  CustomTimer chargeTimer;
  int fieldState = FIELDSTATE_NONE;
  int timeElapsed = 0;
  int rewindDuration = 0;
  double originalSlowDownSpeed = 0;

 protected:
  void onUpgradesUpdated() override;
  void showHamster() override;
  void hideHamster() override;

 private:
  bool owned() const;
  void stepField(int ms);
  void startStop();
  void startSlowDown();
  void endSequence();
  void setFieldSpeed(double speed);
  void startEyes();

  std::unique_ptr<FrameHelper> eyesFrames_;
  std::unique_ptr<GadgetInput> key_;
  struct Sounds {
    std::shared_ptr<platform::Sound> negative, used, charged;
  } sounds_;
};

}  // namespace pelloria
