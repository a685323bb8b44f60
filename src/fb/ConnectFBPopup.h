// The prompt to connect to the social network: why it helps (friends send lives, friends send
// lock picks, friends hear of a trophy) and a connect button that opens the connecting popup.
#pragma once

#include <memory>
#include <string>

#include "screens/AbstractPopupScreen.h"

namespace platform {
class DisplayObject;
}

namespace pelloria {

class ConnectingFBPopup;

class ConnectFBPopup : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "connectToFacebookScreenClip";
  static constexpr int SCREEN_LIVES_HELP = 2;
  static constexpr int SCREEN_UNLOCK_HELP = 3;
  static constexpr int SCREEN_TROPHY_BOAST = 4;

  ConnectFBPopup();
  ~ConnectFBPopup() override;

  // The named part of the popup's clip (tests and roads look at them).
  std::shared_ptr<platform::DisplayObject> part(const std::string& name) const;
  const std::shared_ptr<AnimatedCustomButton>& connectButton() const { return connectButton_; }

 protected:
  void constructView() override;
  // Connect opens the connecting popup over the prompt; any other button hides the prompt.
  void preAnimationButtonClick(const std::shared_ptr<tarnquill::CustomButton>& button) override;
  void postAnimationButtonLogic() override;

 private:
  void onConnectingHidden();
  void stopListening();

  std::shared_ptr<AnimatedCustomButton> connectButton_;
  // The connecting popup this prompt opened, until it has hidden.
  std::weak_ptr<ConnectingFBPopup> connecting_;
};

}  // namespace pelloria
