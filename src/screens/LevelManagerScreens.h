// The screen manager as the level controller reaches it: the pause popup, the end popups of a
// level and the tutorial popups.
#pragma once

#include "game/LevelManager.h"

namespace pelloria {

class ScreenManager;

class LevelManagerScreens : public LevelManager::Screens {
 public:
  explicit LevelManagerScreens(ScreenManager& screens) : screens_(screens) {}

  void showPauseScreen() override;
  void showWinScreen(LevelProgress& level) override;
  void showLostScreen(LevelProgress& level, const std::shared_ptr<Restriction>& reason) override;
  // None until the tutorial popups exist: the level then goes on without them.
  tarnquill::CallbackEventDispatcher* showTutorialPopup(Tutorial& tutorial) override;
  tarnquill::CallbackEventDispatcher* showCustomTutorialPopup(TutorialStartLevelCustom& tutorial) override;

 private:
  ScreenManager& screens_;
};

}  // namespace pelloria
