// A popup button that appears with its own animation and takes presses only once it has.
#pragma once

#include <memory>

#include "screens/ui/AnimatedViewManager.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria {

class AnimatedCustomButton : public AnimatedViewManager {
 public:
  explicit AnimatedCustomButton(std::shared_ptr<tarnquill::CustomButton> button);

  // Both deactivate the button; the end of the appear animation activates it.
  void show() override;
  void hide() override;

  const std::shared_ptr<tarnquill::CustomButton>& button() const { return button_; }

 protected:
  void onShowAnimationFinished() override;

 private:
  std::shared_ptr<tarnquill::CustomButton> button_;
};

}  // namespace pelloria
