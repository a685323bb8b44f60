// The buy-lives popup: the lives and the time to the next one, a full refill for cheese, a
// request to friends for a life, and the way to the max-lives upgrade once the lives are full.
#pragma once

#include <memory>

#include "screens/AbstractPopupScreen.h"
#include "utils/helpers/HudText.h"

namespace pelloria {

class LivesViewComponent;
class User;

class BuyLivesScreen : public AbstractPopupScreen {
 public:
  static constexpr const char* CLASS_NAME = "buyLivesScreenClip";
  // Friends are asked for a life: a request (101) of item 1.
  static constexpr int MESSAGE_TYPE_REQUEST = 101;
  static constexpr int ITEM_LIFE = 1;
  // The social connect popup's lives layout.
  static constexpr int CONNECT_LIVES = 2;

  BuyLivesScreen();
  ~BuyLivesScreen() override;

  void show() override;
  void updateView() override;

  const std::shared_ptr<AnimatedCustomButton>& buyButton() const { return buyButton_; }
  const std::shared_ptr<AnimatedCustomButton>& askFriendsButton() const { return askFriendsButton_; }
  const std::shared_ptr<AnimatedCustomButton>& viewVideoButton() const { return viewVideoButton_; }
  const std::shared_ptr<AnimatedCustomButton>& upgradeButton() const { return upgradeButton_; }
  const std::shared_ptr<LivesViewComponent>& livesView() const { return livesView_; }
  HudText text(const char* name) const;
  HudText priceText() const { return priceText_; }
  std::shared_ptr<platform::DisplayObject> part(const char* name) const;

 protected:
  void constructView() override;
  void onHidden() override;
  void preAnimationButtonClick(const std::shared_ptr<tarnquill::CustomButton>& button) override;
  void postAnimationButtonLogic() override;

 private:
  void listenToLives(bool on);
  void onLivesChanged();
  void buy();
  void askFriends();

  std::shared_ptr<LivesViewComponent> livesView_;
  std::shared_ptr<AnimatedCustomButton> buyButton_;
  std::shared_ptr<AnimatedCustomButton> askFriendsButton_;
  std::shared_ptr<AnimatedCustomButton> viewVideoButton_;
  std::shared_ptr<AnimatedCustomButton> upgradeButton_;
  HudText priceText_;
  User* listenedUser_ = nullptr;
  std::weak_ptr<void> listenedUserAlive_;
};

}  // namespace pelloria
