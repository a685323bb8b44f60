// The ball field model: neighbours at the field's edges, rings, groups, hanging, census and level cells.
#include <gtest/gtest.h>

#include <set>

#include "game/balls/BallBonusTypes.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/other/SpikeBall.h"
#include "game/balls/shoot/RainbowBall.h"
#include "game/balls/special/Ball8.h"
#include "game/balls/special/FixedBall.h"
#include "game/balls/special/IceBall.h"
#include "game/balls/special/MetalBall.h"
#include "game/balls/special/PoisonBall.h"
#include "game/balls/special/StoneBall.h"
#include "game/gamefield/GameField.h"
#include "platform/core/Trace.h"
#include "src/game/gamefield/FieldFixture.h"

using namespace pelloria;
using pelloria::testing::cellsOf;
using pelloria::testing::fieldJson;
using Cells = std::vector<CellPoint>;

namespace {

GameField build(const std::vector<std::string>& rows) {
  const auto json = fieldJson(rows);
  return GameField(&json);
}

// Every cell of a field of that many rows holds a ball.
nlohmann::json fullField(int rows) {
  return fieldJson(std::vector<std::string>(static_cast<size_t>(rows), "RGBYRGBYRGB"));
}

}  // namespace

TEST(GameFieldNeighbours, FollowTheRowOffsetAtTheEdges) {
  const auto json = fullField(4);
  GameField field(&json);
  struct Row {
    CellPoint centre;
    Cells expected;
  };
  const Row rows[] = {
      // Even rows sit half a cell to the right: their lower neighbours are x and x + 1.
      {{0, 0}, {{1, 0}, {1, 1}, {0, 1}}},
      {{10, 0}, {{10, 1}, {9, 0}}},
      {{5, 2}, {{5, 1}, {6, 1}, {6, 2}, {6, 3}, {5, 3}, {4, 2}}},
      {{10, 2}, {{10, 1}, {10, 3}, {9, 2}}},
      // Odd rows: their upper and lower neighbours are x − 1 and x.
      {{0, 1}, {{0, 0}, {1, 1}, {0, 2}}},
      {{10, 1}, {{9, 0}, {10, 0}, {10, 2}, {9, 2}, {9, 1}}},
      {{5, 3}, {{4, 2}, {5, 2}, {6, 3}, {5, 4}, {4, 4}, {4, 3}}},
      // Row −1 counts as odd, −2 as even; only cells inside the field are given.
      {{3, -1}, {{3, 0}, {2, 0}}},
      {{3, -2}, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::PrintToString(r.centre));
    EXPECT_EQ(field.getAdjacentCells(r.centre), r.expected);
    // The ring at distance 1 holds the same cells as the neighbours, in its own order.
    auto ring = cellsOf(field.getAdjacentBalls(r.centre, 1));
    Cells inField;
    for (const auto& c : r.expected)
      if (c.y < field.rows()) inField.push_back(c);
    auto byPos = [](const CellPoint& a, const CellPoint& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
    std::sort(ring.begin(), ring.end(), byPos);
    std::sort(inField.begin(), inField.end(), byPos);
    EXPECT_EQ(ring, inField);
  }
}

TEST(GameFieldNeighbours, EmptyOnlyAndTopAndAround) {
  GameField field = build({
      "R.R",
      ".G.",
      "...",
  });
  EXPECT_EQ(field.getAdjacentCells({1, 1}, true), (Cells{{1, 0}, {2, 1}, {1, 2}, {0, 2}, {0, 1}}));
  EXPECT_TRUE(field.hasBallsOnTop({1, 1}));   // (0, 0) is above an odd-row cell
  EXPECT_TRUE(field.hasBallsOnTop({0, 2}));   // even row: above are (0, 1) and (1, 1), which holds G
  EXPECT_FALSE(field.hasBallsOnTop({2, 2}));  // above are (2, 1) and (3, 1)
  EXPECT_TRUE(field.hasBallsAround({0, 2}));
  EXPECT_FALSE(field.hasBallsAround({4, 2}));
  EXPECT_EQ(field.getAdjacentColorBalls({1, 0}).size(), 3u);
  EXPECT_EQ(field.getAdjacentColorBalls({1, 0}, 3).size(), 1u);
}

TEST(GameFieldRings, CellOrderAndSizes) {
  const auto json = fullField(12);
  GameField field(&json);
  // The ring order on an even centre row at distance 2.
  EXPECT_EQ(cellsOf(field.getAdjacentBalls({5, 6}, 2)),
            (Cells{{3, 6}, {7, 6}, {4, 5}, {7, 5}, {4, 7}, {7, 7}, {4, 4}, {4, 8}, {5, 4}, {5, 8}, {6, 4}, {6, 8}}));
  // The same on an odd centre row: one cell further left above and below.
  EXPECT_EQ(cellsOf(field.getAdjacentBalls({5, 5}, 2)),
            (Cells{{3, 5}, {7, 5}, {3, 4}, {6, 4}, {3, 6}, {6, 6}, {4, 3}, {4, 7}, {5, 3}, {5, 7}, {6, 3}, {6, 7}}));
  struct Row {
    CellPoint centre;
    int distance;
    size_t balls;
  };
  const Row rows[] = {
      {{5, 6}, 1, 6}, {{5, 6}, 2, 12}, {{5, 6}, 3, 18},  {{5, 5}, 3, 18},
      {{0, 0}, 1, 3}, {{0, 0}, 2, 4},  {{10, 11}, 1, 3}, {{5, 6}, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::PrintToString(r.centre) + " d" + std::to_string(r.distance));
    const auto ring = field.getAdjacentBalls(r.centre, r.distance);
    EXPECT_EQ(ring.size(), r.balls);
    const auto cells = cellsOf(ring);
    std::set<std::pair<int, int>> unique;
    for (const auto& c : cells) unique.insert({c.x, c.y});
    EXPECT_EQ(unique.size(), cells.size());
  }
}

TEST(GameFieldGroups, FloodThroughNeighboursOnly) {
  GameField field = build({
      "RR.G......R",
      ".r.G.....RR",
      "R.GG.......",
      "..3........",
  });
  auto group = [&](CellPoint c) {
    auto ball = std::dynamic_pointer_cast<ColorBall>(field.getBallByCellPosition(c));
    auto cells = cellsOf(field.collectSameColorBalls(ball));
    std::sort(cells.begin(), cells.end(), [](auto& a, auto& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return cells;
  };
  // (1, 1) is odd: it touches (0, 0) and (1, 0) above and (0, 2), (1, 2) below; layers do not matter.
  EXPECT_EQ(group({0, 0}), (Cells{{0, 0}, {1, 0}, {1, 1}, {0, 2}}));
  // The red shield at (2, 3) is odd: above it are (1, 2), empty, and the green (2, 2).
  EXPECT_EQ(group({2, 3}), (Cells{{2, 3}}));
  EXPECT_EQ(group({3, 0}), (Cells{{3, 0}, {3, 1}, {2, 2}, {3, 2}}));
  // Right edge: (9, 1) is odd and touches (10, 1), which touches (10, 0) above it.
  EXPECT_EQ(group({9, 1}), (Cells{{10, 0}, {9, 1}, {10, 1}}));
  // Depth-first order from the start ball, neighbours in table order.
  auto from = std::dynamic_pointer_cast<ColorBall>(field.getBallByCellPosition({0, 0}));
  EXPECT_EQ(cellsOf(field.collectSameColorBalls(from)), (Cells{{0, 0}, {1, 0}, {1, 1}, {0, 2}}));
}

TEST(GameFieldHanging, LooseBallsByFixture) {
  struct Row {
    const char* name;
    std::vector<std::string> rows;
    Cells loose;
  };
  const Row rows[] = {
      {"chain and island", {"R..........", "R..........", "R.....G....", "......G...."}, {{6, 2}, {6, 3}}},
      // (10, 2) is even: its upper neighbours are (10, 1) and the missing (11, 1).
      {"right edge even row", {"..........R", "..........R", "..........R", "..........R"}, {}},
      {"right edge gap", {".........R.", "...........", "..........R"}, {{10, 2}}},
      // (0, 2) is even: above are (0, 1) and (1, 1).
      {"left edge even row", {".R.........", ".R.........", "R.........."}, {}},
      {"left edge odd row", {"R..........", "R.........."}, {}},
      // (3, 1) is odd: above are (2, 0) and (3, 0), not (4, 0).
      {"odd row upper neighbours", {"....R......", "...R......."}, {{3, 1}}},
      {"metal in row 0 and what hangs by it", {"M.R........", "M.R........", "R.........."}, {{0, 0}, {0, 1}, {0, 2}}},
      {"metal with a ball above holds", {"R..........", "M..........", "G.........."}, {}},
      {"metal under two balls", {"RR.........", ".M.........", ".R........."}, {}},
      // (1, 1) is odd: held by (0, 0) up and to the left; (2, 2) is even: by (3, 1) up and right.
      {"metal held from up left on an odd row", {"R..........", ".M........."}, {}},
      {"metal held from up right on an even row", {"...R.......", "...R.......", "..M........"}, {}},
      // (1, 2) is even with (1, 1) and (2, 1) empty above: a side neighbour does not hold it.
      {"metal with nothing above", {"R..........", "R..........", "RM.........", "..G........"}, {{1, 2}, {2, 3}}},
      {"fixed with a neighbour anchors", {"R..........", "...........", "....FG.....", "....GG....."}, {}},
      {"fixed alone is loose", {"R..........", "...........", ".....F....."}, {{5, 2}}},
      {"stone hangs like any ball", {"S..........", "RS........."}, {}},
      {"empty field", {}, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    GameField field = build(r.rows);
    EXPECT_EQ(cellsOf(field.collectDisconnectedFromPlankBalls()), r.loose);
  }
}

TEST(GameFieldHanging, EachPassStartsAfreshAndReusesItsList) {
  GameField field = build({"R..........", "R..........", "R..........", "G.........."});
  EXPECT_EQ(field.collectDisconnectedFromPlankBalls().length, 0u);
  const int pass = field.currentPassNumber;
  field.removeBall(field.getBallByCellPosition({0, 1}));
  const auto& loose = field.collectDisconnectedFromPlankBalls();
  EXPECT_EQ(field.currentPassNumber, pass + 1);
  EXPECT_EQ(cellsOf(loose), (Cells{{0, 2}, {0, 3}}));
  // A fixed ball keeps its cluster even though row 0 no longer reaches it.
  auto fixed = std::make_shared<FixedBall>();
  field.addBall(fixed, CellPoint{1, 3});
  EXPECT_EQ(field.collectDisconnectedFromPlankBalls().length, 0u);
  EXPECT_EQ(loose.data.size(), GameField::DISCONNECTED_CAPACITY);
}

TEST(GameFieldHanging, FullFieldOfFortyRowsHangs) {
  const auto json = fullField(40);
  GameField field(&json);
  EXPECT_EQ(field.collectDisconnectedFromPlankBalls().length, 0u);
  // Cutting row 1 drops everything below it: more than the list's first capacity.
  for (int x = 0; x < 11; ++x) field.removeBall(field.getBallByCellPosition({x, 1}));
  EXPECT_EQ(field.collectDisconnectedFromPlankBalls().length, 38u * 11u);
}

TEST(GameFieldRows, AddRemoveAndTrim) {
  GameField field = build({"RR.........", "...........", ".........G.", "G.G........"});
  ASSERT_EQ(field.rows(), 4);
  // Not from the last row: nothing is trimmed.
  field.removeBall(field.getBallByCellPosition({9, 2}));
  EXPECT_EQ(field.rows(), 4);
  field.removeBall(field.getBallByCellPosition({0, 3}));
  EXPECT_EQ(field.rows(), 4);
  // The last ball of the last row takes that row and the empty rows above it.
  auto last = field.getBallByCellPosition({2, 3});
  field.removeBall(last);
  EXPECT_EQ(field.rows(), 1);
  EXPECT_TRUE(last->destroyed());
  EXPECT_EQ(last->cellPosition, (CellPoint{2, 3}));
  // Removing a ball again, or one whose cell holds another ball, changes nothing.
  field.removeBall(last);
  auto stranger = std::make_shared<ColorBall>(5);
  stranger->setPosition(0, 0);
  field.removeBall(stranger);
  EXPECT_EQ(field.colorsOnField(), (std::vector<GameField::ColorEntry>{{5, 2}}));
  // Adding beyond the last row appends rows of 11 cells.
  auto deep = std::make_shared<ColorBall>(2);
  field.addBall(deep, CellPoint{10, 5});
  EXPECT_EQ(field.rows(), 6);
  for (int y = 1; y < 6; ++y) EXPECT_EQ(field.getRow(y)->size(), 11u);
  field.addBall(deep);  // its own cell, already holding it
  EXPECT_EQ(field.colorsOnField(), (std::vector<GameField::ColorEntry>{{5, 2}, {2, 1}}));
  EXPECT_EQ(field.getRow(-1), nullptr);
  EXPECT_EQ(field.getRow(6), nullptr);
  EXPECT_EQ(field.getBallByCellPosition({11, 5}), nullptr);
  // The whole field emptied: 0 rows.
  field.removeBall(deep);
  field.removeBall(field.getBallByCellPosition({0, 0}));
  field.removeBall(field.getBallByCellPosition({1, 0}));
  EXPECT_EQ(field.rows(), 0);
  EXPECT_TRUE(field.colorsOnField().empty());
}

TEST(GameFieldRows, BallOverAnotherKeepsTheCensusTrue) {
  platform::Trace::startCapture();
  GameField field = build({"RG........."});
  field.addBall(std::make_shared<ColorBall>(2), CellPoint{0, 0});
  field.addBall(std::make_shared<ColorBall>(2), CellPoint{-1, 0});
  field.addBall(std::make_shared<ColorBall>(2), CellPoint{11, 0});
  platform::Trace::stopCapture();
  EXPECT_EQ(field.colorsOnField(), (std::vector<GameField::ColorEntry>{{3, 1}, {2, 1}}));
  EXPECT_EQ(field.rows(), 1);
}

TEST(GameFieldCensus, OrderAmountsAndChoices) {
  GameField field = build({"GRRB.......", ".G........."});
  using E = GameField::ColorEntry;
  EXPECT_EQ(field.colorsOnField(), (std::vector<E>{{3, 2}, {5, 2}, {2, 1}}));
  field.removeBall(field.getBallByCellPosition({3, 0}));
  EXPECT_EQ(field.colorsOnField(), (std::vector<E>{{3, 2}, {5, 2}}));
  field.addBall(std::make_shared<ColorBall>(2), CellPoint{4, 0});  // a returning colour goes last
  field.addBall(std::make_shared<StoneBall>(), CellPoint{5, 0});   // only colour balls count
  EXPECT_EQ(field.colorsOnField(), (std::vector<E>{{3, 2}, {5, 2}, {2, 1}}));
  EXPECT_EQ(field.collectColorsOnField(), (std::vector<int>{3, 5, 2}));
  EXPECT_EQ(field.collectColorsOnField(5), (std::vector<int>{3, 2}));
  // Around (1, 0): ring order (0, 0) G, (2, 0) R, then (1, 1) G below; (1, −1) lies outside.
  EXPECT_EQ(field.getColorsAroundCell({1, 0}), (std::vector<E>{{3, 2}, {5, 1}}));

  platform::RandomStream random(7);
  std::set<int> dealt;
  for (int i = 0; i < 200; ++i) dealt.insert(field.generateRandomColorBall(5, random)->color);
  EXPECT_EQ(dealt, (std::set<int>{3, 2}));
  for (int i = 0; i < 200; ++i) {
    auto ball = GameField::generateAnyRandomColorBall(random);
    EXPECT_GE(ball->color, 2);
    EXPECT_LE(ball->color, 10);
    EXPECT_EQ(ball->removesNeeded, 1);
    EXPECT_EQ(ball->bonusType, 0);
  }

  GameField single = build({"YY........."});
  EXPECT_EQ(single.collectColorsOnField(10), (std::vector<int>{10}));
  EXPECT_EQ(single.generateRandomColorBall(10, random)->color, 10);
  GameField none = build({"SS........."});
  EXPECT_TRUE(none.collectColorsOnField().empty());
  EXPECT_EQ(none.generateRandomColorBall(-1, random), nullptr);
}

TEST(GameFieldKinds, IceAndPoisonListsAndPoisonCheck) {
  GameField field = build({"RIP........", "..P........"});
  EXPECT_EQ(field.iceBalls().size(), 1u);
  ASSERT_EQ(field.poisonBalls().size(), 2u);
  EXPECT_FALSE(field.isPoisonActivated());
  for (int i = 0; i < 2; ++i) field.decreasePoisonsCounters();
  EXPECT_FALSE(field.isPoisonActivated());
  field.decreasePoisonsCounters();
  EXPECT_TRUE(field.isPoisonActivated());
  field.removeBall(field.getBallByCellPosition({2, 0}));
  field.removeBall(field.getBallByCellPosition({1, 0}));
  EXPECT_EQ(field.poisonBalls().size(), 1u);
  EXPECT_TRUE(field.iceBalls().empty());
  GameField clean = build({"RR........."});
  EXPECT_FALSE(clean.isPoisonActivated());
}

TEST(GameFieldBuild, FallbackFieldAndLevelData) {
  GameField fallback;
  ASSERT_EQ(fallback.rows(), 1);
  for (const auto& ball : *fallback.getRow(0)) {
    auto colorBall = std::dynamic_pointer_cast<ColorBall>(ball);
    ASSERT_TRUE(colorBall);
    EXPECT_EQ(colorBall->color, 2);
    EXPECT_EQ(colorBall->removesNeeded, 1);
    EXPECT_EQ(colorBall->bonusType, 0);
  }
  platform::Trace::startCapture();
  const nlohmann::json notRows = {{"type", 1}};
  EXPECT_EQ(GameField(&notRows).rows(), 1);
  platform::Trace::stopCapture();

  // A twelfth cell may follow the eleven; the row keeps its length.
  nlohmann::json twelve = fieldJson({"R.........R"});
  twelve[0].push_back(nullptr);
  GameField wide(&twelve);
  EXPECT_EQ(wide.getRow(0)->size(), 12u);
  // A ball in the twelfth cell lies outside the field: left empty, with a trace line.
  twelve[0][11] = {{"type", 1}, {"color", 2}};
  platform::Trace::startCapture();
  GameField beyond(&twelve);
  EXPECT_TRUE(platform::Trace::capturedContains("beyond the field's columns"));
  platform::Trace::stopCapture();
  EXPECT_EQ(beyond.getBallByCellPosition({11, 0}), nullptr);
  EXPECT_EQ(beyond.colorsOnField(), (std::vector<GameField::ColorEntry>{{5, 2}}));
}

namespace {
// Level records as the progress types give them: the experiment as a field or as a getter.
struct ProgressWithField {
  int experiment = 4;
  std::vector<CellPoint> keys;
  bool hasKey(int x, int y) const { return std::find(keys.begin(), keys.end(), CellPoint{x, y}) != keys.end(); }
};
struct ProgressWithGetter {
  std::vector<CellPoint> keys;
  int experiment() const { return 7; }
  bool hasKey(int x, int y) const { return std::find(keys.begin(), keys.end(), CellPoint{x, y}) != keys.end(); }
};
int bonusAt(const GameField& f, CellPoint c) {
  return std::dynamic_pointer_cast<ColorBall>(f.getBallByCellPosition(c))->bonusType;
}
int experimentAt(const GameField& f, CellPoint c) {
  return std::dynamic_pointer_cast<ColorBall>(f.getBallByCellPosition(c))->experimentId;
}
}  // namespace

TEST(GameFieldBuild, CollectedKeysAreStrippedAndTheExperimentKept) {
  const auto json = fieldJson({"K.K........", ".K........."});
  GameField plain(&json);
  EXPECT_EQ(plain.experimentId, 0);
  EXPECT_EQ(bonusAt(plain, {0, 0}), BallBonusTypes::KEY);
  EXPECT_EQ(experimentAt(plain, {0, 0}), 0);

  ProgressWithField withField{4, {{2, 0}, {5, 5}}};
  GameField a(&json, withField);
  EXPECT_EQ(a.experimentId, 4);
  EXPECT_EQ(bonusAt(a, {0, 0}), BallBonusTypes::KEY);
  EXPECT_EQ(bonusAt(a, {2, 0}), BallBonusTypes::NO_BONUS);
  EXPECT_EQ(bonusAt(a, {1, 1}), BallBonusTypes::KEY);
  EXPECT_EQ(experimentAt(a, {1, 1}), 4);

  ProgressWithGetter withGetter{{{1, 1}}};
  GameField b(&json, withGetter);
  EXPECT_EQ(b.experimentId, 7);
  EXPECT_EQ(bonusAt(b, {1, 1}), BallBonusTypes::NO_BONUS);
  EXPECT_EQ(bonusAt(b, {2, 0}), BallBonusTypes::KEY);
}

TEST(LevelCells, ParseEveryKindAndRejectBrokenCells) {
  using nlohmann::json;
  enum class K { None, Color, Stone, Metal, Desat, Snow, Fixed, Spike, Rainbow, Caltrap, Ball8, Ice, Poison };
  struct Row {
    json cell;
    K kind;
    int color = 0, layers = 0, item = 0, counter = 0;
    const char* trace = nullptr;
  };
  const Row rows[] = {
      {nullptr, K::None},
      {{{"type", 0}}, K::None},
      {{{"type", 1}, {"color", 5}, {"item", 3}}, K::Color, 5, 1, 3},
      {{{"type", 1}, {"color", 10}}, K::Color, 10, 1, 0},
      {{{"type", 1}, {"color", 2.0}, {"item", 6}}, K::Color, 2, 1, 6},
      {{{"type", 8}, {"color", 3}, {"item", 4}}, K::Color, 3, 2, 0},
      {{{"type", 9}, {"color", 9}, {"item", 2}}, K::Color, 9, 3, 0},
      {{{"type", 2}}, K::Stone},
      {{{"type", 3}}, K::Metal},
      {{{"type", 4}}, K::Desat},
      {{{"type", 5}}, K::Snow},
      {{{"type", 6}}, K::Fixed},
      {{{"type", 7}}, K::Spike},
      {{{"type", 10}}, K::None},
      {{{"type", 11}}, K::Rainbow},
      {{{"type", 12}}, K::Caltrap},
      {{{"type", 13}}, K::Ball8},
      {{{"type", 14}}, K::Ice},
      {{{"type", 15}}, K::None},
      {{{"type", 16}, {"counter", 12}}, K::Poison, 0, 0, 0, 12},
      // Broken cells: empty, with a trace line naming the fault.
      {{{"type", 17}}, K::None, 0, 0, 0, 0, "unknown kind 17"},
      {{{"type", -1}}, K::None, 0, 0, 0, 0, "unknown kind -1"},
      {{{"type", "1"}, {"color", 5}}, K::None, 0, 0, 0, 0, "not a whole number"},
      {{{"type", 1.5}, {"color", 5}}, K::None, 0, 0, 0, 0, "not a whole number"},
      {{{"color", 5}}, K::None, 0, 0, 0, 0, "without a \"type\""},
      {{{"type", 1}}, K::None, 0, 0, 0, 0, "without a colour"},
      {{{"type", 1}, {"color", 1}}, K::None, 0, 0, 0, 0, "without a colour"},
      {{{"type", 8}, {"color", 11}}, K::None, 0, 0, 0, 0, "without a colour"},
      {json::array({1, 5}), K::None, 0, 0, 0, 0, "neither an object nor null"},
      {7, K::None, 0, 0, 0, 0, "neither an object nor null"},
      // Recoverable faults: the ball is built with the traced fallback.
      {{{"type", 1}, {"color", 5}, {"item", 9}}, K::Color, 5, 1, 0, 0, "unknown item 9"},
      {{{"type", 16}}, K::Poison, 0, 0, 0, 0, "counted as 0"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.cell.dump());
    platform::Trace::startCapture();
    BallPtr ball = GameField::createBallByData(r.cell);
    if (r.trace) {
      EXPECT_TRUE(platform::Trace::capturedContains(r.trace));
    } else {
      EXPECT_TRUE(platform::Trace::captured().empty());
    }
    platform::Trace::stopCapture();
    switch (r.kind) {
      case K::None:
        EXPECT_EQ(ball, nullptr);
        break;
      case K::Color: {
        auto c = std::dynamic_pointer_cast<ColorBall>(ball);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->color, r.color);
        EXPECT_EQ(c->removesNeeded, r.layers);
        EXPECT_EQ(c->bonusType, r.item);
        break;
      }
      case K::Poison: {
        auto p = std::dynamic_pointer_cast<PoisonBall>(ball);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->counterTotal(), r.counter);
        EXPECT_EQ(p->counterLeft(), r.counter);
        break;
      }
      default:
        ASSERT_TRUE(ball);
        EXPECT_EQ(std::dynamic_pointer_cast<ColorBall>(ball), nullptr);
        break;
    }
  }
  EXPECT_TRUE(std::dynamic_pointer_cast<StoneBall>(GameField::createBallByData({{"type", 2}})));
  EXPECT_TRUE(std::dynamic_pointer_cast<MetalBall>(GameField::createBallByData({{"type", 3}})));
  EXPECT_TRUE(std::dynamic_pointer_cast<SpikeBall>(GameField::createBallByData({{"type", 7}})));
  EXPECT_TRUE(std::dynamic_pointer_cast<RainbowBall>(GameField::createBallByData({{"type", 11}})));
  EXPECT_TRUE(std::dynamic_pointer_cast<Ball8>(GameField::createBallByData({{"type", 13}})));
  EXPECT_TRUE(std::dynamic_pointer_cast<IceBall>(GameField::createBallByData({{"type", 14}})));
}

TEST(LevelCells, BrokenCellsInAFieldStayEmpty) {
  nlohmann::json rows = fieldJson({"RR.........", "GG........."});
  rows[0][2] = {{"type", 99}};
  rows[1][2] = "junk";
  rows.push_back(42);  // a row that is no list becomes an empty row
  rows.push_back(fieldJson({"B"})[0]);
  platform::Trace::startCapture();
  GameField field(&rows);
  EXPECT_TRUE(platform::Trace::capturedContains("unknown kind 99"));
  EXPECT_TRUE(platform::Trace::capturedContains("row 2 is not a list"));
  platform::Trace::stopCapture();
  EXPECT_EQ(field.rows(), 4);
  EXPECT_EQ(field.getBallByCellPosition({2, 0}), nullptr);
  EXPECT_EQ(field.getBallByCellPosition({2, 1}), nullptr);
  EXPECT_EQ(field.getRow(2)->size(), 11u);
  EXPECT_TRUE(field.getBallByCellPosition({0, 3}));
}

TEST(KeyCellId, RowTimesTwentyPlusColumn) {
  struct Row {
    CellPoint cell;
    int id;
  };
  const Row rows[] = {{{0, 0}, 0}, {{10, 0}, 10}, {{0, 1}, 20}, {{3, 12}, 243}, {{10, 39}, 790}, {{11, 0}, 11}};
  for (const auto& r : rows) {
    EXPECT_EQ(r.cell.keyId(), r.id);
    EXPECT_EQ(CellPoint::fromKeyId(r.id), r.cell);
  }
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 11; ++x) EXPECT_EQ(CellPoint::fromKeyId(CellPoint{x, y}.keyId()), (CellPoint{x, y}));
}
