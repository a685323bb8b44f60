// Ball records: layers and hardness, poison counters, the shared ice timer, colours and kinds.
#include <gtest/gtest.h>

#include <set>

#include "game/balls/BallColors.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/other/DesaturatorBall.h"
#include "game/balls/other/SpikeBall.h"
#include "game/balls/shoot/Bomb.h"
#include "game/balls/shoot/ColorBomb.h"
#include "game/balls/shoot/RainbowBall.h"
#include "game/balls/special/Ball8.h"
#include "game/balls/special/CaltrapBall.h"
#include "game/balls/special/FixedBall.h"
#include "game/balls/special/IceBall.h"
#include "game/balls/special/MetalBall.h"
#include "game/balls/special/PoisonBall.h"
#include "game/balls/special/SnowBall.h"
#include "game/balls/special/StoneBall.h"
#include "utils/helpers/CustomArray.h"

using namespace pelloria;

// Each row is traced hit by hit. With two layers the first tryRemove returns false and leaves 1,
// the second returns true and leaves 0. isHardBallFor8 differs from isHardBall: it holds for two
// layers but not for three.
TEST(ColorBallLayers, HitsAndHardness) {
  struct Step {
    // In a before step, removed is not compared, since no hit has been made yet.
    bool removed, hard, hardFor8;
    int left;
  };
  struct Row {
    int layers;
    Step before;
    std::vector<Step> afterHits;
  };
  const Row rows[] = {
      {1, {false, false, false, 1}, {{true, false, false, 0}}},
      {2, {false, true, true, 2}, {{false, true, false, 1}, {true, false, false, 0}}},
      {3, {false, true, false, 3}, {{false, true, false, 2}, {false, true, false, 1}, {true, false, false, 0}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.layers);
    ColorBall ball(5, r.layers);
    EXPECT_EQ(ball.isHardBall(), r.before.hard);
    EXPECT_EQ(ball.isHardBallFor8(), r.before.hardFor8);
    EXPECT_EQ(ball.getRemovesLeft(), r.before.left);
    for (const auto& step : r.afterHits) {
      EXPECT_EQ(ball.tryRemove(), step.removed);
      EXPECT_EQ(ball.isHardBall(), step.hard);
      EXPECT_EQ(ball.isHardBallFor8(), step.hardFor8);
      EXPECT_EQ(ball.getRemovesLeft(), step.left);
    }
  }
}

namespace {
// Kept at namespace scope so that the hook lambdas can count without capturing; the test zeroes
// both before use.
int bonusRedraws = 0;
int counterRedraws = 0;
}  // namespace

TEST(BallViews, RedrawOnlyWhenTheBallHasAView) {
  Ball::viewHooks.bonusChanged = [](BallView&) { ++bonusRedraws; };
  Ball::viewHooks.counterChanged = [](BallView&) { ++counterRedraws; };
  bonusRedraws = counterRedraws = 0;
  ColorBall ball(2);
  PoisonBall poison(2);
  ball.setBonus(4);
  poison.decrementCounter();
  EXPECT_EQ(ball.bonusType, 4);
  EXPECT_EQ(bonusRedraws + counterRedraws, 0);
  // Any address stands for a view: the hooks receive it untouched.
  auto* view = reinterpret_cast<BallView*>(&ball);
  // Neither ball had a view until here, so the earlier setBonus and decrementCounter changed the
  // records without a redraw.
  ball.ballView = view;
  poison.ballView = view;
  ball.clearBonus();
  poison.decrementCounter();
  // The counter goes 2, 1 without a view, then 0, and this third call finds it at 0 already. The
  // hook still runs, which is why two counter redraws are expected for a single change.
  poison.decrementCounter();
  EXPECT_EQ(ball.bonusType, 0);
  EXPECT_EQ(bonusRedraws, 1);
  EXPECT_EQ(counterRedraws, 2);
  EXPECT_EQ(poison.counterLeft(), 0);  // never below 0
  EXPECT_EQ(poison.counterTotal(), 2);
  // The hooks belong to the class, not to a ball, so they must be emptied or later tests would go
  // on calling these lambdas.
  Ball::viewHooks = {};
}

TEST(BallRecords, PositionAndDestroy) {
  StoneBall stone;
  EXPECT_FALSE(stone.cellPosition);
  EXPECT_EQ(stone.lastPassNumber, -1);
  stone.setPosition(3, 7);
  const CellPoint* first = &*stone.cellPosition;
  stone.setPositionByPoint({4, 8});
  EXPECT_EQ(&*stone.cellPosition, first);  // updated in place
  EXPECT_EQ(stone.y(), 8.0);
  stone.destroy();
  // Giving a destroyed ball a new position does not bring it back.
  stone.setPosition(1, 1);
  EXPECT_TRUE(stone.destroyed());
}

// Of the kinds listed, only the metal and the fixed ball do not fall.
TEST(BallKinds, FallableAndClassOnly) {
  EXPECT_TRUE(StoneBall().fallable);
  EXPECT_FALSE(MetalBall().fallable);
  EXPECT_FALSE(FixedBall().fallable);
  EXPECT_TRUE(CaltrapBall().fallable);
  EXPECT_TRUE(Ball8().fallable);
  EXPECT_TRUE(IceBall().fallable);
  EXPECT_TRUE(PoisonBall(3).fallable);
  EXPECT_TRUE(SnowBall().fallable);
  EXPECT_TRUE(DesaturatorBall().fallable);
  EXPECT_TRUE(SpikeBall().fallable);
  EXPECT_TRUE(RainbowBall().fallable);
  EXPECT_TRUE(StoneBall().bombable);
  // The two bombs are told apart: neither is the other, neither is special.
  Bomb bomb;
  ColorBomb colorBomb;
  // Base pointers make the casts below ask for the runtime type.
  Ball* a = &bomb;
  Ball* b = &colorBomb;
  EXPECT_EQ(dynamic_cast<ColorBomb*>(a), nullptr);
  EXPECT_EQ(dynamic_cast<Bomb*>(b), nullptr);
  EXPECT_EQ(dynamic_cast<SpecialBall*>(a), nullptr);
  EXPECT_EQ(dynamic_cast<ColorBall*>(b), nullptr);
}

// The timer is static, hence the reset first. The limits are inclusive: 6999 + 1 = 7000 ms turns
// soon() on, and 3000 more make 10000, where ready() turns on. Constructing another ice ball puts
// both back.
TEST(IceBallTimer, SharedAndRestartedByEveryNewIceBall) {
  IceBall::resetTimer();
  IceBall first;
  IceBall::update(6999);
  EXPECT_FALSE(IceBall::soon());
  IceBall::update(1);
  EXPECT_TRUE(IceBall::soon());
  EXPECT_FALSE(IceBall::ready());
  IceBall::update(3000);
  EXPECT_TRUE(IceBall::ready());
  IceBall second;
  EXPECT_EQ(IceBall::timer(), 0);
  EXPECT_FALSE(IceBall::soon());
}

TEST(BallColorsTable, CodesAndRandomColour) {
  EXPECT_EQ(BallColors::FIRST_COLOR_INDEX, 2);
  EXPECT_EQ(BallColors::colors.front(), BallColors::BLUE);
  EXPECT_EQ(BallColors::colors.back(), BallColors::YELLOW);
  platform::RandomStream random(3);
  std::set<int> seen;
  // About 55 draws for each of the nine codes, so a missing colour points to the range and not to
  // chance.
  for (int i = 0; i < 500; ++i) seen.insert(BallColors::getRandomColor(random));
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// length counts the used slots and data.size() the slots that exist. The 101st push finds no free
// slot and adds one; pop and clear lower length but keep the slots.
TEST(CustomArrayList, ReusedSlotsGrowOnlyWhenFull) {
  CustomArray<std::shared_ptr<Ball>> list(100);
  for (int i = 0; i < 100; ++i) list.push(std::make_shared<StoneBall>());
  EXPECT_EQ(list.length, 100u);
  EXPECT_EQ(list.data.size(), 100u);
  auto extra = std::make_shared<StoneBall>();
  list.push(extra);
  EXPECT_EQ(list.data.size(), 101u);
  EXPECT_EQ(list.pop().value(), extra);
  // A popped slot is set to null, so the list no longer shares ownership of the ball.
  EXPECT_EQ(list.data[100], nullptr);
  list.clear();
  EXPECT_EQ(list.length, 0u);
  EXPECT_EQ(list.data.size(), 101u);
  EXPECT_EQ(list.data[0], nullptr);
  // On an empty list pop gives back an empty result that tests as false.
  EXPECT_FALSE(list.pop());
}
