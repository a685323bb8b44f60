// A limit view that writes what is left of the limit as text.
#pragma once

#include <memory>
#include <string>

#include "screens/level/hud/restrictions/RestrictionView.h"
#include "utils/helpers/HudText.h"

namespace pelloria {

class RestrictionAmountView : public RestrictionView {
 public:
  explicit RestrictionAmountView(std::shared_ptr<platform::Clip> clip);
  ~RestrictionAmountView() override;

  // The value written, then the text.
  void updateView() override;
  // Refreshes when the value to show has changed.
  void onUpdate() override;
  // The limit's amount left; 0 without a limit.
  virtual int valueToShow() const;
  virtual std::string convertToString(int value) const;

  HudText textField;
  int shownValue = -1;

 protected:
  void constructView() override;
  // Which text field: by default "text_ballsNumber" inside "timerTextContainer".
  virtual HudText getValueTextField() const;
  // The text field's container.
  virtual std::shared_ptr<platform::Container> textContainer() const;
};

}  // namespace pelloria
