// The connecting popup: asks the social layer to connect, then synchronises the player's record
// for the account, and shows connecting, connected or the error.
#pragma once

#include <memory>
#include <string>

#include "screens/AbstractPopupScreen.h"

namespace platform {
class Clip;
class DisplayObject;
}  // namespace platform

namespace pelloria {

class ConnectingFBPopup : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "connectingPopupClip";
  // The appear animation of the checkmark and the cross, and the clip it takes them into.
  static constexpr const char* PART_ANIMATION = "popupImgAnim";
  static constexpr const char* PART_ANIMATION_CONTAINER = "popupImgClip";
  static constexpr int STATE_CONNECTING = 1;
  static constexpr int STATE_CONNECTED = 2;
  static constexpr int STATE_ERROR = 3;

  ConnectingFBPopup();
  ~ConnectingFBPopup() override;

  int state() const { return state_; }
  // Every write redraws.
  void setState(int value);
  // Draws the state; the base calls it before each show.
  void updateView() override;

  // The named part of the popup's clip (tests and roads look at them).
  std::shared_ptr<platform::DisplayObject> part(const std::string& name) const;
  const std::shared_ptr<platform::Clip>& connectionAnim() const { return connectionAnim_; }
  const std::shared_ptr<AnimatedCustomButton>& okButton() const { return okButton_; }

 protected:
  void constructView() override;
  // Connecting starts once the show animation has ended.
  void onShown() override;

 private:
  void draw();
  void onMarkShown();
  void listen(bool on);
  void onConnectionFailed();
  void onSocialInited();
  void onSynced();

  int state_ = STATE_CONNECTING;
  std::shared_ptr<platform::Clip> connectionAnim_;
  std::shared_ptr<AnimatedViewManager> checkmark_;
  std::shared_ptr<AnimatedViewManager> cross_;
  std::shared_ptr<AnimatedCustomButton> okButton_;
  // The part whose appear animation brings in the OK button, while it plays.
  std::shared_ptr<AnimatedViewManager> waitingMark_;
  bool listening_ = false;
};

}  // namespace pelloria
