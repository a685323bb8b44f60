// What the play screen, its head-up display, its goal popup and the cannon ask of the level
// controller. The level controller derives from it; tests give a small stand-in.
#pragma once

#include "tarnquill/utils/Service.h"

namespace pelloria {

class GameField;
class LevelProgress;
class Restriction;
class Task;

// `instance`: the one controller of the run.
class LevelScreenController : public tarnquill::Service<LevelScreenController> {
 public:
  LevelScreenController() {}
  virtual ~LevelScreenController() = default;

  // True from the start of play until the game stops.
  virtual bool isGamePlaying() const = 0;
  // The level's frame step is skipped.
  virtual bool isPause() const = 0;
  // A tutorial popup that the level opened is up.
  virtual bool tutorialShown() const { return false; }
  // A popup is current over the play screen: the gadgets take no tap or key.
  virtual bool popupShown() const { return false; }

  // The level being played or last built; none before the first.
  virtual LevelProgress* currentLevelProgress() const = 0;
  virtual const Task* currentTask() const = 0;
  virtual Restriction* currentRestriction() const = 0;
  // The level's stored keys plus those collected in this attempt.
  virtual int keysGot() const = 0;
  virtual int fliesCollected() const = 0;
  // The level's field model; none before the first level.
  virtual const GameField* gameField() const = 0;
  // Owned or lent for this level (Vozuv 0, Runner 1, Psycho 2, Dizeviruvizo 3). By default
  // the player record's hamster.
  virtual bool isHamsterBoughtOrBonus(int hamsterIndex) const;

  // The level's score, and points added as they are (no combo).
  virtual int scores() const = 0;
  virtual void addScores(int points) = 0;
  // The score bar has shown a new score.
  virtual void onScoresChanged() {}

  // The goal popup has gone: the opening pan, the count-down, then play.
  virtual void startNewGame() = 0;
  // The back key on the play screen: pauses and shows the pause popup when it may.
  virtual bool showPauseScreen() = 0;
  // The stand-alone Tesla booster button was tapped.
  virtual void onTeslaButtonClick() {}
  // The cannon has thawed.
  virtual void onUnfrozen() {}

  // The hamsters' gadgets. The number of the controller's `LevelManager::State`.
  virtual int levelState() const { return 0; }
  // The Tesla tower has set off; its lightning has struck the row.
  virtual void onTeslaActivated() {}
  virtual void onTeslaShoot(int row) { (void)row; }
  // The cannon's first ball changed (Runner's bomb): the aim takes its colour again.
  virtual void updateAimColor() {}
  // Runner's production effect has ended.
  virtual void bombProduced() {}
  // Vozuv's long aim is on or off: the play screen draws the aiming line twice as long.
  virtual void setLongAim(bool on) { (void)on; }

 private:
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
