// The shot's flight: where a shot lands after bouncing off each wall, the top line, bombs
// stopping at the wall, and the contact scan's rules (the earliest contact of any row, whole
// milliseconds, a tie to the wall, no travel after a bounce within the frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "data/EmbeddedFiles.h"

#include "game/balls/BallColors.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/shoot/Bomb.h"
#include "game/balls/shoot/ColorBomb.h"
#include "game/balls/special/MetalBall.h"
#include "src/game/gamefield/FieldViewFixture.h"
#include "game/movers/BallMover.h"

namespace pelloria::testing {
namespace {

using platform::Point;

// The shot speed of a 900 px high field: its height in 360 ms.
constexpr double kShotSpeed = 900.0 / 360.0;
// The cannon's ball, in the field frame: the bottom middle of the field area.
constexpr Point kLaunch{345, 865};

Point directionAt(double degrees) {
  const double a = degrees * M_PI / 180;
  return {std::sin(a), -std::cos(a)};
}

class BallMoverTest : public FieldViewTest {
 protected:
  // A small field: a full top row, a gap in the second, two balls at the sides and one low.
  std::shared_ptr<GameField> fixture() { return show({"RRRRRRRRRRR", "GGG.....BBB", "Y.........Y", "...R......."}); }
  BallViewPtr fire(const std::shared_ptr<Ball>& ball, double degrees, Point from = kLaunch) {
    auto view = shotAt(ball, from);
    EXPECT_TRUE(field->moveBall(view, directionAt(degrees), kShotSpeed));
    return view;
  }
};

// Angles from straight up (negative: to the left) and the cell each shot lands in.
TEST_F(BallMoverTest, ShotsLandInTheirCellsAfterBouncingOffEachWall) {
  struct Case {
    double degrees;
    CellPoint cell;
    const char* way;
  };
  const Case cases[] = {
      {0, {5, 1}, "straight up into the gap"},
      {-6, {4, 1}, "up, under the top row"},
      {-17, {1, 2}, "left, under the green group"},
      {-21, {1, 3}, "left, under the yellow ball"},
      {-29, {1, 2}, "off the left wall, into the green group"},
      {-43, {7, 1}, "off the left wall, across into the gap"},
      {-60, {3, 1}, "off the left wall, then the right one"},
      {14, {8, 2}, "right, under the blue group"},
      {27, {9, 2}, "off the right wall"},
      {42, {4, 1}, "off the right wall, across into the gap"},
      {49, {3, 4}, "off the right wall, onto the low red ball"},
      {56, {4, 1}, "off the right wall, then the left one"},
      {63, {8, 2}, "off both walls"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.degrees << " degrees: " << c.way);
    fixture();
    controller.landings.clear();
    auto view = fire(std::make_shared<ColorBall>(BallColors::RED), c.degrees);
    flyUntilLanded();
    ASSERT_EQ(controller.landings.size(), 1u);
    EXPECT_EQ(controller.landings[0].cell, c.cell);
    EXPECT_EQ(controller.landings[0].view, view);
    // It stopped touching a field ball, never inside one.
    const Point p = fieldPoint(view);
    for (const auto& row : field->gameFieldData()->field) {
      for (const auto& ball : row) {
        if (!ball) continue;
        const Point centre = field->cellToScreen(ball->cellPosition->x, ball->cellPosition->y);
        EXPECT_GT(std::hypot(p.x - centre.x, p.y - centre.y), 42 - 1e-9);
      }
    }
    EXPECT_EQ(screen.falling, 0);
  }
}

TEST_F(BallMoverTest, AShotThroughAnEmptyColumnStopsAtTheTop) {
  show({"RRRRR.RRRRR"});
  auto view = fire(std::make_shared<ColorBall>(BallColors::BLUE), 0);
  flyUntilLanded();
  ASSERT_EQ(controller.landings.size(), 1u);
  EXPECT_EQ(controller.landings[0].cell, (CellPoint{5, 0}));
  // 30 px under the top edge of row 0, cut to the whole millisecond before it.
  const double y = fieldPoint(view).y;
  EXPECT_GE(y, 30);
  EXPECT_LT(y, 30 + kShotSpeed);
}

TEST_F(BallMoverTest, ABallStopsWhereItTouchesAt42Px) {
  EXPECT_EQ(BallView::collisionDiameter, 42);
  EXPECT_EQ(BallView::collisionDiameterSquared, 1764);
  show({"RRRRRRRRRRR"});
  // Slowly, straight up under the ball at (5, 0): it stops within a millisecond of travel.
  auto view = shotAt(std::make_shared<ColorBall>(BallColors::BLUE), {360, 200});
  ASSERT_TRUE(field->moveBall(view, {0, -1}, 0.1));
  flyUntilLanded();
  for (int i = 0; i < 200 && field->hasMovers(); ++i) flyFrames(60);
  ASSERT_EQ(controller.landings.size(), 1u);
  const double gap = fieldPoint(view).y - field->cellToScreen(5, 0).y;
  EXPECT_GE(gap, 42 - 1e-9);
  EXPECT_LE(gap, 42.1 + 1e-9);
  // Between (5, 1) and (6, 1) at equal distance: the cell under the point wins.
  EXPECT_EQ(controller.landings[0].cell, (CellPoint{6, 1}));
}

TEST_F(BallMoverTest, BombsStopAtTheFirstWallTheyMeet) {
  struct Case {
    double degrees;
    bool colorBomb;
    CellPoint cell;
  };
  const Case cases[] = {
      {-30, false, {0, 5}}, {30, false, {10, 6}}, {-40, true, {0, 9}},
      {40, true, {10, 9}},  {-20, false, {1, 3}},  // no wall on the way: it touches the yellow ball
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.degrees << (c.colorBomb ? " colour bomb" : " bomb"));
    fixture();
    controller.landings.clear();
    std::shared_ptr<Ball> bomb = c.colorBomb ? std::shared_ptr<Ball>(std::make_shared<ColorBomb>())
                                             : std::shared_ptr<Ball>(std::make_shared<Bomb>());
    auto view = fire(bomb, c.degrees);
    const auto mover = field->fieldMovers().back();
    EXPECT_FALSE(mover->isBouncing);
    const double startX = fieldPoint(view).x;
    flyUntilLanded();
    ASSERT_EQ(controller.landings.size(), 1u);
    EXPECT_EQ(controller.landings[0].cell, c.cell);
    // Never past its side: a bounce would have turned it back across.
    const double x = fieldPoint(view).x;
    if (c.degrees < 0) {
      EXPECT_LT(x, startX);
    } else {
      EXPECT_GT(x, startX);
    }
    if (std::abs(c.degrees) >= 30) {
      EXPECT_NEAR(std::min(x - 30, 660 - x), 0, kShotSpeed);
    }
  }
}

TEST_F(BallMoverTest, TheEarliestContactDecidesWhateverItsRow) {
  // Flying left, nearly flat: it would touch the ball of row 1 first, the ball of row 2 later.
  show({"...........", "......G....", "..B........"});
  auto view = shotAt(std::make_shared<ColorBall>(BallColors::RED), {500, 125});
  BallMover mover(view, [](BallMover&, std::optional<CellPoint>) {});
  const Point direction{-std::cos(0.1), -std::sin(0.1)};
  ASSERT_TRUE(mover.start(direction, 1.0));
  // The first time, by fine steps, at which the ball comes within 42 px of a centre.
  auto firstTouch = [&](Point centre) {
    for (int step = 0; step < 1000000; ++step) {
      const double t = step / 1000.0;
      if (std::hypot(500 + direction.x * t - centre.x, 125 + direction.y * t - centre.y) <= 42) return t;
    }
    return -1.0;
  };
  const double higher = firstTouch(field->cellToScreen(6, 1));
  const double lower = firstTouch(field->cellToScreen(2, 2));
  ASSERT_GT(higher, 0);
  ASSERT_GT(lower, higher + 100);
  // The higher row's ball comes first along the path: it stops there, not at the lower one.
  EXPECT_EQ(mover.collisionType, BallMover::COLLISION_TYPE_BALL);
  EXPECT_NEAR(mover.collisionTime, higher, 1.0);
  EXPECT_LE(mover.collisionTime, higher);  // cut to the whole millisecond before the contact
}

// The closest a straight piece of flight comes to a point.
double closestApproach(Point from, Point to, Point centre) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double lengthSquared = dx * dx + dy * dy;
  double t = lengthSquared > 0 ? ((centre.x - from.x) * dx + (centre.y - from.y) * dy) / lengthSquared : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(from.x + dx * t - centre.x, from.y + dy * t - centre.y);
}

