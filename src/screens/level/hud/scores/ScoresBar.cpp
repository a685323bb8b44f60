// The score bar: the score, its band toward the next star score and the stars earned.
#include "screens/level/hud/scores/ScoresBar.h"

#include "platform/display/Clip.h"
#include "game/LevelScreenController.h"

namespace pelloria {

ScoresBar::ScoresBar(std::shared_ptr<platform::Clip> clip)
    : AbstractViewManager(clip ? std::move(clip) : std::make_shared<platform::Clip>()) {}

ScoresBar::~ScoresBar() = default;

void ScoresBar::constructView() {
  AbstractViewManager::constructView();
  scoresText = HudText::find(viewComponent, "scoresText");
  progressBar = std::make_shared<ScoresProgress>(viewComponent->getChildByNameAs<platform::Clip>("progressBar"));
  for (size_t i = 0; i < stars.size(); ++i) {
    // ScoreStar replaces a missing clip with an empty one, so setScores can use each star without
    // a null test.
    stars[i] = std::make_shared<ScoreStar>(
        viewComponent->getChildByNameAs<platform::Clip>("scorestar" + std::to_string(i + 1)));
  }
}

void ScoresBar::setScores(int newScores) {
  scores = newScores;
  scoresText.setText(std::to_string(newScores));
  // Returns before the stars and the report to the controller. The code below relies on at least
  // one target, as count - 1 is used as an index.
  if (!targetScores_ || targetScores_->empty()) {
    progressBar->setProgress(0);
    return;
  }
  const std::vector<int>& targets = *targetScores_;
  const int count = static_cast<int>(targets.size());
  // The targets must rise, since counting stops at the first one not reached.
  int reached = 0;
  while (reached < count && newScores >= targets[static_cast<size_t>(reached)]) ++reached;
  if (reached < count) {
    // With targets 1000, 3000 and 6000, a score of 2000 has reached 1, so the band runs from 1000
    // to 3000 and is half full. At 7000 all are reached and band 2 shows full.
    const int from = reached > 0 ? targets[static_cast<size_t>(reached - 1)] : 0;
    const int to = targets[static_cast<size_t>(reached)];
    // A band of no width counts as full.
    const double fraction = to > from ? static_cast<double>(newScores - from) / (to - from) : 1.0;
    progressBar->setProgressImmediately(fraction, reached);
  } else {
    progressBar->setProgressImmediately(1, count - 1);
  }
  for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
    const auto& star = stars[static_cast<size_t>(i)];
    if (i < reached) {
      // setScores may run again while a star appears, so one already under way is left alone.
      if (!star->isShowing() && !star->isShown()) star->show();
    } else if (!star->isHidden()) {
      // A score that has dropped below a target takes its star away again.
      star->hide();
    }
  }
  // Comes last, so the controller finds the bar and stars already updated.
  if (LevelScreenController::instance) LevelScreenController::instance->onScoresChanged();
}

}  // namespace pelloria
