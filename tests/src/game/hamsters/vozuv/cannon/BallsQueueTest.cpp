// The cannon's queue: which ball comes next (first balls, rainbow chance, the overdue colour,
// the field's colours), the balls limit, the re-deal of vanished colours and the queue's size.
#include "game/hamsters/vozuv/cannon/BallsQueue.h"

#include <gtest/gtest.h>

#include "data/restrictions/Restriction.h"
#include "data/restrictions/RestrictionType.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/shoot/Bomb.h"
#include "game/balls/shoot/ColorBomb.h"
#include "game/balls/shoot/RainbowBall.h"
#include "platform/core/Trace.h"
#include "platform/display/Container.h"
#include "platform/time/Random.h"
#include "src/game/gamefield/FieldFixture.h"
#include "src/screens/level/FakeLevel.h"

namespace pelloria::testing {
namespace {

constexpr int RED = 5, GREEN = 3, BLUE = 2;

class BallsQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Trace::startCapture();
    platform::Random::seed(3);
    queue =
        std::make_unique<BallsQueue>(std::make_shared<platform::Container>(), std::make_shared<platform::Container>());
    queue->setRainbowChance(0);
  }
  void TearDown() override { platform::Trace::stopCapture(); }

  void field(const std::vector<std::string>& rows) {
    const auto json = fieldJson(rows);
    level.field = std::make_shared<GameField>(&json);
  }
  // Deals one ball into an emptied queue of one cell and gives it.
  std::shared_ptr<Ball> dealOne(bool check = true) {
    queue->removeFirstBall();
    queue->generateBalls(check);
    auto view = queue->getFirstBall();
    return view ? view->ball() : nullptr;
  }
  static int colorOf(const std::shared_ptr<Ball>& ball) {
    auto* c = dynamic_cast<ColorBall*>(ball.get());
    return c ? c->color : -1;
  }

  FakeLevel level;
  std::unique_ptr<BallsQueue> queue;
};

TEST_F(BallsQueueTest, FirstBallsComeBeforeRainbowsAndRainbowsBeforeColours) {
  field({"RGRGRG"});
  queue->setSize(1);
  queue->setRainbowChance(100);
  auto bomb = std::make_shared<Bomb>();
  auto colorBomb = std::make_shared<ColorBomb>();
  queue->addFirstBall(bomb);
  queue->insertFirstBall(colorBomb);
  EXPECT_EQ(dealOne(), colorBomb);
  EXPECT_EQ(dealOne(), bomb);
  EXPECT_TRUE(dynamic_cast<RainbowBall*>(dealOne().get()));
  // Neither first balls nor rainbows count as colour deals.
  EXPECT_EQ(queue->currentShotRound, 0);

  queue->setRainbowChance(0);
  for (int i = 0; i < 20; ++i) {
    const int color = colorOf(dealOne());
    EXPECT_TRUE(color == RED || color == GREEN) << color;
  }
  EXPECT_EQ(queue->currentShotRound, 20);
}

TEST_F(BallsQueueTest, AColourNotDealtForFieldColoursPlusThreeDealsComesNext) {
  field({"RGRGRG"});  // two colours: overdue after 5 colour deals
  queue->setSize(1);
  // Forced history: green came at round 0, red at rounds 1 to 5.
  queue->lastColorRound = {{GREEN, 0}, {RED, 5}};
  queue->currentShotRound = 5;
  EXPECT_EQ(colorOf(dealOne()), GREEN) << "green is 5 deals old";
  EXPECT_EQ(queue->lastColorRound[GREEN], 5);
  EXPECT_EQ(queue->currentShotRound, 6);

  // At a level's start every colour counts as dealt at round 0, so at round 5 the first
  // colour of the field's list comes.
  queue->reset();
  queue->currentShotRound = 5;
  EXPECT_EQ(colorOf(dealOne()), RED) << "red joined the field's list first";
}

TEST_F(BallsQueueTest, ARainbowIsDrawnBeforeTheOverdueColour) {
  field({"RGRGRG"});
  queue->setSize(1);
  queue->currentShotRound = 9;
  queue->setRainbowChance(100);
  EXPECT_TRUE(dynamic_cast<RainbowBall*>(dealOne().get()));
}

TEST_F(BallsQueueTest, WithoutTheFieldCheckAnyColourComesAndNothingIsRedealt) {
  field({"RRRRRR"});
  queue->setSize(1);
  std::set<int> colors;
  for (int i = 0; i < 200; ++i) colors.insert(colorOf(dealOne(false)));
  EXPECT_EQ(colors.size(), 9u);
  EXPECT_EQ(*colors.begin(), 2);
  EXPECT_EQ(*colors.rbegin(), 10);
  // A queued blue stays although the field holds only red.
  queue->changeBallInCell(0, GameFieldView::createViewFor(std::make_shared<ColorBall>(BLUE)));
  queue->generateBalls(false);
  EXPECT_EQ(colorOf(queue->getFirstBall()->ball()), BLUE);
}

