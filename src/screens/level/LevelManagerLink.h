// The level controller as the play screen's views reach it: each question goes to the one
// `LevelManager` of the run (none once it has gone).
#pragma once

#include "game/LevelScreenController.h"

namespace pelloria {

class LevelManager;

class LevelManagerLink : public LevelScreenController {
 public:
  bool isGamePlaying() const override;
  bool isPause() const override;
  bool tutorialShown() const override;
  bool popupShown() const override;
  LevelProgress* currentLevelProgress() const override;
  const Task* currentTask() const override;
  Restriction* currentRestriction() const override;
  int keysGot() const override;
  int fliesCollected() const override;
  const GameField* gameField() const override;
  int scores() const override;
  void addScores(int points) override;
  void onScoresChanged() override;
  void startNewGame() override;
  bool showPauseScreen() override;
  void onTeslaButtonClick() override;
  void onUnfrozen() override;
  int levelState() const override;
  void onTeslaActivated() override;
  void onTeslaShoot(int row) override;
  void updateAimColor() override;
  void bombProduced() override;
  void setLongAim(bool on) override;

 private:
  static LevelManager* level();
};

}  // namespace pelloria