TEST_F(BallMoverTest, WholeFlightsOverShippedFieldsKeepOffEveryBallUntilTheyStop) {
  // The play screen's field area and its cannon, the field panned to its last seven rows as a
  // level opens; shots fanned over the cannon's whole range, every frame's piece checked.
  screen.bounds = {55, 130, 690, 970};
  container->setX(screen.bounds.x);
  container->setY(screen.bounds.y);
  const Point cannon{400 - screen.bounds.x, 1090 - screen.bounds.y};
  const double speed = screen.bounds.height / 360;
  int shots = 0;
  for (const char* name : {"level1-1_config", "level2-4_config", "level3-11_config", "level5-13_config",
                           "level7-8_config", "level9-15_config"}) {
    SCOPED_TRACE(name);
    auto bytes = EmbeddedFiles::find(name);
    ASSERT_TRUE(bytes);
    const auto json = nlohmann::json::parse(bytes->begin(), bytes->end());
    auto model = std::make_shared<GameField>(&json.at("gameField"));
    field->setGameFieldData(model);
    field->setFieldY(GameFieldView::PLANK_SHIFT - 52.0 * std::max(0, model->rows() - 7));
    std::vector<Point> centres;
    for (const auto& row : model->field) {
      for (const auto& ball : row) {
        if (ball) centres.push_back(field->cellToScreen(ball->cellPosition->x, ball->cellPosition->y));
      }
    }
    for (double degrees = -75; degrees <= 75; degrees += 0.75) {
      controller.landings.clear();
      auto view = GameFieldView::createViewFor(std::make_shared<ColorBall>(BallColors::RED));
      view->setX(cannon.x);
      view->setY(cannon.y);
      container->addChild(view->viewComponent);
      ASSERT_TRUE(field->moveBall(view, directionAt(degrees), speed));
      ++shots;
      Point before = fieldPoint(view);
      for (int frame = 0; frame < 600 && field->hasMovers(); ++frame) {
        flyFrames(1);
        const Point after = fieldPoint(view);
        for (const Point& c : centres) {
          ASSERT_GE(closestApproach(before, after, c), 42 - 1e-6)
              << degrees << " degrees, frame " << frame << ": through the ball at (" << c.x << ", " << c.y << ")";
        }
        before = after;
      }
      ASSERT_EQ(controller.landings.size(), 1u) << degrees << " degrees";
      view->removeFromParent();
    }
  }
  EXPECT_GT(shots, 1000);
}

