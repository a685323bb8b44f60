// The trophy popup as the trophies see it; the screen manager fills it once its popups exist.
#pragma once

namespace tarnquill {
class CallbackEventDispatcher;
}

namespace pelloria {

class Achievement;

class AchievementsScreens {
 public:
  virtual ~AchievementsScreens() = default;

  // The screen manager's trophy popup, which reports "EVENT_HIDDEN_POST_LOGIC" once it has
  // hidden; none while it is not built.
  virtual tarnquill::CallbackEventDispatcher* trophyWonPopup() = 0;
  // Shows the trophy popup as an overlay with the trophy.
  virtual void showTrophyWonPopup(Achievement& trophy) = 0;
};

}  // namespace pelloria
