// The base of the yes-or-no popups: OK and No only report; the popup that opened it decides
// what follows. The back key counts as No.
#pragma once

#include <memory>

#include "screens/AbstractPopupScreen.h"

namespace pelloria {

class ConfirmationScreen : public AbstractPopupScreen {
 public:
  static constexpr const char* EVENT_CONFIRMED = "EVENT_CONFIRM";
  static constexpr const char* EVENT_CANCEL = "EVENT_CANCEL";

  ConfirmationScreen(std::shared_ptr<platform::Clip> art, std::shared_ptr<platform::Clip> animation,
                     ScreenConfigs::TextList textList);

  // Taken, whatever the art holds, and answered as No.
  void onBackKeyPressed(platform::Event& event) override;

  // The last answer: OK true, No false.
  bool isConfirmed = false;

  const std::shared_ptr<AnimatedCustomButton>& okButton() const { return okButton_; }
  const std::shared_ptr<AnimatedCustomButton>& noButton() const { return noButton_; }

 protected:
  void constructView() override;
  // "EVENT_CONFIRM" with the popup as the dispatcher.
  virtual void onOk();
  // "EVENT_CANCEL".
  virtual void onNo();

  std::shared_ptr<AnimatedCustomButton> okButton_;
  std::shared_ptr<AnimatedCustomButton> noButton_;
};

}  // namespace pelloria
