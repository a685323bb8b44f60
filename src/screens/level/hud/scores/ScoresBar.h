// The score bar of the head-up display: the score, the progress toward the star scores and
// the three stars earned so far.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "game/ScoresManager.h"
#include "screens/level/hud/scores/ScoreStar.h"
#include "screens/level/hud/scores/ScoresProgress.h"
#include "utils/helpers/HudText.h"
#include "utils/viewmanagers/AbstractViewManager.h"

namespace pelloria {

class ScoresBar : public AbstractViewManager, public ScoresManager::Bar {
 public:
  explicit ScoresBar(std::shared_ptr<platform::Clip> clip);
  ~ScoresBar() override;

  // The text, the band and the stars of the score, then the level controller's onScoresChanged.
  void setScores(int newScores) override;
  // The level's star scores, ascending; none before the first level.
  const std::optional<std::vector<int>>& targetScores() const { return targetScores_; }
  void setTargetScores(std::vector<int> value) { targetScores_ = std::move(value); }

  int scores = 0;
  HudText scoresText;
  std::shared_ptr<ScoresProgress> progressBar;
  std::array<std::shared_ptr<ScoreStar>, 3> stars;

 protected:
  void constructView() override;

 private:
  std::optional<std::vector<int>> targetScores_;
};

}  // namespace pelloria
