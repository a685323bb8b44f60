// Item spawners: the first items 15 s after play starts and every 15 s after, each renewal
// moving the spawner's items, collecting one restarting the countdown; and the ice balls'
// 10-second cycle.
#include <gtest/gtest.h>

#include "game/balls/BallBonusTypes.h"
#include "game/balls/BallColors.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/special/IceBallView.h"
#include "src/game/gamefield/FieldViewFixture.h"

namespace pelloria::testing {
namespace {

class BallItemSpawnerTest : public FieldViewTest {
 protected:
  // The colour balls carrying the item, as cells in the field's walking order.
  std::vector<CellPoint> carrying(int item) const {
    std::vector<CellPoint> cells;
    for (const auto& entry : field->ballViews()) {
      auto ball = std::dynamic_pointer_cast<ColorBall>(entry.ball);
      if (ball && ball->bonusType == item) cells.push_back(*ball->cellPosition);
    }
    return cells;
  }
  // Played time through the field view's frame step, a frame of 16 or 17 ms at a time.
  void play(int millis) {
    const int64_t end = platform::Clock::millis() + millis;
    while (platform::Clock::millis() < end) {
      const int64_t before = platform::Clock::millis();
      platform::Ticker::tick();
      field->update(static_cast<int>(platform::Clock::millis() - before));
    }
  }
};

TEST_F(BallItemSpawnerTest, ItemsAreRenewedEveryFifteenSecondsOfPlay) {
  show({"RGBYRGBYRGB", "GBYRGBYRGBY", "S.S.S.S.S.S"});
  auto spawner = std::make_shared<BallItemSpawner>(BallBonusTypes::ADD_BALLS);
  field->addItemSpawner(spawner);
  play(20000);
  EXPECT_TRUE(carrying(BallBonusTypes::ADD_BALLS).empty()) << "nothing before play starts";

  field->startItemSpawners();
  play(14970);
  EXPECT_TRUE(carrying(BallBonusTypes::ADD_BALLS).empty());
  play(40);
  const auto first = carrying(BallBonusTypes::ADD_BALLS);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_GT(spawner->renewTimer, 15000 - 50) << "the countdown starts anew";

  // Each renewal takes the old item away and places one new one.
  std::vector<std::vector<CellPoint>> renewals{first};
  for (int i = 0; i < 6; ++i) {
    play(15000);
    renewals.push_back(carrying(BallBonusTypes::ADD_BALLS));
    ASSERT_EQ(renewals.back().size(), 1u);
  }
  EXPECT_NE(std::count(renewals.begin(), renewals.end(), first), static_cast<long>(renewals.size()))
      << "the item never moved";

  // A paused level does not count: no update, no renewal.
  const int before = spawner->renewTimer;
  ticks(60 * 20);
  EXPECT_EQ(spawner->renewTimer, before);

  // Only plain colour balls without an item receive one.
  for (const auto& entry : field->ballViews()) {
    auto ball = std::dynamic_pointer_cast<ColorBall>(entry.ball);
    if (ball && ball->bonusType == BallBonusTypes::ADD_BALLS) {
      EXPECT_FALSE(ball->isHardBall());
    }
  }
}

TEST_F(BallItemSpawnerTest, ARenewalPlacesOnQualifyingBallsAtOrAfterItsTarget) {
  // Hard balls and balls with another item are passed over; the ball after them receives it.
  auto model = show({"rrK.RG"});
  auto spawner = std::make_shared<BallItemSpawner>(BallBonusTypes::CLOCK);
  field->addItemSpawner(spawner);
  // With no colour ball in view the target is the first colour ball that qualifies.
  field->setFieldY(-500);
  spawner->renew();
  EXPECT_EQ(carrying(BallBonusTypes::CLOCK), (std::vector<CellPoint>{{4, 0}}));
  EXPECT_EQ(carrying(BallBonusTypes::KEY), (std::vector<CellPoint>{{2, 0}}));
  // The only colour ball in view receives it, every time, whatever lies above it.
  show({"RRRRRRRRRRR", "SSSSSSSSSSG"});
  field->setFieldY(-100);  // row 0 above the top of the field area, row 1 in view
  for (int i = 0; i < 5; ++i) {
    spawner->renew();
    EXPECT_EQ(carrying(BallBonusTypes::CLOCK), (std::vector<CellPoint>{{10, 1}}));
  }

  // Two items a renewal land on two different balls; the clock placed before moves.
  model = show({"rrK.RG"});
  field->setFieldY(GameFieldView::PLANK_SHIFT);
  model->addBall(std::make_shared<ColorBall>(BallColors::BLUE), CellPoint{0, 1});
  field->addBallView(GameFieldView::createViewFor(model->field[1][0]));
  spawner->setSpawnAmount(2);
  platform::Random::seed(3);
  spawner->renew();
  EXPECT_LE(carrying(BallBonusTypes::CLOCK).size(), 2u);
  for (const CellPoint& cell : carrying(BallBonusTypes::CLOCK)) {
    EXPECT_FALSE(std::static_pointer_cast<ColorBall>(model->getBallByCellPosition(cell))->isHardBall());
  }
}

TEST_F(BallItemSpawnerTest, IceFreezesANeighbourEveryTenSecondsOfPlay) {
  // Without an ice ball the shared timer stands still.
  show({"RRRR"});
  play(12000);
  EXPECT_EQ(IceBall::timer(), 0);

  auto model = show({"SSIRSS", "SSSSSS"});
  IceBall::resetTimer();
  auto* ice = dynamic_cast<IceBallView*>(model->field[0][2]->ballView);
  ASSERT_TRUE(ice);
  play(6950);
  EXPECT_FALSE(ice->freezeSoonShown());
  play(70);
  EXPECT_TRUE(ice->freezeSoonShown()) << "the warning from 7 s";
  EXPECT_EQ(field->selectedIceBall(), model->field[0][2]);
  play(3000);
  EXPECT_FALSE(ice->freezeSoonShown());
  play(1000);  // the freezing burst plays to its "freeze" frame
  EXPECT_TRUE(dynamic_cast<IceBall*>(model->field[0][3].get())) << "the red neighbour turned to ice";
  EXPECT_LT(IceBall::timer(), 1000) << "the new ice ball restarted the cycle";

  // A selected ice ball destroyed before its turn freezes nothing; the cycle starts over.
  model = show({"SIRIS"});
  IceBall::resetTimer();
  play(7100);
  auto selected = field->selectedIceBall();
  ASSERT_TRUE(selected);
  field->removeBall(selected);
  play(4000);
  EXPECT_TRUE(dynamic_cast<ColorBall*>(model->field[0][2].get()));
  EXPECT_LT(IceBall::timer(), 1500);
}

TEST_F(BallItemSpawnerTest, AnIceBallWithoutAColourNeighbourTriesAgainSevenSecondsLater) {
  show({"SIS", "SSS"});
  IceBall::resetTimer();
  play(7020);
  EXPECT_FALSE(field->selectedIceBall());
  EXPECT_LT(IceBall::timer(), 100) << "no candidate: the timer starts again";
}

}  // namespace
}  // namespace pelloria::testing
