// A popup button that takes presses only once its appear animation has ended.
#include "screens/ui/AnimatedCustomButton.h"

#include "platform/display/Clip.h"

namespace pelloria {

AnimatedCustomButton::AnimatedCustomButton(std::shared_ptr<tarnquill::CustomButton> button)
    : AnimatedViewManager(button ? button->skin() : nullptr), _button(std::move(button)) {}

void AnimatedCustomButton::show() {
  if (_button) _button->deactivate();
  AnimatedViewManager::show();
}

void AnimatedCustomButton::hide() {
  if (_button) _button->deactivate();
  AnimatedViewManager::hide();
}

void AnimatedCustomButton::onShowAnimationFinished() {
  AnimatedViewManager::onShowAnimationFinished();
  if (_button) _button->activate();
}

}  // namespace pelloria
