// A popup button that takes presses only once its appear animation has ended.
#include "screens/ui/AnimatedCustomButton.h"

#include "platform/display/Clip.h"

namespace pelloria {

AnimatedCustomButton::AnimatedCustomButton(std::shared_ptr<tarnquill::CustomButton> button)
    : AnimatedViewManager(button ? button->skin() : nullptr), button_(std::move(button)) {}

void AnimatedCustomButton::show() {
  if (button_) button_->deactivate();
  AnimatedViewManager::show();
}

void AnimatedCustomButton::hide() {
  if (button_) button_->deactivate();
  AnimatedViewManager::hide();
}

void AnimatedCustomButton::onShowAnimationFinished() {
  AnimatedViewManager::onShowAnimationFinished();
  if (button_) button_->activate();
}

}  // namespace pelloria