TEST_F(BallMoverTest, ShotsWhileTheFieldMovesStopAgainstABall) {
  // The field in motion during the whole flight: each shot must stop touching a ball where the
  // field stands when it stops, not where it stood at the launch.
  struct Case {
    const char* what;
    double speed;       // the field's own movement, px per ms (negative: up)
    double scrollRows;  // a scroll tween over the flight instead (negative: up)
  };
  const Case cases[] = {
      {"the helmet's rewind", -0.1, 0},
      {"a fast rewind", -0.3, 0},
      {"the field lowering", 0.01, 0},
      {"a scroll up, as the slow-down item makes", 0, -2},
      {"a scroll down, as the speed-up item makes", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int shots = 0;
    for (double degrees = -60; degrees <= 60; degrees += 2.5) {
      auto model = show({"RRRRRRRRRRR", "GGG.G.G.GGG", "B.B.B.B.B.B", "..Y...Y...."});
      field->setFieldY(GameFieldView::PLANK_SHIFT);
      field->setMoveDownSpeed(c.speed);
      if (c.scrollRows != 0) field->scrollDown(c.scrollRows, 1.0, nullptr);
      controller.landings.clear();
      auto view = fire(std::make_shared<ColorBall>(BallColors::RED), degrees);
      for (int frame = 0; frame < 600 && field->hasMovers(); ++frame) {
        const int64_t before = platform::Clock::millis();
        platform::Ticker::tick();
        field->update(static_cast<int>(platform::Clock::millis() - before));
      }
      ASSERT_EQ(controller.landings.size(), 1u) << degrees;
      ++shots;
      // Measured where the field stands now: at most one frame of its motion and one
      // millisecond of the ball's own travel off the contact distance.
      const Point p = fieldPoint(view);
      double nearest = 1e9;
      for (const auto& row : model->field) {
        for (const auto& ball : row) {
          if (!ball) continue;
          const Point centre = field->cellToScreen(ball->cellPosition->x, ball->cellPosition->y);
          nearest = std::min(nearest, std::hypot(p.x - centre.x, p.y - centre.y));
        }
      }
      const double slack = kShotSpeed + 17 * (std::abs(c.speed) + 52 * std::abs(c.scrollRows) / 1000 * 2);
      EXPECT_GE(nearest, 42 - slack) << degrees << " degrees: inside a ball";
      EXPECT_LE(nearest, 42 + slack) << degrees << " degrees: stopped touching nothing";
      field->reset();
      view->removeFromParent();
    }
    EXPECT_GT(shots, 40);
  }
  field->setMoveDownSpeed(0);
}

TEST_F(BallMoverTest, ATieBetweenABallAndTheWallGoesToTheWall) {
  // Contact at 100.3 ms and the wall line at 100.7 ms: both are 100 whole ms.
  show({"...........", "G.........."});
  const Point direction{-0.6, -0.8};
  const Point start{30 + 0.6 * 100.7, 78 + std::sqrt(42.0 * 42 - 0.24 * 0.24) + 0.8 * 100.3};
  auto view = shotAt(std::make_shared<ColorBall>(BallColors::RED), start);
  auto mover = std::make_shared<BallMover>(view, [](BallMover&, std::optional<CellPoint>) {});
  ASSERT_TRUE(mover->start(direction, 1.0));
  EXPECT_EQ(mover->timeToBallCollision(field->globalToLocal(container->localToGlobal(view->getPoint())),
                                       field->cellToScreen(0, 1)),
            100);
  EXPECT_EQ(mover->collisionType, BallMover::COLLISION_TYPE_BORDER);
  EXPECT_EQ(mover->collisionTime, 100);
  // At the wall it turns, waits out the frame there, and looks for its contact anew.
  mover->update(117);
  EXPECT_DOUBLE_EQ(mover->direction.x, 0.6);
  EXPECT_NEAR(fieldPoint(view).x, 30 + 0.6 * 0.7, 1e-9);
  EXPECT_EQ(mover->timeCounter, 0);
}

TEST_F(BallMoverTest, TheRestOfAFrameAfterABounceIsNotTravelled) {
  show({"RRRRRRRRRRR"});
  auto view = fire(std::make_shared<ColorBall>(BallColors::RED), -30);
  auto mover = field->fieldMovers().back();
  ASSERT_EQ(mover->collisionType, BallMover::COLLISION_TYPE_BORDER);
  const int wall = mover->collisionTime;  // 252 ms to the left wall line
  EXPECT_EQ(wall, 252);
  int travelled = 0;
  while (travelled + 17 < wall) {
    mover->update(17);
    travelled += 17;
  }
  mover->update(17);  // the bounce comes within this frame
  EXPECT_NEAR(fieldPoint(view).x, 30, 1e-6);
  EXPECT_GT(mover->direction.x, 0);
  const Point atWall = fieldPoint(view);
  mover->update(10);
  EXPECT_NEAR(fieldPoint(view).y, atWall.y - 10 * kShotSpeed * std::cos(M_PI / 6), 1e-6);
}

TEST_F(BallMoverTest, ABallTouchingAtLaunchIsCountedBeforeItReports) {
  show({"RRRRRRRRRRR", "R"});
  // 30 px under the ball at (0, 1): already within the contact distance.
  auto view = shotAt(std::make_shared<ColorBall>(BallColors::GREEN), {30, 108});
  ASSERT_TRUE(field->moveBall(view, {0, -1}, kShotSpeed));
  ASSERT_EQ(controller.landings.size(), 1u);
  EXPECT_EQ(controller.landings[0].fallingAtReport, 1);
  EXPECT_EQ(controller.landings[0].cell, (CellPoint{0, 2}));
  EXPECT_EQ(screen.falling, 0);
  EXPECT_EQ(screen.finishedReports, 1);
  EXPECT_FALSE(field->hasMovers());
}

TEST_F(BallMoverTest, AShotWithoutAnUpwardPartIsRefused) {
  show({"RRRRRRRRRRR"});
  for (Point direction : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0.6, 0.8}}) {
    auto view = shotAt(std::make_shared<ColorBall>(BallColors::GREEN), kLaunch);
    EXPECT_FALSE(field->moveBall(view, direction, kShotSpeed));
  }
  EXPECT_FALSE(field->hasMovers());
  EXPECT_EQ(screen.falling, 0);
}

