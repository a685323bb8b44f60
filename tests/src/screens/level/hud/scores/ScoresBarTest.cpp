// The score bar: its text, the band toward the next star score and the stars earned.
#include "screens/level/hud/scores/ScoresBar.h"

#include "src/screens/level/LevelScreenFixture.h"

namespace pelloria::testing {
namespace {

// Checks the score bar by setting star scores, then a score, and comparing the clip's frame with
// one worked out from the bar's own periods. setTargetScores comes before setScores wherever bands
// or stars are expected to move. The fake level counts the score notices it receives, which shows
// when the bar reports a change.
class ScoresBarTest : public LevelScreenTest {
 protected:
  ScoresBar& bar() { return *screen->scoresBar(); }
  int frame() { return bar().progressBar->viewComponent->currentFrame(); }
  // The frame of a fraction of a band as the art lays the bands out.
  int bandFrame(int band, double fraction) {
    const auto& p = bar().progressBar->periods[static_cast<size_t>(band)];
    // A fraction of 1 gives startFrame + frames, which in the last band could lie past the end of
    // the clip, hence the cap.
    return std::min(p.startFrame + static_cast<int>(p.frames * fraction),
                    bar().progressBar->viewComponent->totalFrames());
  }
  std::vector<bool> starsEarned() {
    std::vector<bool> out;
    for (const auto& star : bar().stars) out.push_back(star->isShowing() || star->isShown());
    return out;
  }
};

TEST_F(ScoresBarTest, TheBandAndTheStarsFollowTheScore) {
  struct Row {
    std::vector<int> targets;
    int score;
    int band;
    double fraction;
    std::vector<bool> stars;
  };
  // The fraction is the score's way through its band: 1200 lies between 1000 and 2500, so it is
  // 200 / 1500 of band 1. Reaching a star score exactly earns the star and opens the next band,
  // while a score past the last one keeps the last band full.
  const Row rows[] = {
      {{1000, 2500, 4000}, 0, 0, 0, {false, false, false}},
      {{1000, 2500, 4000}, 500, 0, 0.5, {false, false, false}},
      {{1000, 2500, 4000}, 1200, 1, 200.0 / 1500, {true, false, false}},
      {{1000, 2500, 4000}, 2500, 2, 0, {true, true, false}},
      {{1000, 2500, 4000}, 4100, 2, 1, {true, true, true}},
      {{3000}, 1500, 0, 0.5, {false, false, false}},
      {{3000}, 3000, 0, 1, {true, false, false}},
      // Two equal star scores: their band has no width and counts as full.
      {{1000, 1000, 2000}, 999, 0, 0.999, {false, false, false}},
      {{1000, 1000, 2000}, 1000, 2, 0, {true, true, false}},
      {{1000, 1000, 2000}, 1500, 2, 0.5, {true, true, false}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.score);
    bar().setTargetScores(row.targets);
    // Going back to zero hides the stars of the row before. The notices are counted only after
    // this, so just the next setScores is measured.
    bar().setScores(0);
    ticks(20);
    const int told = level->scoresChangedCalls;
    bar().setScores(row.score);
    EXPECT_EQ(bar().scoresText.text(), std::to_string(row.score));
    EXPECT_EQ(frame(), bandFrame(row.band, row.fraction));
    EXPECT_EQ(starsEarned(), row.stars);
    EXPECT_EQ(level->scoresChangedCalls, told + 1);
  }
}

TEST_F(ScoresBarTest, AStarPlaysItsAppearanceOnceAndALowerScoreHidesIt) {
  bar().setTargetScores({100, 200, 300});
  bar().setScores(150);
  auto& star = *bar().stars[0];
  EXPECT_TRUE(star.isShowing());
  ticks(star.framesToShown() + 4);
  EXPECT_TRUE(star.isShown());
  EXPECT_FALSE(star.isShowing());
  bar().setScores(180);
  EXPECT_TRUE(star.isShown()) << "no second appearance";
  bar().setScores(0);
  EXPECT_TRUE(star.isHidden());
  EXPECT_FALSE(star.visible());
}

TEST_F(ScoresBarTest, WithoutStarScoresTheBarStandsAtZeroAndTheStarsKeepTheirFrames) {
  // No star scores were set, so the text changes while the band stays on frame 1 and the level
  // gets no notice.
  bar().setScores(700);
  EXPECT_EQ(frame(), 1);
  EXPECT_EQ(starsEarned(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(level->scoresChangedCalls, 0);
  EXPECT_EQ(bar().scoresText.text(), "700");
}

}  // namespace
}  // namespace pelloria::testing
