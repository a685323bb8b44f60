// The field view: cells to pixels and back, snapping, the views it keeps, scrolling and
// lowering, and two runs from one seed giving the same field.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "game/balls/BallBonusTypes.h"
#include "game/balls/BallColors.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/special/Ball8View.h"
#include "game/balls/special/BallPoisonView.h"
#include "game/balls/special/IceBallView.h"
#include "src/game/gamefield/FieldViewFixture.h"

namespace pelloria::testing {
namespace {

using platform::Point;

TEST_F(FieldViewTest, CellsAndPixelsAtBothRowOffsets) {
  struct Case {
    CellPoint cell;
    Point centre;
  };
  // Even rows sit half a cell to the right; rows are 52 px apart.
  const Case cases[] = {
      {{0, 0}, {60, 26}},   {{0, 1}, {30, 78}},   {{10, 0}, {660, 26}},  {{10, 1}, {630, 78}},
      {{3, 2}, {240, 130}}, {{3, 3}, {210, 182}}, {{5, 10}, {360, 546}}, {{0, -1}, {30, -26}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cell (" << c.cell.x << ", " << c.cell.y << ")");
    EXPECT_EQ(field->cellToScreen(c.cell.x, c.cell.y), c.centre);
    // Back from the centre and from points inside the cell's band, on both sides of the centre.
    for (Point d : {Point{0, 0}, Point{-29, -25}, Point{29, 25}, Point{-29, 25}, Point{29, -25}}) {
      EXPECT_EQ(field->screenToCellRough(c.centre.x + d.x, c.centre.y + d.y), c.cell) << d.x << ", " << d.y;
    }
  }
  // Left of an even row's first cell lies outside the field.
  EXPECT_EQ(field->screenToCellRough(29, 10), (CellPoint{-1, 0}));
  EXPECT_EQ(field->cellHeight, 52);
}

TEST_F(FieldViewTest, SnappingTakesTheCellUnderThePointOrItsNearestEmptyNeighbour) {
  show({"RRRRR.RRRRR", "GG.GGGGGGGG", "..........."});
  struct Case {
    Point point;
    std::optional<CellPoint> cell;
  };
  const Case cases[] = {
      {{360, 30}, CellPoint{5, 0}},   // the empty cell under the point
      {{90, 70}, CellPoint{2, 1}},    // under (1, 1), taken: its nearest empty neighbour
      {{100, 120}, CellPoint{1, 2}},  // an empty row below
      {{29, 10}, std::nullopt},       // outside the field, beside full cells only
      {{660, 26}, std::nullopt},      // a full cell with full neighbours
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point.x << ", " << c.point.y);
    EXPECT_EQ(field->screenToNearestEmptyCell(c.point.x, c.point.y), c.cell);
  }
  // Where snapping finds nothing, the nearest empty cell of the whole field is used.
  EXPECT_EQ(field->findNearestEmptyCell(660, 26), (CellPoint{10, 2}));
  EXPECT_EQ(field->findNearestEmptyCell(29, 10), (CellPoint{0, 2}));
}

TEST_F(FieldViewTest, EveryBallGetsItsKindOfViewAtItsCellCentre) {
  const nlohmann::json rows = nlohmann::json::parse(R"([
    [{"type":1,"color":5,"item":3}, {"type":13}, {"type":14}, {"type":16,"counter":4}, {"type":1,"color":42}],
    [{"type":2}, {"type":8,"color":2}, {"type":9,"color":3}]
  ])");
  auto model = std::make_shared<GameField>(&rows);
  field->setGameFieldData(model);
  EXPECT_EQ(field->y(), GameFieldView::PLANK_SHIFT);
  // The ball without art (colour 42) makes no view and is not entered.
  ASSERT_EQ(field->ballViews().size(), 7u);
  std::vector<CellPoint> order;
  for (const auto& entry : field->ballViews()) {
    order.push_back(*entry.ball->cellPosition);
    EXPECT_EQ(entry.ball->ballView, entry.view.get());
    EXPECT_EQ(entry.view->viewComponent->parent(), field.get());
    EXPECT_EQ(entry.view->getPoint(), field->cellToScreen(entry.ball->cellPosition->x, entry.ball->cellPosition->y));
  }
  EXPECT_EQ(order, (std::vector<CellPoint>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}}));
  EXPECT_TRUE(dynamic_cast<Ball8View*>(model->field[0][1]->ballView));
  EXPECT_TRUE(dynamic_cast<IceBallView*>(model->field[0][2]->ballView));
  EXPECT_TRUE(dynamic_cast<BallPoisonView*>(model->field[0][3]->ballView));

  // A new field drops every view of the old one.
  show({"R"});
  EXPECT_EQ(field->ballViews().size(), 1u);
  EXPECT_EQ(field->numChildren(), 1);
}

TEST_F(FieldViewTest, ReplacingAFlyBallLosesTheLevelAndRemovingClearsBothSides) {
  const nlohmann::json rows = nlohmann::json::parse(R"([[{"type":1,"color":5,"item":4}, {"type":1,"color":2}]])");
  auto model = std::make_shared<GameField>(&rows);
  field->setGameFieldData(model);
  auto flyBall = model->field[0][0];
  auto view = field->getBallView(flyBall);
  field->changeBallOnField(std::make_shared<IceBallView>(std::make_shared<IceBall>()), {0, 0});
  EXPECT_EQ(controller.events, (std::vector<std::string>{"flyFreezed"}));
  EXPECT_EQ(flyBall->ballView, nullptr);
  EXPECT_EQ(view->viewComponent->parent(), nullptr);
  EXPECT_TRUE(dynamic_cast<IceBall*>(model->field[0][0].get()));

  auto blue = model->field[0][1];
  auto removed = field->removeBall(blue);
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->viewComponent->parent(), nullptr);
  EXPECT_EQ(model->getBallByCellPosition({1, 0}), nullptr);
  EXPECT_EQ(field->ballViews().size(), 1u);
}

