// The level's score and its combo chain.
#include "game/ScoresManager.h"

#include <algorithm>

#include "game/balls/color/ColorBall.h"
#include "platform/time/Clock.h"

namespace pelloria {

// Keeps the level's score and multiplies matched points by a combo that grows while scoring
// matches follow closely; a late match or onNonResultiveShot starts the chain again.
ScoresManager::ScoresManager(Bar* scoresBar) : scoresBar_(scoresBar) { reset(); }

void ScoresManager::reset() {
  setScores(0);
  matchesInTime_ = 0;
  lastScoresTime_ = -1;
}

void ScoresManager::setScores(int newScores) {
  scores_ = newScores;
  if (scoresBar_) scoresBar_->setScores(scores_);
}

void ScoresManager::addScores(int newScores) { setScores(scores_ + newScores); }

int ScoresManager::getColorBallMatchedScore(const ColorBall& ball) {
  return ball.getRemovesLeft() <= 1 ? SCORES_PER_DESTROY : 0;
}

void ScoresManager::onColorBallsMatched(const std::vector<std::shared_ptr<ColorBall>>& balls) {
  int sum = 0;
  for (const auto& ball : balls) {
    if (ball) sum += getColorBallMatchedScore(*ball);
  }
  onColorBallsMatchedScoresCollected(sum);
}

int ScoresManager::combo() const { return std::min(MAX_COMBO, matchesInTime_ / matchesForCombo + 1); }

void ScoresManager::onColorBallsMatchedScoresCollected(int points) {
  // A match worth nothing, such as balls that all need further removals, neither extends nor
  // breaks the chain.
  if (points == 0) return;
  const int64_t now = platform::Clock::millis();
  const int64_t gap = now - lastScoresTime_;
  if (lastScoresTime_ > 0 && gap <= COMBO_DURATION) {
    if (matchesInTime_ < MAX_COMBO * matchesForCombo) {
      // Counted before the points are added, so the match that reaches a new step is already paid
      // at the higher combo.
      ++matchesInTime_;
      if (matchesInTime_ % matchesForCombo == 0 && onComboChanged) onComboChanged(combo());
    }
  } else {
    matchesInTime_ = 0;
  }
  lastScoresTime_ = now;
  addScores(points * std::max(1, combo()));
}

void ScoresManager::onNonResultiveShot() {
  matchesInTime_ = 0;
  // Zero fails the > 0 test, so the next scoring match starts at combo 1 however soon it comes.
  lastScoresTime_ = 0;
}

}  // namespace pelloria
