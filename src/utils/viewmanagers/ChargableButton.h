// A gadget button that shows its charge as a frame and plays an activation when charged.
#pragma once

#include <memory>
#include <string>

#include "utils/helpers/FrameHelper.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class ChargableButton : public AbstractViewManager {
 public:
  static constexpr const char* EVENT_STATE_CHANGED = "EVENT_STATE_CHANGED";
  // States, each also a frame label of the clip.
  static constexpr const char* STATE_INACTIVE = "inactive";
  static constexpr const char* STATE_CHARGING = "charging";
  static constexpr const char* STATE_ACTIVATE = "activate";
  static constexpr const char* STATE_ACTIVE = "active";
  static constexpr const char* STATE_PRESSED = "pressed";

  // Reads the charge range and the activation from the clip's labels; starts "inactive".
  explicit ChargableButton(std::shared_ptr<platform::Clip> clip);
  ~ChargableButton() override;

  // "activate" on a clip without that label becomes "active". Tells EVENT_STATE_CHANGED.
  virtual void setState(const std::string& newState, double charge = 0);
  void pressButton();

  std::string state;
  // 0 to 1.
  double chargeLevel = 0;

  int getChargingStartFrame() const { return chargingStartFrame; }
  int getChargingFrames() const { return chargingFrames; }
  bool isActivateSupported() const { return activateSupported; }

 protected:
  // Shows the state: a frame of the charge range, the activation, or the state's label.
  virtual void updateView();

  int chargingStartFrame = 0;
  int chargingFrames = 2147483647;
  bool activateSupported = false;
  std::unique_ptr<FrameHelper> frameHelper;
};

}  // namespace pelloria