TEST_F(BallMoverTest, TwoBallsInFlightBothAdvanceWhenOneLands) {
  show({"RRRRRRRRRRR"});
  auto nearView = fire(std::make_shared<ColorBall>(BallColors::GREEN), 0, {345, 90});
  auto farView = fire(std::make_shared<ColorBall>(BallColors::GREEN), 0, {345, 600});
  const double farBefore = fieldPoint(farView).y;
  flyFrames(1);
  EXPECT_EQ(controller.landings.size(), 1u);
  EXPECT_LT(fieldPoint(farView).y, farBefore);
  EXPECT_EQ(field->fieldMovers().size(), 1u);
}

TEST_F(BallMoverTest, ARisingMetalBallReservesItsCellAtLaunch) {
  // Under a gap of the top row: it rises to row 0, where it is held only at its launch.
  auto model = show({"RR.RRRRRRRR"});
  auto top = std::make_shared<MetalBall>();
  model->addBall(top, CellPoint{2, 2});
  field->addBallView(GameFieldView::createViewFor(top));
  field->showAttractingBall(top, kShotSpeed);
  EXPECT_EQ(top->reservedPlace, (CellPoint{2, 0}));
  EXPECT_EQ(model->getBallByCellPosition({2, 0}), nullptr);
  flyUntilLanded();
  ASSERT_EQ(controller.landings.size(), 1u);
  EXPECT_EQ(controller.landings[0].cell, (CellPoint{2, 0}));
  EXPECT_FALSE(top->reservedPlace);

  // Two in one column, the upper sent first: the lower one stops below it.
  model = show({"RRRRRRRRRRR"});
  controller.landings.clear();
  auto upper = std::make_shared<MetalBall>();
  auto lower = std::make_shared<MetalBall>();
  model->addBall(upper, CellPoint{1, 3});
  model->addBall(lower, CellPoint{1, 5});
  field->addBallView(GameFieldView::createViewFor(upper));
  field->addBallView(GameFieldView::createViewFor(lower));
  field->showAttractingBall(upper, kShotSpeed);
  field->showAttractingBall(lower, kShotSpeed);
  ASSERT_TRUE(upper->reservedPlace && lower->reservedPlace);
  EXPECT_EQ(*upper->reservedPlace, (CellPoint{1, 1}));
  EXPECT_GE(lower->reservedPlace->y, 2);
  EXPECT_EQ(model->getBallByCellPosition(*upper->reservedPlace), upper);
  EXPECT_EQ(model->getBallByCellPosition(*lower->reservedPlace), lower);
  const CellPoint lowerCell = *lower->reservedPlace;
  flyUntilLanded();
  ASSERT_EQ(controller.landings.size(), 2u);
  EXPECT_EQ(controller.landings[0].cell, (CellPoint{1, 1}));
  EXPECT_EQ(controller.landings[1].cell, lowerCell);
}

TEST_F(BallMoverTest, ABallWithNoCellAnywhereFallsOutAndTheNextShotFollows) {
  show({"RRRRRRRRRRR"});
  auto view = shotAt(std::make_shared<ColorBall>(BallColors::GREEN), {345, 200});
  field->setGameFieldData(nullptr);  // no field to seat it in
  ASSERT_TRUE(field->moveBall(view, {0, -1}, kShotSpeed));
  flyUntilLanded();
  EXPECT_TRUE(controller.landings.empty());
  ASSERT_EQ(controller.lost.size(), 1u);
  EXPECT_EQ(screen.falling, 0);
  ticks(60);
  EXPECT_EQ(view->viewComponent->parent(), nullptr);
}

}  // namespace
}  // namespace pelloria::testing
