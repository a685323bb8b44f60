// The level's score: popped colour balls times a combo that grows while pops follow within
// two seconds, up to x5, and every other point as it comes; each change goes to the score bar.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pelloria {

class ColorBall;

class ScoresManager {
 public:
  // What the score shows on: the head-up display's score bar.
  class Bar {
   public:
    virtual ~Bar() = default;
    virtual void setScores(int scores) = 0;
  };

  static constexpr int COMBO_DURATION = 2000;
  static constexpr int MAX_COMBO = 5;
  static constexpr int SCORES_PER_DESTROY = 10;

  // Keeps the bar (none: nothing is shown), then resets.
  explicit ScoresManager(Bar* scoresBar = nullptr);

  // Score 0, no chain.
  void reset();
  void setScores(int newScores);
  // Points as they are, without the combo.
  void addScores(int newScores);
  // 10 for a ball whose last layer goes, else 0.
  static int getColorBallMatchedScore(const ColorBall& ball);
  // One scoring of a popped group (counted before the balls lose their layers).
  void onColorBallsMatched(const std::vector<std::shared_ptr<ColorBall>>& balls);
  // One scoring: the chain grows or starts anew, then the points times the combo are added.
  // Nothing at all for 0 points.
  void onColorBallsMatchedScoresCollected(int points);
  // A colour shot that popped nothing: the chain breaks.
  void onNonResultiveShot();

  int scores() const { return scores_; }
  // min(5, chained scorings + 1).
  int combo() const;

  // Told each time the combo rises (the level controller).
  std::function<void(int combo)> onComboChanged;
  Bar* scoresBar() const { return scoresBar_; }
  void setScoresBar(Bar* bar) { scoresBar_ = bar; }

 private:
  static constexpr int matchesForCombo = 1;

  Bar* scoresBar_ = nullptr;
  int scores_ = 0;
  int matchesInTime_ = 0;
  // The millisecond clock at the last scoring; -1 after a reset, 0 after a miss: no chain.
  int64_t lastScoresTime_ = -1;
};

}  // namespace pelloria
