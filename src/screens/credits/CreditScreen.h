// The credits: the people of the Pelloria team who made the game; back leads to the start
// screen or to the map, whichever opened it.
#pragma once

#include "screens/AbstractScreen.h"

namespace tarnquill {
class CustomButton;
}

namespace pelloria {

class CreditScreen : public AbstractScreen {
 public:
  static constexpr const char* CLASS_NAME = "creditsScreen";

  CreditScreen();
  ~CreditScreen() override;

  bool backStartScreen() const { return backStartScreen_; }
  void setBackStartScreen(bool value) { backStartScreen_ = value; }
  void onBackKeyPressed(platform::Event& event) override;

  const std::shared_ptr<tarnquill::CustomButton>& backButton() const { return backButton_; }

 protected:
  void constructView() override;

 private:
  void goBack();

  bool backStartScreen_ = false;
  std::shared_ptr<tarnquill::CustomButton> backButton_;
};

}  // namespace pelloria
