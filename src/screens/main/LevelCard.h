// A level's card on the map: a button showing the level's number, its kind of limit, its stars
// and keys, with a pin, a gift mark, the player's photo where the player stands and the
// friends' photos where they stand; a locked level shows its locked card instead.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "platform/display/Point.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace platform {
class Container;
class DisplayObject;
}  // namespace platform

namespace pelloria {

class FriendsGrid;
class LevelProgress;
class PinView;
class UserIcon;

class LevelCard : public tarnquill::CustomButton {
 public:
  static constexpr int STATE_NONE = 0;
  static constexpr int STATE_ANIMATING = 1;
  // The art wrapped around a star that pops, and around a card that unfolds.
  static constexpr const char* POP_ANIMATION = "popupImgAnim";
  static constexpr const char* POP_CONTAINER = "popupImgClip";
  static constexpr const char* PAPER_ANIMATION = "lvl_paper_anim";
  static constexpr const char* PAPER_CONTAINER = "paperContainer";
  // Seconds the completion pauses when no star is new.
  static constexpr double NO_STAR_PAUSE = 3;

  // The page's children of one level.
  struct Parts {
    std::shared_ptr<platform::Clip> card;
    std::shared_ptr<platform::DisplayObject> locked;
    std::shared_ptr<platform::Clip> pin;
    std::shared_ptr<platform::Clip> playerIcon;
    std::shared_ptr<platform::Clip> friendIcon;
    std::shared_ptr<platform::DisplayObject> gift;
  };

  explicit LevelCard(const Parts& parts);
  ~LevelCard() override;

  void setLevelProgress(LevelProgress* level);
  LevelProgress* getLevelProgress() const { return level_; }
  void updateView();
  // The friends standing at this level go to its grid.
  void updateFriendView();
  // The highlight and the player's photo.
  void setAsCurrent();
  void hidePlayerIcon();
  // Where the player's photo stands, in stage coordinates.
  platform::Point getUserIconPosition() const;
  // The stars won anew pop one frame apart (or a 3 s pause without one); then the callback.
  void showCompleteAnimation(std::function<void()> callback);
  // The card unfolds from paper while its pin loses its lock; then the callback.
  void showUnlockAnimation(std::function<void()> callback);

  // Reacts only while its level is open.
  void activate() override;
  // Stops reacting, and the friends' grid closes at once.
  void deactivate() override;

  int cardState() const { return cardState_; }
  bool isAnimating() const { return cardState_ == STATE_ANIMATING; }
  const std::shared_ptr<PinView>& pin() const { return pin_; }
  FriendsGrid& friendsGrid() const { return *friendsGrid_; }
  const std::shared_ptr<UserIcon>& playerIcon() const { return playerIcon_; }
  bool isPlayerIconShown() const;
  bool isHighlightShown() const;
  // The page child shown for a locked level.
  const std::shared_ptr<platform::DisplayObject>& lockedClip() const { return locked_; }
  std::shared_ptr<platform::DisplayObject> part(const char* name) const;

 protected:
  // The kind's background follows the button's state frames.
  void updateState() override;
  // A press on the card goes on to the map below it, so that a drag can start on a card.
  void mouseHandler(platform::Event& event) override;

 private:
  void showRestriction();
  void popNextStar();
  void endCompleteAnimation();
  void endUnlockAnimation();

  LevelProgress* level_ = nullptr;
  int cardState_ = STATE_NONE;
  std::shared_ptr<platform::DisplayObject> locked_;
  std::shared_ptr<platform::DisplayObject> lockedNumber_;
  std::shared_ptr<platform::DisplayObject> gift_;
  std::shared_ptr<platform::Clip> playerIconClip_;
  std::shared_ptr<UserIcon> playerIcon_;
  std::unique_ptr<FriendsGrid> friendsGrid_;
  std::shared_ptr<PinView> pin_;
  std::shared_ptr<platform::DisplayObject> number_;
  std::shared_ptr<platform::DisplayObject> highlight_;
  // The backgrounds of the kinds 0 (laser only), 1 (balls) and 2 (time).
  std::array<std::shared_ptr<platform::Clip>, 3> backgrounds_;
  std::array<std::shared_ptr<platform::DisplayObject>, 3> stars_;
  std::shared_ptr<platform::DisplayObject> keyNail_;
  std::shared_ptr<platform::DisplayObject> keyBg_;
  std::shared_ptr<platform::DisplayObject> keysNumber_;
  std::shared_ptr<platform::DisplayObject> someKeys_;
  std::shared_ptr<platform::DisplayObject> allKeys_;
  std::function<void()> callback_;
  // The wrappers of a running animation.
  std::shared_ptr<platform::Clip> paper_;
  std::array<std::shared_ptr<platform::Clip>, 3> pops_;
  int starsToPop_ = 0;
  int starsPopped_ = 0;
};

}  // namespace pelloria
