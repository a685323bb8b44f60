// Straight-line movers: the object reaches its target in the given time, the callback runs
// while it still stands there, and the manager forgets movers that end or are destroyed.
#include <gtest/gtest.h>

#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "game/movers/MoversManager.h"

namespace pelloria {
namespace {

class MoversManagerTest : public ::testing::Test {
 protected:
  void TearDown() override { MoversManager::destroyAllMovers(); }
  std::shared_ptr<platform::Shape> spike(double x, double y) {
    auto shape = std::make_shared<platform::Shape>();
    shape->setX(x);
    shape->setY(y);
    layer->addChild(shape);
    return shape;
  }
  std::shared_ptr<platform::Container> layer = std::make_shared<platform::Container>();
};

TEST_F(MoversManagerTest, AnObjectFliesStraightToItsTargetInTheTimeGiven) {
  auto clip = spike(100, 400);
  std::vector<platform::Point> seenAtEnd;
  bool hadParent = false;
  auto mover = MoversManager::startLinearMover(clip, {300, 0}, 500, [&](LinearMover& m) {
    seenAtEnd.push_back({m.displayObject->x(), m.displayObject->y()});
    hadParent = m.displayObject->parent() != nullptr;
  });
  mover->params["cell"] = 1;
  MoversManager::update(250);
  EXPECT_DOUBLE_EQ(clip->x(), 200);
  EXPECT_DOUBLE_EQ(clip->y(), 200);
  clip->setX(0);  // set, not added: the mover's place wins
  MoversManager::update(100);
  EXPECT_DOUBLE_EQ(clip->x(), 240);
  MoversManager::update(400);  // never past the target
  ASSERT_EQ(seenAtEnd.size(), 1u);
  EXPECT_EQ(seenAtEnd[0], (platform::Point{300, 0}));
  EXPECT_TRUE(hadParent) << "the callback runs while the object stands at its target";
  EXPECT_EQ(clip->parent(), nullptr);
  EXPECT_TRUE(MoversManager::movers().empty());
  EXPECT_FALSE(mover->started);
}

TEST_F(MoversManagerTest, DestroyingAllEndsEveryMoverWithoutItsCallback) {
  int callbacks = 0;
  auto a = spike(0, 0);
  auto b = spike(0, 0);
  MoversManager::startLinearMover(a, {10, 10}, 500, [&](LinearMover&) { ++callbacks; });
  MoversManager::startLinearMover(b, {10, 10}, 500, [&](LinearMover&) { ++callbacks; });
  MoversManager::update(100);
  MoversManager::destroyAllMovers();
  EXPECT_EQ(callbacks, 0);
  EXPECT_TRUE(MoversManager::movers().empty());
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), nullptr);
}

TEST_F(MoversManagerTest, AMoverEndedDuringTheWalkIsNotSteppedAgain) {
  auto first = spike(0, 0);
  auto second = spike(0, 0);
  std::shared_ptr<LinearMover> later;
  // The first to arrive destroys the second, which is still on its way.
  MoversManager::startLinearMover(first, {10, 0}, 100, [&](LinearMover&) { later->destroy(); });
  later = MoversManager::startLinearMover(second, {10, 0}, 1000, [](LinearMover&) { FAIL(); });
  MoversManager::update(100);
  EXPECT_TRUE(MoversManager::movers().empty());
  EXPECT_DOUBLE_EQ(second->x(), 0);
  // A trip without time arrives at the first step.
  auto third = spike(5, 5);
  int arrived = 0;
  MoversManager::startLinearMover(third, {50, 60}, 0, [&](LinearMover&) { ++arrived; });
  MoversManager::update(16);
  EXPECT_EQ(arrived, 1);
}

}  // namespace
}  // namespace pelloria
