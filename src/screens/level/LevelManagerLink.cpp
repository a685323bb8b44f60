// The play screen's questions to the level controller.
#include "screens/level/LevelManagerLink.h"

#include "game/LevelManager.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "tarnquill/utils/EnumCodes.h"

namespace pelloria {

// Forwards the play screen's questions and commands to the one LevelManager, read afresh from its
// static instance on each call, so the link holds no state of its own and can outlive the manager.
// Without a manager, commands do nothing and questions answer false, zero, a null pointer or, for
// the level state, the not-started code. Two methods go elsewhere, each behind its own null check:
// the popup question to ScreenManager and the long-aim switch to LevelScreen.
LevelManager* LevelManagerLink::level() { return LevelManager::instance; }

bool LevelManagerLink::isGamePlaying() const { return level() && level()->isGamePlaying; }
bool LevelManagerLink::isPause() const { return level() && level()->isPause; }
bool LevelManagerLink::tutorialShown() const { return level() && level()->tutorialShown(); }
bool LevelManagerLink::popupShown() const {
  return ScreenManager::instance && ScreenManager::instance->isPopupScreenShown();
}
LevelProgress* LevelManagerLink::currentLevelProgress() const {
  return level() ? level()->currentLevelProgress : nullptr;
}
const Task* LevelManagerLink::currentTask() const { return level() ? level()->currentTask() : nullptr; }
Restriction* LevelManagerLink::currentRestriction() const { return level() ? level()->currentRestriction() : nullptr; }
int LevelManagerLink::keysGot() const { return level() ? level()->keysGot : 0; }
int LevelManagerLink::fliesCollected() const { return level() ? level()->fliesCollected() : 0; }
// The manager's smart pointer keeps ownership; the bare pointer handed out is good only while the
// manager holds this same field.
const GameField* LevelManagerLink::gameField() const { return level() ? level()->gameField.get() : nullptr; }
int LevelManagerLink::scores() const { return level() ? level()->scoresManager.scores() : 0; }

void LevelManagerLink::addScores(int points) {
  if (level()) level()->scoresManager.addScores(points);
}

void LevelManagerLink::onScoresChanged() {
  if (level()) level()->onScoresChanged();
}

void LevelManagerLink::startNewGame() {
  if (level()) level()->startNewGame();
}

bool LevelManagerLink::showPauseScreen() { return level() && level()->showPauseScreen(); }

void LevelManagerLink::onTeslaButtonClick() {
  if (level()) level()->onTeslaButtonClick();
}

void LevelManagerLink::onUnfrozen() {
  if (level()) level()->onUnfrozen();
}

int LevelManagerLink::levelState() const {
  // The fallback state passes through the same toCode as a live one, so callers compare a single
  // set of codes.
  return tarnquill::toCode(level() ? level()->state : LevelManager::STATE_NOT_STARTED);
}

void LevelManagerLink::onTeslaActivated() {
  if (level()) level()->onTeslaActivated();
}

void LevelManagerLink::onTeslaShoot(int row) {
  if (level()) level()->onTeslaShoot(row);
}

void LevelManagerLink::updateAimColor() {
  if (level()) level()->updateAimColor();
}

void LevelManagerLink::bombProduced() {
  if (level()) level()->bombProduced();
}

void LevelManagerLink::setLongAim(bool on) {
  if (LevelScreen::instance) LevelScreen::instance->longAim = on;
}

}  // namespace pelloria
