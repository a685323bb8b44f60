// Psycho's button housing.
#include "game/hamsters/psycho/PsychoButton.h"

#include "platform/display/Clip.h"

namespace pelloria {

// Wraps the button clip once and keeps it inside a housing whose look follows the upgrade level;
// setHamsterBought puts the clip in or takes it out.
PsychoButton::PsychoButton(std::shared_ptr<platform::Clip> clip, int upgradeLevel)
    : UpgradableViewManager(clip ? std::move(clip) : std::make_shared<platform::Clip>(), upgradeLevel) {
  buttonClip_ = viewComponent->getChildByNameAs<platform::Clip>(BUTTON_NAME);
  if (!buttonClip_) buttonClip_ = std::make_shared<platform::Clip>();
  button = std::make_shared<ChargableButton>(buttonClip_);
  setUpgrade(upgradeLevel);
}

PsychoButton::~PsychoButton() = default;

void PsychoButton::setUpgrade(int level) {
  applyUpgrade(level == -2 ? -1 : level);
  // Adding the clip again after the look has changed brings it back to the top.
  if (bought_) addChild(buttonClip_);
}

void PsychoButton::setHamsterBought(bool value) {
  bought_ = value;
  if (bought_) {
    addChild(buttonClip_);
  } else {
    removeChild(buttonClip_);
  }
}

}  // namespace pelloria
