// The safe in front of an experiment on the map: the keys collected against the keys needed,
// the attention it draws when it can be opened, its refusal while the previous experiment is
// unfinished, the way to the unlock popup, and its opening.
#pragma once

#include <memory>
#include <vector>

#include "platform/display/Point.h"
#include "utils/helpers/HudText.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class ExperimentProgress;
class FrameHelper;
class Friend;
class FriendsGrid;
class UserIcon;

class SafeView : public AbstractViewManager {
 public:
  static constexpr int STATE_CLOSED = 0;
  static constexpr int STATE_OPEN = 1;
  static constexpr int STATE_CLOSED_SHOWING = 2;
  static constexpr int STATE_CLOSED_SHOWN = 3;
  static constexpr int STATE_CLOSED_HIDING = 4;

  static constexpr const char* LABEL_CLOSED = "closed";
  static constexpr const char* LABEL_OPEN = "open";
  static constexpr const char* LABEL_SNEAK = "sneak";
  static constexpr const char* LABEL_SNEAK_OPEN = "sneak_open";
  // Seconds the refusal stands at its height before it returns by itself.
  static constexpr double SNEAK_SHOWN_TIME = 5;
  // A touch tap, which some platforms report besides the click of the same tap.
  static constexpr const char* TOUCH_TAP = "touchTap";
  static constexpr const char* TAP_SOUND = "sfx_btnTapped01";

  // The page's "chest" with its neighbours "playerIcon_chest" and "friendIcon_chest".
  SafeView(std::shared_ptr<platform::Clip> chest, std::shared_ptr<platform::Clip> playerIcon,
           std::shared_ptr<platform::Clip> friendIcon);
  ~SafeView() override;

  ExperimentProgress* experiment() const { return experiment_; }
  void setExperiment(ExperimentProgress* experiment);

  void updateView();
  // The friends standing at this safe (position 100 of its experiment) go to its grid.
  void updateFriendView();
  void setFriends(const std::vector<std::shared_ptr<Friend>>& friends);
  // The player's photo at the safe.
  void setAsCurrent();
  void hidePlayerIcon();
  // Where the player's photo stands, in stage coordinates.
  platform::Point getUserIconPosition() const;
  // The opening, then the experiment's start comics.
  void showUnlockAnimation();
  // While the map is dragged: the friends' grid closes at once and taps are not heard.
  void deactivate();
  // Taps are heard again after the buttons' re-arming delay.
  void activate();

  int state() const { return state_; }
  FriendsGrid& friendsGrid() const { return *friendsGrid_; }
  const std::shared_ptr<UserIcon>& playerIcon() const { return playerIcon_; }
  bool isAttentionShown() const;
  bool isPlayerIconShown() const;

 private:
  void onTap();
  void startSneak();
  void onSneakShown();
  void startSneakReturn();
  void onSneakReturned();
  void onOpeningPlayed();
  void enableTaps();
  // The experiment is a placeholder of one still to come.
  bool isPlaceholder() const;
  void showKeys(bool on);

  ExperimentProgress* experiment_ = nullptr;
  int state_ = STATE_CLOSED;
  std::shared_ptr<platform::DisplayObject> keysRow_;
  HudText keysTotal_;
  HudText keysTarget_;
  std::shared_ptr<platform::Clip> openingAnim_;
  std::shared_ptr<platform::DisplayObject> attentionAnim_;
  std::shared_ptr<platform::Clip> playerIconClip_;
  std::shared_ptr<UserIcon> playerIcon_;
  std::unique_ptr<FriendsGrid> friendsGrid_;
  std::unique_ptr<FrameHelper> frames_;
  std::unique_ptr<FrameHelper> openingFrames_;
  bool tapsEnabled_ = true;
  // The frame of the last tap heard: a second report of the same tap is dropped.
  int64_t lastTapFrame_ = -1;
};

}  // namespace pelloria
