// The no-cheese popup: the balance does not cover a purchase; its button leads to the shop,
// which returns to the screen remembered here.
#pragma once

#include <memory>

#include "screens/AbstractPopupScreen.h"

namespace pelloria {

class NoCheeseScreen : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "noPeanutsScreenClip";

  NoCheeseScreen();
  ~NoCheeseScreen() override;

  // The screen the shop goes back to; replaced at each showing.
  std::shared_ptr<AbstractViewManager> prevScreen;

  const std::shared_ptr<AnimatedCustomButton>& shopButton() const { return shopButton_; }

 protected:
  void constructView() override;
  void postAnimationButtonLogic() override;

 private:
  std::shared_ptr<AnimatedCustomButton> shopButton_;
};

}  // namespace pelloria
