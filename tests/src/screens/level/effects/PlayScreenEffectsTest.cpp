// The glass cracks and the darkness count play time only: a pause holds them, a reset takes a
// crack at once, a crack stays inside the field area, and the darkness starts light after 7 to
// 10 s of play.
#include "screens/level/effects/Crack.h"
#include "screens/level/effects/LightOut.h"
#include "src/screens/level/LevelScreenFixture.h"

namespace pelloria::testing {
namespace {

class PlayScreenEffectsTest : public LevelScreenTest {
 protected:
  // `ms` of play in 16 ms frames; paused, only the frames run.
  void run(int ms, bool paused = false) {
    for (int done = 0; done < ms; done += 16) {
      if (!paused) screen->update(16);
      platform::Ticker::tick();
    }
  }
};

TEST_F(PlayScreenEffectsTest, CracksGoAfterTheirPlayTimeAndAPauseHoldsThem) {
  showRows({"RRRR"});
  const auto ball = field->ballViews().front().view;
  screen->showGlassCrack(ball, 10000);
  run(4000);
  screen->showGlassCrack(ball, 10000);
  ASSERT_EQ(screen->cracks.size(), 2u);
  run(3000, true);  // paused
  run(6000);
  EXPECT_EQ(screen->cracks.size(), 2u) << "9 s of play so far";
  run(1000 + 500);
  EXPECT_EQ(screen->cracks.size(), 1u) << "the first went after 10 s of play, 13 s after it came";
  run(4000);
  EXPECT_TRUE(screen->cracks.empty());

  // A reset during the removal animation takes the crack at once; its end changes nothing.
  screen->showGlassCrack(ball, 100);
  auto crack = screen->cracks.front();
  int removed = 0;
  crack->showCrack(100, [&removed](Crack&) { ++removed; });
  screen->update(200);
  ASSERT_FALSE(crack->isRemoved());
  screen->reset();
  EXPECT_TRUE(crack->isRemoved());
  EXPECT_FALSE(crack->viewComponent->parent());
  ticks(60);
  EXPECT_EQ(removed, 1);
}

TEST_F(PlayScreenEffectsTest, ACrackStaysInsideTheFieldAreaJustAboveTheFieldContainer) {
  // Balls at each edge of the field area: the crack is moved in until its bounds lie inside.
  showRows({"RRRRRRRRRRR", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "R.........R"});
  const auto bounds = screen->gameFieldBounds();
  for (CellPoint cell : {CellPoint{0, 0}, CellPoint{10, 0}, CellPoint{5, 0}, CellPoint{0, 17}, CellPoint{10, 17}}) {
    SCOPED_TRACE(::testing::Message() << cell.x << "," << cell.y);
    auto ball = field->getBallView(level->field->getBallByCellPosition(cell));
    ASSERT_TRUE(ball);
    field->setFieldY(cell.y == 17 ? bounds.height - 18 * 52 : 0);
    screen->showGlassCrack(ball, 10000);
    const auto& crack = screen->cracks.back()->viewComponent;
    const auto box = crack->getBounds(screen->viewComponent.get());
    EXPECT_GE(box.left(), bounds.left() - 1e-6);
    EXPECT_LE(box.right(), bounds.right() + 1e-6);
    EXPECT_GE(box.top(), bounds.top() - 1e-6);
    EXPECT_LE(box.bottom(), bounds.bottom() + 1e-6);
    EXPECT_EQ(screen->viewComponent->getChildIndex(crack.get()),
              screen->viewComponent->getChildIndex(screen->gameFieldContainer.get()) + 1);
    screen->clearCracks();
  }
}

TEST_F(PlayScreenEffectsTest, TheDarknessWaitsSevenToTenSecondsOfPlayAndHidesAtOnce) {
  auto& dark = *screen->lightOut;
  EXPECT_FALSE(dark.viewComponent->visible());
  for (uint64_t seed : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(seed);
    platform::Random::seed(seed);
    screen->showLightOut();
    EXPECT_TRUE(dark.viewComponent->visible());
    EXPECT_EQ(dark.state(), LightOut::STATE_IDLE);
    EXPECT_GE(dark.timer, 7000);
    EXPECT_LT(dark.timer, 10000);
    const int wait = dark.timer;
    run(20000, true);
    EXPECT_EQ(dark.state(), LightOut::STATE_IDLE) << "a pause holds the light";
    run(wait - 16);
    EXPECT_EQ(dark.state(), LightOut::STATE_IDLE);
    run(32);
    EXPECT_EQ(dark.state(), LightOut::STATE_DARK_SHOW);
    run(1000, true);
    EXPECT_EQ(dark.state(), LightOut::STATE_DARK) << "the darkening plays on frames";
    EXPECT_GE(dark.timer, 2000);
    EXPECT_LT(dark.timer, 4000);
    screen->hideLightOut();
    EXPECT_FALSE(dark.viewComponent->visible());
    EXPECT_EQ(dark.state(), LightOut::STATE_NONE);
  }
}

}  // namespace
}  // namespace pelloria::testing
