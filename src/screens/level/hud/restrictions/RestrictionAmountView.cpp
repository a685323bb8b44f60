// A limit view with the amount left as text.
#include "screens/level/hud/restrictions/RestrictionAmountView.h"

#include "data/restrictions/Restriction.h"
#include "platform/display/Clip.h"

namespace pelloria {

RestrictionAmountView::RestrictionAmountView(std::shared_ptr<platform::Clip> clip) : RestrictionView(std::move(clip)) {}

RestrictionAmountView::~RestrictionAmountView() = default;

// The field is looked up here and not in the constructor, where the virtual getValueTextField and
// textContainer would not yet reach a subclass's overrides.
void RestrictionAmountView::constructView() {
  RestrictionView::constructView();
  textField = getValueTextField();
}

std::shared_ptr<platform::Container> RestrictionAmountView::textContainer() const {
  return viewComponent->getChildByNameAs<platform::Container>("timerTextContainer");
}

HudText RestrictionAmountView::getValueTextField() const { return HudText::find(textContainer(), "text_ballsNumber"); }

int RestrictionAmountView::valueToShow() const { return restriction ? restriction->amountLeft() : 0; }

std::string RestrictionAmountView::convertToString(int value) const { return std::to_string(value); }

void RestrictionAmountView::updateView() {
  RestrictionView::updateView();
  // Keeps the number and not the text, so onUpdate can compare without formatting.
  shownValue = valueToShow();
  textField.setText(convertToString(shownValue));
}

void RestrictionAmountView::onUpdate() {
  // updateView is virtual, so a change seen here also runs the danger test of the balls and time
  // views.
  if (valueToShow() != shownValue) updateView();
}

}  // namespace pelloria
