// The chargeable button: the charge as a frame of its range, the activation, the state frames.
#include "utils/viewmanagers/ChargableButton.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/display/Clip.h"

namespace pelloria {

// Shows a state as a frame of the clip, where the labels found at construction fix the charging
// range and whether an activation can play. setState is the way in: it stores state and charge,
// updates the view and then sends the event. An activation runs by itself to the "active" frame,
// where the helper's callback calls setState again, so listeners get a second event.
ChargableButton::ChargableButton(std::shared_ptr<platform::Clip> clip) : AbstractViewManager(std::move(clip)) {
  if (viewComponent) {
    // The charge range ends at "active" or at "activate", whichever comes first.
    int activeFrame = -1, activateFrame = -1;
    for (const auto& label : viewComponent->currentLabels()) {
      if (label.name == STATE_CHARGING) chargingStartFrame = label.frame;
      if (label.name == STATE_ACTIVE) activeFrame = label.frame;
      if (label.name == STATE_ACTIVATE) activateFrame = label.frame;
    }
    if (activeFrame > 0) chargingFrames = activeFrame - chargingStartFrame;
    if (activateFrame > 0) {
      // With "charging" at 10, "activate" at 50 and "active" at 60, the range is min(50, 40) = 40
      // frames.
      chargingFrames = std::min(chargingFrames, activateFrame - chargingStartFrame);
      activateSupported = true;
      frameHelper = std::make_unique<FrameHelper>(viewComponent);
    }
  }
  // Overrides of updateView are not reached from here, since the subclass is not constructed yet.
  ChargableButton::setState(STATE_INACTIVE);
}

ChargableButton::~ChargableButton() = default;

void ChargableButton::setState(const std::string& newState, double charge) {
  state = (newState == STATE_ACTIVATE && !activateSupported) ? std::string(STATE_ACTIVE) : newState;
  chargeLevel = charge;
  updateView();
  dispatchEvent(EVENT_STATE_CHANGED);
}

void ChargableButton::updateView() {
  if (!viewComponent) return;
  // A wait left from an activation would later put "active" over the newer state.
  if (frameHelper && state != STATE_ACTIVATE) frameHelper->destroy();
  if (state == STATE_CHARGING) {
    // In 64 bits: the range is "endless" until a label bounds it.
    const double level = std::isfinite(chargeLevel) ? chargeLevel : 0.0;
    // With start 10 and a range of 40, a charge of 0.5 shows frame 30 and a full charge frame 50.
    const int64_t frame = int64_t{chargingStartFrame} + static_cast<int64_t>(chargingFrames * level);
    viewComponent->gotoAndStop(static_cast<int>(std::clamp<int64_t>(frame, 1, INT_MAX)));
  } else if (state == STATE_ACTIVATE) {
    viewComponent->gotoAndPlay(STATE_ACTIVATE);
    // The helper exists here: setState lets "activate" through only if the label was found, and
    // the helper is made in that same branch.
    frameHelper->waitForFrame(STATE_ACTIVE, [this] { setState(STATE_ACTIVE); });
  } else {
    viewComponent->gotoAndStop(std::string_view(state));
  }
  // Only a fully active button acts as one for the pointer.
  viewComponent->setButtonMode(state == STATE_ACTIVE);
}

void ChargableButton::pressButton() { setState(STATE_INACTIVE); }

}  // namespace pelloria