TEST_F(FieldViewTest, LoweringAddsUpExactlyAndScrollsCompleteOneAnother) {
  auto model = show({"RRRRRRRRRRR", "R", "R", "R", "R", "R", "R", "R", "R", "R"});
  field->setMoveDownSpeed(0.013);
  for (int i = 0; i < 100; ++i) field->update(17);
  EXPECT_NEAR(field->y(), 15 + 0.013 * 1700, 1e-9);
  field->setMoveDownSpeed(0);

  // A scroll that runs is completed, callback included, when the next one starts.
  std::vector<std::string> done;
  field->scrollToRow(3, 1.0, [&] { done.push_back("first"); });
  ticks(5);
  field->scrollDown(-2, 0.5, [&] { done.push_back("second"); });
  EXPECT_EQ(done, (std::vector<std::string>{"first"}));
  for (int i = 0; i < 40; ++i) ticks(1);
  EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
  EXPECT_DOUBLE_EQ(field->y(), 15 - 3 * 52 - 2 * 52);

  // Without time nothing moves and the callback comes at once; a field of 7 rows or fewer
  // has nothing to pan.
  const double y = field->y();
  int calls = 0;
  field->scrollToRow(5, 0, [&] { ++calls; });
  show({"R", "R", "R"});
  field->setFieldY(y);
  field->scrollToRowBySpeed(-7, 500.0 / 7, [&] { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_DOUBLE_EQ(field->y(), y);
  field->setFieldY(2);
  field->showMinimumRows(7, 1, [&] { ++calls; });
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(field->isScrolling());

  // Above the top: the first rows come back into view.
  field->setFieldY(-200);
  field->showMinimumRows(7, 1, [&] { ++calls; });
  ticks(70);
  EXPECT_EQ(calls, 4);
  EXPECT_DOUBLE_EQ(field->y(), GameFieldView::PLANK_SHIFT);
  EXPECT_EQ(field->getRowPositionGlobal(-1), field->localToGlobal({0, 2 * 52}));
}

TEST_F(FieldViewTest, ALandedBallThatPoppedDuringItsGlideStaysOff) {
  auto model = show({"RRRRRRRRRRR"});
  auto shot = std::make_shared<ColorBall>(BallColors::GREEN);
  auto view = shotAt(shot, {300, 80});
  model->addBall(shot, CellPoint{4, 1});
  field->glideBallToCell(view, {4, 1}, 0.1);
  field->removeBall(shot);  // it popped on the frame it landed
  ticks(10);
  EXPECT_EQ(model->getBallByCellPosition({4, 1}), nullptr);
  EXPECT_EQ(field->ballViews().size(), 11u);

  auto second = std::make_shared<ColorBall>(BallColors::BLUE);
  auto secondView = shotAt(second, {300, 80});
  model->addBall(second, CellPoint{4, 1});
  field->glideBallToCell(secondView, {4, 1}, 0.1);
  ticks(10);
  EXPECT_EQ(secondView->viewComponent->parent(), field.get());
  EXPECT_EQ(secondView->getPoint(), field->cellToScreen(4, 1));
  EXPECT_EQ(field->ballViews().size(), 12u);
}

// What a field looks like after some play: every ball's cell, kind and item.
std::string describe(const GameField& model) {
  std::string out;
  for (const auto& row : model.field) {
    for (const auto& ball : row) {
      if (!ball) {
        out += "..";
      } else if (auto c = dynamic_cast<ColorBall*>(ball.get())) {
        out += static_cast<char>('a' + c->color);
        out += static_cast<char>('0' + c->bonusType);
      } else {
        out += "x0";
      }
    }
    out += '\n';
  }
  return out;
}

TEST_F(FieldViewTest, TwoRunsFromOneSeedGiveTheSameField) {
  auto run = [this](uint64_t seed) {
    platform::Random::seed(seed);
    IceBall::resetTimer();
    platform::Clock::useManualTime(0);
    auto model = show({"RGBYRGBYRGB", "GIBYRGBIRGB", "RGBYRGBYRGB", "YRGBIYRGBYR"});
    field->addItemSpawner(std::make_shared<BallItemSpawner>(BallBonusTypes::CLOCK));
    field->startItemSpawners();
    // Two minutes of play: items renew, ice spreads.
    for (int frame = 0; frame < 60 * 120; ++frame) {
      const int64_t before = platform::Clock::millis();
      platform::Ticker::tick();
      field->update(static_cast<int>(platform::Clock::millis() - before));
    }
    std::string picture = describe(*model);
    field->reset();
    return picture;
  };
  const std::string first = run(11);
  EXPECT_EQ(run(11), first);
  int clocks = 0;
  std::istringstream lines(first);
  for (std::string line; std::getline(lines, line);) {
    for (size_t i = 1; i < line.size(); i += 2) clocks += line[i] == '0' + BallBonusTypes::CLOCK;
  }
  EXPECT_EQ(clocks, 1) << "one clock on the field after each renewal:\n" << first;
  EXPECT_NE(run(12), first) << "another seed should play differently";
}

}  // namespace
}  // namespace pelloria::testing