TEST_F(BallsQueueTest, AQueuedColourThatLeftTheFieldIsRedealtFromTheFieldsColours) {
  field({"RRGG"});
  queue->changeBallInCell(0, GameFieldView::createViewFor(std::make_shared<ColorBall>(BLUE)));
  queue->changeBallInCell(1, GameFieldView::createViewFor(std::make_shared<ColorBall>(RED)));
  const int round = queue->currentShotRound;
  queue->checkColorBallsInQueue();
  const int first = colorOf(queue->getBallInQueue(0)->ball());
  EXPECT_TRUE(first == RED || first == GREEN) << first;
  EXPECT_EQ(colorOf(queue->getBallInQueue(1)->ball()), RED);
  EXPECT_EQ(queue->currentShotRound, round) << "a re-deal is no deal";

  // An empty field changes nothing.
  field({});
  queue->changeBallInCell(0, GameFieldView::createViewFor(std::make_shared<ColorBall>(BLUE)));
  queue->checkColorBallsInQueue();
  EXPECT_EQ(colorOf(queue->getBallInQueue(0)->ball()), BLUE);
}

TEST_F(BallsQueueTest, ABallsLimitCapsWhatIsDealt) {
  struct Row {
    int limit;
    int used;
    int queuedBefore;
    int queuedAfter;
  };
  const Row rows[] = {
      {10, 9, 1, 1},  // one left, one queued: nothing more
      {10, 8, 0, 2},  // two left, empty queue of two: two dealt
      {10, 9, 0, 1},  // one left: one dealt
      {10, 10, 0, 0},
  };
  field({"RGRGRG"});
  for (const auto& row : rows) {
    SCOPED_TRACE(row.limit - row.used);
    Restriction limit(RestrictionType::TYPE_BALLS, row.limit);
    limit.setCurrentAmount(row.used);
    level.restriction = &limit;
    queue->reset();
    for (int i = 0; i < row.queuedBefore; ++i) {
      queue->changeBallInCell(i, GameFieldView::createViewFor(std::make_shared<ColorBall>(RED)));
    }
    queue->generateBalls();
    EXPECT_EQ(queue->queuedBalls(), row.queuedAfter);
    level.restriction = nullptr;
  }
  // A time limit does not cap.
  Restriction time(RestrictionType::TYPE_TIME, 1000);
  time.setCurrentAmount(1000);
  level.restriction = &time;
  queue->reset();
  queue->generateBalls();
  EXPECT_EQ(queue->ballsLeft(), -1);
  EXPECT_EQ(queue->queuedBalls(), 2);
  level.restriction = nullptr;
}

TEST_F(BallsQueueTest, NothingToDealLeavesTheCellEmpty) {
  field({"SSS"});  // no colour ball on the field
  queue->generateBalls();
  EXPECT_FALSE(queue->hasFirstBall());
  queue->generateNewBallInCell(1);
  EXPECT_EQ(queue->getBallInQueue(1), nullptr);
}

TEST_F(BallsQueueTest, QueueOperations) {
  field({"RGRGRG"});
  queue->generateBalls();
  ASSERT_EQ(queue->queuedBalls(), 2);
  auto first = queue->getBallInQueue(0), second = queue->getBallInQueue(1);
  queue->swapBalls();
  EXPECT_EQ(queue->getFirstBall(), second);
  EXPECT_EQ(queue->getBallInQueue(1), first);
  EXPECT_EQ(queue->removeFirstBall(), second);
  EXPECT_EQ(queue->getFirstBall(), first) << "the ball behind moves up";
  EXPECT_EQ(queue->getBallInQueue(5), nullptr);

  auto bomb = GameFieldView::createViewFor(std::make_shared<Bomb>());
  EXPECT_FALSE(queue->hasBomb());
  queue->changeBallInCell(0, bomb);
  EXPECT_TRUE(queue->hasBomb());
  EXPECT_EQ(queue->getFirstBall(), bomb);

  // A smaller size empties the queue; the first balls and the rainbow chance stay.
  queue->addFirstBall(std::make_shared<Bomb>());
  queue->setRainbowChance(40);
  queue->setSize(1);
  EXPECT_EQ(queue->queuedBalls(), 0);
  EXPECT_EQ(queue->size(), 1);
  EXPECT_EQ(queue->firstBalls.size(), 1u);
  EXPECT_EQ(queue->rainbowChance(), 40);
}

}  // namespace
}  // namespace pelloria::testing
