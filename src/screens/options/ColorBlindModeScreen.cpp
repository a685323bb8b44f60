// The colour-hint popup.
#include "screens/options/ColorBlindModeScreen.h"

#include "system/SystemProperties.h"
#include "platform/events/Event.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"

namespace pelloria {

ColorBlindModeScreen::ColorBlindModeScreen()
    : AbstractPopupScreen(tarnquill::ClassHelper::createClipByName(CLASS_NAME),
                          tarnquill::ClassHelper::createClipByName(ANIMATION_CENTER),
                          ScreenConfigs::colorBlindScreenTexts) {}

void ColorBlindModeScreen::constructView() {
  AbstractPopupScreen::constructView();
  if (auto part = initAnimatedCustomButton(
          "btnCbm", 0, [this](platform::Event&) { onSwitch(); }, true))
    switch_ = part->button();
}

void ColorBlindModeScreen::updateView() {
  AbstractPopupScreen::updateView();
  if (switch_) switch_->setSelected(SystemProperties::blindMode());
}

void ColorBlindModeScreen::onSwitch() {
  // The toggle has flipped already; the setting is stored at once and a running level redraws.
  if (switch_) SystemProperties::setBlindMode(switch_->selected());
}

}  // namespace pelloria
