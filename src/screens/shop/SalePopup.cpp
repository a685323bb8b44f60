// The sale popup.
#include "screens/shop/SalePopup.h"

#include <fmt/format.h>

#include "data/DataTypes.h"
#include "platform/display/Clip.h"
#include "resources/StringsLibrary.h"
#include "screens/PopupArt.h"
#include "screens/ScreenManager.h"
#include "screens/main/MainScreen.h"
#include "screens/ui/AnimatedCustomButton.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"
#include "utils/helpers/HudText.h"

namespace pelloria {

namespace {
// Shows how long the sale still runs and leads to the shop. A call of updateView takes the time
// left from DataTypes, keeps it in timeLeft_ and writes it through countdownText into the counter
// field, so the text stands still until the next call. A press of the buy button is handled in
// postAnimationButtonLogic, which recognises it by pressedButton.
void replaceFirst(std::string& text, std::string_view what, const std::string& with) {
  if (auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
}
}  // namespace

SalePopup::SalePopup()
    : AbstractPopupScreen(popupArt(CLASS_NAME), tarnquill::ClassHelper::createClipByName(ANIMATION_CENTER),
                          ScreenConfigs::saleScreenTexts) {}

SalePopup::~SalePopup() = default;

void SalePopup::constructView() {
  AbstractPopupScreen::constructView();
  buyButton_ = initAnimatedCustomButton("buyButton");
}

std::string SalePopup::countdownText(std::string pattern, const TimeSpan& left) {
  // The pattern is a copy, edited in place. With 1 day, 2 hours and 5 minutes left, "DD:HH:MM"
  // becomes "1:2:05". The inserted values are digits, so they can't be mistaken for a later
  // placeholder.
  replaceFirst(pattern, "DD", std::to_string(left.days()));
  replaceFirst(pattern, "HH", std::to_string(left.hours()));
  replaceFirst(pattern, "MM", fmt::format("{:02d}", left.minutes()));
  return pattern;
}

void SalePopup::updateView() {
  AbstractPopupScreen::updateView();
  timeLeft_ = TimeSpan(static_cast<double>(DataTypes::getSaleTimeLeft()));
  if (auto field = HudText::find(viewComponent, COUNTER))
    field.setText(countdownText(StringsLibrary::getString(COUNTER).value_or(""), timeLeft_));
}

void SalePopup::postAnimationButtonLogic() {
  AbstractPopupScreen::postAnimationButtonLogic();
  // Presses of the popup's other buttons end here.
  if (!buyButton_ || pressedButton != buyButton_->button()) return;
  ScreenManager* screens = ScreenManager::instance;
  if (screens) screens->showShopScreen(screens->mainScreen);
}

}  // namespace pelloria
