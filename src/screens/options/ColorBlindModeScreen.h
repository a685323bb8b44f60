// The colour-hint popup: one switch that puts a pattern on every coloured ball.
#pragma once

#include "screens/AbstractPopupScreen.h"

namespace pelloria {

class ColorBlindModeScreen : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "colorblindModePopupClip";

  ColorBlindModeScreen();

  // The switch shows the stored setting.
  void updateView() override;

  const std::shared_ptr<tarnquill::CustomButton>& switchButton() const { return switch_; }

 protected:
  void constructView() override;

 private:
  void onSwitch();

  std::shared_ptr<tarnquill::CustomButton> switch_;
};

}  // namespace pelloria
