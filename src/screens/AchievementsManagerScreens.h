// The screen manager as the trophies reach it: its trophy popup and the way to show it.
#pragma once

#include "data/achievements/AchievementsScreens.h"

namespace pelloria {

class ScreenManager;

class AchievementsManagerScreens : public AchievementsScreens {
 public:
  explicit AchievementsManagerScreens(ScreenManager& screens) : screens_(screens) {}

  // None before the popup is built.
  tarnquill::CallbackEventDispatcher* trophyWonPopup() override;
  void showTrophyWonPopup(Achievement& trophy) override;

 private:
  ScreenManager& screens_;
};

}  // namespace pelloria
