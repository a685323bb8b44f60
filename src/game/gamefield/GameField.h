// The model of the hanging balls of one level: a hexagonal grid 11 columns wide.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/balls/Ball.h"
#include "game/gamefield/CellPoint.h"
#include "platform/time/Random.h"
#include "utils/helpers/CustomArray.h"

namespace pelloria {

class ColorBall;
class IceBall;
class PoisonBall;

using BallPtr = std::shared_ptr<Ball>;
using ColorBallPtr = std::shared_ptr<ColorBall>;

class GameField {
 public:
  struct Offset {
    int dx;
    int dy;
  };
  // One colour of the census: its code and how many colour balls of it are in the grid.
  struct ColorEntry {
    int type;
    int amount;
    friend bool operator==(const ColorEntry&, const ColorEntry&) = default;
  };
  // What the field needs of the level it is built for.
  struct LevelInfo {
    int experiment = 0;
    // True when the key of this cell (column, row) was collected in an earlier win.
    std::function<bool(int x, int y)> hasKey;
  };
  using Row = std::vector<BallPtr>;

  static constexpr int ROW_LENGTH = 11;
  static constexpr std::size_t DISCONNECTED_CAPACITY = 100;
  // Neighbour offsets of a cell on an even row and on an odd row; the two with dy −1 are above.
  static constexpr std::array<Offset, 6> adjacentShifts0{{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 0}}};
  static constexpr std::array<Offset, 6> adjacentShifts1{{{-1, -1}, {0, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}}};

  // The level info of a level's progress record: its experiment and its collected keys.
  template <class Progress>
  static LevelInfo levelInfoOf(const Progress& progress);

  // Without field data, the one-row fallback field; the level info strips collected keys.
  explicit GameField(const nlohmann::json* fieldData = nullptr, std::optional<LevelInfo> level = std::nullopt);
  template <class Progress>
  requires(!std::is_same_v<std::remove_cvref_t<Progress>, LevelInfo>)
      GameField(const nlohmann::json* fieldData, const Progress& progress)
      : GameField(fieldData, levelInfoOf(progress)) {}
  GameField(const GameField&) = delete;
  GameField& operator=(const GameField&) = delete;

  // The ball a level cell builds, or none (empty kinds, and broken cells with a trace line).
  static BallPtr createBallByData(const nlohmann::json& cell);
  // Rebuilds the grid from the rows of a level file.
  void createField(const nlohmann::json* fieldData, const std::optional<LevelInfo>& level);

  // Rows are even when the lowest bit is 0, so −1 is odd and −2 even.
  static bool isEvenRow(int y) { return (y & 1) == 0; }
  static const std::array<Offset, 6>& shiftsFor(int y) { return isEvenRow(y) ? adjacentShifts0 : adjacentShifts1; }

  int rows() const { return static_cast<int>(field.size()); }
  // The row, or none outside 0 to rows − 1.
  const Row* getRow(int row) const;
  BallPtr getBallByCellPosition(const CellPoint& position) const;
  static bool isCellInsideField(const CellPoint& cell) { return cell.x >= 0 && cell.x < ROW_LENGTH && cell.y >= 0; }

  // Puts the ball into the cell (its own cell when none is given), adding rows as needed.
  void addBall(const BallPtr& ball, std::optional<CellPoint> cellPos = std::nullopt);
  // Takes the ball out of its cell, trims empty rows at the end, and destroys it.
  void removeBall(const BallPtr& ball);

  // The neighbour cells inside the field, in table order; only the empty ones when asked.
  std::vector<CellPoint> getAdjacentCells(const CellPoint& centerCell, bool emptyOnly = false) const;
  // The balls on the hex ring at that distance.
  std::vector<BallPtr> getAdjacentBalls(const CellPoint& centerCell, int distance = 1) const;
  // The colour balls among the six neighbours, only of that colour unless it is −1.
  std::vector<ColorBallPtr> getAdjacentColorBalls(const CellPoint& centerCell, int color = -1) const;
  bool hasBallsAround(const CellPoint& centerCell) const;
  bool hasBallsOnTop(const CellPoint& centerCell) const;

  // The same-colour group of the ball, layers aside, in depth-first order.
  std::vector<ColorBallPtr> collectSameColorBalls(
      const ColorBallPtr& fromBall, std::optional<std::vector<ColorBallPtr>> foundBalls = std::nullopt) const;
  // The balls that no longer hang; the list is reused by the next test.
  const CustomArray<BallPtr>& collectDisconnectedFromPlankBalls();

  const std::vector<ColorEntry>& colorsOnField() const { return colorsOnField_; }
  std::vector<int> collectColorsOnField(int excludeColor = -1) const;
  ColorBallPtr generateRandomColorBall(int excludeColor = -1,
                                       platform::RandomStream& random = platform::Random::play()) const;
  static ColorBallPtr generateAnyRandomColorBall(platform::RandomStream& random = platform::Random::play());
  std::vector<ColorEntry> getColorsAroundCell(const CellPoint& cellPos) const;

  const std::vector<std::shared_ptr<IceBall>>& iceBalls() const { return iceBalls_; }
  const std::vector<std::shared_ptr<PoisonBall>>& poisonBalls() const { return poisonBalls_; }
  void decreasePoisonsCounters();
  bool isPoisonActivated() const;

  // The grid, row 0 first; changed only through addBall and removeBall.
  std::vector<Row> field;
  const int rowLength = ROW_LENGTH;
  int currentPassNumber = 0;
  std::vector<BallPtr> fixedBalls;
  // The experiment of the level built, 0 without level info.
  int experimentId = 0;

 private:
  void addToCensus(int color);
  void removeFromCensus(int color);
  void trimRows();
  // The cell's slot, or none outside the grid; no shared-pointer copy in the hot loops.
  const BallPtr* slotAt(int x, int y) const;
  void forgetBall(const BallPtr& ball);
  // Keeps the row masks in step with the grid's cell.
  void maskCell(int x, int y, const Ball* ball);

  // One 11-bit mask per row, bit x for column x: which cells hold a ball, a metal ball, and a
  // colour ball of each colour code.
  struct RowMasks {
    uint16_t occupied = 0;
    uint16_t metal = 0;
    std::array<uint16_t, 11> colour{};
  };
  std::vector<RowMasks> masks_;
  std::vector<uint16_t> reached_;

  std::vector<ColorEntry> colorsOnField_;
  std::vector<std::shared_ptr<IceBall>> iceBalls_;
  std::vector<std::shared_ptr<PoisonBall>> poisonBalls_;
  CustomArray<BallPtr> disconnectedBalls_{DISCONNECTED_CAPACITY};
  // Group search: the cells of the group so far, a mask per row.
  mutable std::vector<uint16_t> inGroup_;
};

template <class Progress>
GameField::LevelInfo GameField::levelInfoOf(const Progress& progress) {
  LevelInfo info;
  if constexpr (requires { progress.experiment(); }) {
    info.experiment = progress.experiment();
  } else {
    info.experiment = progress.experiment;
  }
  info.hasKey = [&progress](int x, int y) { return progress.hasKey(x, y); };
  return info;
}

}  // namespace pelloria
