// The level's score: the combo chain within 2000 ms on the millisecond clock, its cap at x5,
// what breaks it, and points added as they are.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/ScoresManager.h"
#include "game/balls/color/ColorBall.h"
#include "platform/time/Clock.h"

namespace pelloria {
namespace {

struct RecordingBar : ScoresManager::Bar {
  void setScores(int scores) override { shown.push_back(scores); }
  std::vector<int> shown;
};

std::vector<std::shared_ptr<ColorBall>> group(int balls, int layers = 1) {
  std::vector<std::shared_ptr<ColorBall>> list;
  for (int i = 0; i < balls; ++i) list.push_back(std::make_shared<ColorBall>(5, layers));
  return list;
}

class ScoresManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Clock::useManualTime(0);
    platform::Clock::setMillis(10'000);
    scores.onComboChanged = [this](int combo) { announced.push_back(combo); };
  }
  // A step: the clock moves on, then a group of three pops (or a miss).
  struct Step {
    int afterMs;
    enum { Pop, Miss, HardPop } what;
  };
  std::vector<int> run(const std::vector<Step>& steps) {
    std::vector<int> totals;
    for (const Step& s : steps) {
      platform::Clock::setMillis(platform::Clock::millis() + s.afterMs);
      if (s.what == Step::Miss) {
        scores.onNonResultiveShot();
      } else {
        scores.onColorBallsMatched(group(3, s.what == Step::HardPop ? 2 : 1));
      }
      totals.push_back(scores.scores());
    }
    return totals;
  }

  RecordingBar bar;
  ScoresManager scores{&bar};
  std::vector<int> announced;
};

TEST_F(ScoresManagerTest, ChainsWithinTheWindowAndCapsAtFive) {
  using S = Step;
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<int> totals;
    std::vector<int> announced;
  };
  const Case cases[] = {
      {"1.5 s apart", {{0, S::Pop}, {1500, S::Pop}, {1500, S::Pop}}, {30, 90, 180}, {2, 3}},
      {"2.5 s apart", {{0, S::Pop}, {2500, S::Pop}, {2500, S::Pop}}, {30, 60, 90}, {}},
      {"exactly 2000 ms still chains", {{0, S::Pop}, {2000, S::Pop}}, {30, 90}, {2}},
      {"2001 ms breaks", {{0, S::Pop}, {2001, S::Pop}}, {30, 60}, {}},
      {"a miss between", {{0, S::Pop}, {500, S::Miss}, {500, S::Pop}}, {30, 30, 60}, {}},
      {"two-layer balls neither grow nor break the chain",
       {{0, S::Pop}, {1500, S::HardPop}, {400, S::Pop}},
       {30, 30, 90},
       {2}},
      {"seven in a row",
       {{0, S::Pop}, {100, S::Pop}, {100, S::Pop}, {100, S::Pop}, {100, S::Pop}, {100, S::Pop}, {100, S::Pop}},
       {30, 90, 180, 300, 450, 600, 750},
       {2, 3, 4, 5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scores.reset();
    announced.clear();
    EXPECT_EQ(run(c.steps), c.totals);
    EXPECT_EQ(announced, c.announced);
  }
}

TEST_F(ScoresManagerTest, OtherPointsComeAsTheyAreAndEveryChangeReachesTheBar) {
  scores.onColorBallsMatched(group(3));
  platform::Clock::setMillis(platform::Clock::millis() + 100);
  scores.onColorBallsMatched(group(3));
  ASSERT_EQ(scores.combo(), 2);
  // A falling ball's points do not take the combo, nor do they chain.
  scores.addScores(30);
  EXPECT_EQ(scores.scores(), 30 + 60 + 30);
  EXPECT_EQ(scores.combo(), 2);
  EXPECT_EQ(bar.shown.back(), 120);
  // A group of mixed layers: only the balls whose last layer goes count.
  scores.reset();
  EXPECT_EQ(bar.shown.back(), 0);
  auto mixed = group(2);
  mixed.push_back(std::make_shared<ColorBall>(5, 2));
  scores.onColorBallsMatched(mixed);
  EXPECT_EQ(scores.scores(), 20);
  // After a reset a chain starts anew.
  EXPECT_EQ(scores.combo(), 1);
}

}  // namespace
}  // namespace pelloria
