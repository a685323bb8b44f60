// The sale popup: the days, hours and minutes left of the sale, and the way to the shop.
#pragma once

#include <memory>
#include <string>

#include "screens/AbstractPopupScreen.h"
#include "utils/TimeSpan.h"

namespace pelloria {

class SalePopup : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "saleScreenClip";
  static constexpr const char* COUNTER = "timeLeftCounter";

  SalePopup();
  ~SalePopup() override;

  // Writes the countdown once per showing.
  void updateView() override;

  // The counter's text: the first "DD", "HH" and "MM" of the pattern replaced by the whole
  // days, the hours of the day and the minutes of the hour (the minutes with two digits).
  static std::string countdownText(std::string pattern, const TimeSpan& left);

  const std::shared_ptr<AnimatedCustomButton>& buyButton() const { return buyButton_; }
  const TimeSpan& timeLeft() const { return timeLeft_; }

 protected:
  void constructView() override;
  void postAnimationButtonLogic() override;

 private:
  std::shared_ptr<AnimatedCustomButton> buyButton_;
  TimeSpan timeLeft_;
};

}  // namespace pelloria
