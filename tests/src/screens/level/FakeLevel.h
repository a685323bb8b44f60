// A stand-in level controller for the play screen's tests: plain fields, and a count of what it
// was told.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "game/gamefield/GameField.h"
#include "game/gamefield/GameFieldView.h"
#include "game/LevelManager.h"
#include "game/LevelScreenController.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "tarnquill/utils/EnumCodes.h"

namespace pelloria::testing {

// The level controller as the play screen sees it: plain fields, and what it was told.
class FakeLevel : public LevelScreenController, public GameFieldView::Controller {
 public:
  bool playing = true;
  bool paused = false;
  bool tutorial = false;
  LevelProgress* level = nullptr;
  const Task* task = nullptr;
  Restriction* restriction = nullptr;
  int keys = 0;
  int flies = 0;
  std::shared_ptr<GameField> field;
  int score = 0;
  std::vector<int> hamstersOwned;  // indexes owned or lent
  int startNewGameCalls = 0;
  int pauseScreenCalls = 0;
  int unfrozenCalls = 0;
  int scoresChangedCalls = 0;
  int teslaClicks = 0;
  // The gadgets' side: the state, the Tesla calls, aim refreshes and produced bombs.
  LevelManager::State state = LevelManager::STATE_WAITING_FOR_USER_ACTION;
  int teslaActivations = 0;
  std::vector<int> teslaShots;
  int aimColorUpdates = 0;
  int bombsProducedCalls = 0;

  bool isGamePlaying() const override { return playing; }
  bool isPause() const override { return paused; }
  bool tutorialShown() const override { return tutorial; }
  LevelProgress* currentLevelProgress() const override { return level; }
  const Task* currentTask() const override { return task; }
  Restriction* currentRestriction() const override { return restriction; }
  int keysGot() const override { return keys; }
  int fliesCollected() const override { return flies; }
  const GameField* gameField() const override { return field.get(); }
  bool isHamsterBoughtOrBonus(int index) const override {
    return std::find(hamstersOwned.begin(), hamstersOwned.end(), index) != hamstersOwned.end();
  }
  int scores() const override { return score; }
  void addScores(int points) override { score += points; }
  void onScoresChanged() override { ++scoresChangedCalls; }
  void startNewGame() override { ++startNewGameCalls; }
  bool showPauseScreen() override {
    ++pauseScreenCalls;
    return true;
  }
  void onTeslaButtonClick() override { ++teslaClicks; }
  void onUnfrozen() override { ++unfrozenCalls; }
  int levelState() const override { return tarnquill::toCode(state); }
  void onTeslaActivated() override {
    ++teslaActivations;
    state = LevelManager::STATE_TESLA_ACTION;
  }
  void onTeslaShoot(int row) override { teslaShots.push_back(row); }
  void updateAimColor() override { ++aimColorUpdates; }
  void bombProduced() override { ++bombsProducedCalls; }
  // The screens' side, as the real link reaches it.
  bool popupShown() const override { return ScreenManager::instance && ScreenManager::instance->isPopupScreenShown(); }
  void setLongAim(bool on) override {
    if (LevelScreen::instance) LevelScreen::instance->longAim = on;
  }
  void onBallCollision(const BallViewPtr&, CellPoint) override {}
};

}  // namespace pelloria::testing
