// The popup of a safe: the previous experiment's keys against the keys the safe needs, the
// friends who sent a ticket, and the three ways in: keys, three tickets, or cheese for each
// missing key.
#pragma once

#include <array>
#include <memory>

#include "screens/AbstractPopupScreen.h"

namespace pelloria {

class ExperimentProgress;
class FrameHelper;
class SafeView;

class UnlockExperimentScreen : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "experimentUnlockScreenClip";
  static constexpr int FRIEND_SLOTS = 3;
  // The pop around the keys text while the cheese is paid.
  static constexpr const char* KEYS_ANIMATION = "popupImgAnim";
  static constexpr const char* KEYS_ANIMATION_CONTAINER = "popupImgClip";
  // The request for a key, to friends.
  static constexpr int MESSAGE_REQUEST = 101;
  // The social connect popup's type that asks for help with a safe.
  static constexpr int CONNECT_UNLOCK = 3;

  UnlockExperimentScreen();
  ~UnlockExperimentScreen() override;

  // The safe, and the experiment behind it.
  void setSafeView(const std::shared_ptr<SafeView>& safe);
  const std::shared_ptr<SafeView>& safeView() const { return safe_; }
  void setExperiment(ExperimentProgress* experiment) { experiment_ = experiment; }
  ExperimentProgress* experiment() const { return experiment_; }
  void updateView() override;
  // Opens the experiment without payment, then the safe's opening.
  void unlockExperiment();
  bool unlockedByCheese() const { return unlockedByCheese_; }

  const std::shared_ptr<AnimatedCustomButton>& buyButton() const { return buyButton_; }
  const std::shared_ptr<AnimatedCustomButton>& askFriendsButton() const { return askButton_; }
  const std::shared_ptr<AnimatedCustomButton>& unlockButton() const { return unlockButton_; }
  std::shared_ptr<platform::DisplayObject> part(const char* name) const;
  // Whether the popup offers the way in by keys or by tickets (else: not ready).
  bool isReady() const { return ready_; }

 protected:
  void constructView() override;
  // Buy and ask keep the popup open; every other button closes it.
  void preAnimationButtonClick(const std::shared_ptr<tarnquill::CustomButton>& button) override;
  void postAnimationButtonLogic() override;
  // Once closed after paying, the safe opens.
  void onHidden() override;

 private:
  void onBuy();
  void onAskFriends();
  void onKeysAnimationPlayed();
  void setReady(bool ready);
  bool isReadyByKeys() const;
  void setShown(const char* name, bool shown) const;

  std::shared_ptr<SafeView> safe_;
  ExperimentProgress* experiment_ = nullptr;
  bool unlockedByCheese_ = false;
  bool ready_ = false;
  std::shared_ptr<AnimatedCustomButton> buyButton_;
  std::shared_ptr<AnimatedCustomButton> askButton_;
  std::shared_ptr<AnimatedCustomButton> unlockButton_;
  std::shared_ptr<platform::DisplayObject> keysNumber_;
  std::shared_ptr<platform::DisplayObject> priceText_;
  std::array<std::shared_ptr<platform::Clip>, FRIEND_SLOTS> friendSlots_;
  std::array<std::shared_ptr<platform::DisplayObject>, FRIEND_SLOTS> checkmarks_;
  std::shared_ptr<platform::Clip> keysAnimation_;
  std::unique_ptr<FrameHelper> keysFrames_;
};

}  // namespace pelloria
