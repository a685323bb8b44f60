// The model of the hanging balls of one level.
#include "game/gamefield/GameField.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "game/balls/BallBonusTypes.h"
#include "game/balls/BallColors.h"
#include "game/balls/BallTypes.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/other/DesaturatorBall.h"
#include "game/balls/other/SpikeBall.h"
#include "game/balls/shoot/RainbowBall.h"
#include "game/balls/special/Ball8.h"
#include "game/balls/special/CaltrapBall.h"
#include "game/balls/special/FixedBall.h"
#include "game/balls/special/IceBall.h"
#include "game/balls/special/MetalBall.h"
#include "game/balls/special/PoisonBall.h"
#include "game/balls/special/SnowBall.h"
#include "game/balls/special/StoneBall.h"
#include "platform/core/Trace.h"

namespace pelloria {
namespace {

// A whole number under the key: none when absent; a trace line and none when it is no whole number.
std::optional<int> readInt(const nlohmann::json& cell, const char* key) {
  auto it = cell.find(key);
  if (it == cell.end() || it->is_null()) return std::nullopt;
  // An integer too large for int falls through to the trace below instead of being cut down.
  if (it->is_number_integer()) {
    const auto v = it->get<int64_t>();
    if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
  } else if (it->is_number_float()) {
    const double v = it->get<double>();
    // 3.0 is taken as 3, while 3.5 is refused; the range test comes before the cast, which is
    // undefined for values that do not fit.
    if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) <= 2147483647.0) return static_cast<int>(v);
  }
  platform::trace("Level cell: \"{}\" is not a whole number: {}", key, it->dump());
  return std::nullopt;
}

// Compares by address, so one helper serves lists of different ball types.
template <class T>
void eraseBall(std::vector<std::shared_ptr<T>>& list, const Ball* ball) {
  list.erase(std::remove_if(list.begin(), list.end(), [ball](const auto& b) { return b.get() == ball; }), list.end());
}

}  // namespace

// The grid, the row masks, the colour census and the lists of fixed, ice and poison balls describe
// the same balls. addBall and removeBall keep them in step, so a slot should not be written
// directly: the searches read the masks and would miss the change.
GameField::GameField(const nlohmann::json* fieldData, std::optional<LevelInfo> level) { createField(fieldData, level); }

// Null stands for an empty cell as well as for unusable data, so a bad cell costs one ball and not
// the whole level.
BallPtr GameField::createBallByData(const nlohmann::json& cell) {
  if (cell.is_null()) return nullptr;
  if (!cell.is_object()) {
    platform::trace("Level cell is neither an object nor null: {}", cell.dump());
    return nullptr;
  }
  const auto type = readInt(cell, "type");
  if (!type) {
    // readInt has already traced a malformed value; only the absent key is still unreported.
    if (!cell.contains("type")) platform::trace("Level cell without a \"type\": {}", cell.dump());
    return nullptr;
  }
  const auto kind = BallTypes::fromCode(*type);
  if (!kind) {
    platform::trace("Level cell of unknown kind {} left empty", *type);
    return nullptr;
  }
  int color = 0;
  if (BallTypes::hasColor(*kind)) {
    const auto c = readInt(cell, "color");
    if (!c || !BallColors::isColor(*c)) {
      platform::trace("Level cell of kind {} without a colour 2 to 10: {}", *type, cell.dump());
      return nullptr;
    }
    color = *c;
  }
  switch (*kind) {
    case BallTypes::COLOR_BALL: {
      int item = readInt(cell, "item").value_or(BallBonusTypes::NO_BONUS);
      // An unknown item is dropped but the ball stays, unlike an unknown colour, which empties the
      // cell.
      if (!BallBonusTypes::isBonus(item)) {
        platform::trace("Level cell with an unknown item {}, taken as none: {}", item, cell.dump());
        item = BallBonusTypes::NO_BONUS;
      }
      return std::make_shared<ColorBall>(color, 1, item);
    }
    // An "item" given for a hard or shield ball is not read.
    case BallTypes::HARD:
      return std::make_shared<ColorBall>(color, 2, BallBonusTypes::NO_BONUS);
    case BallTypes::SHIELD:
      return std::make_shared<ColorBall>(color, 3, BallBonusTypes::NO_BONUS);
    case BallTypes::STONE:
      return std::make_shared<StoneBall>();
    case BallTypes::METAL:
      return std::make_shared<MetalBall>();
    case BallTypes::DESATURATOR:
      return std::make_shared<DesaturatorBall>();
    case BallTypes::SNOW:
      return std::make_shared<SnowBall>();
    case BallTypes::FIXED:
      return std::make_shared<FixedBall>();
    case BallTypes::SPIKE:
      return std::make_shared<SpikeBall>();
    case BallTypes::RAINBOW:
      return std::make_shared<RainbowBall>();
    case BallTypes::CALTRAP:
      return std::make_shared<CaltrapBall>();
    case BallTypes::BALL8:
      return std::make_shared<Ball8>();
    case BallTypes::ICE:
      // Creating the ball also restarts the timer that all ice balls share.
      return std::make_shared<IceBall>();
    case BallTypes::POISON: {
      const auto counter = readInt(cell, "counter");
      if (!counter) platform::trace("Poison cell without a counter, counted as 0: {}", cell.dump());
      // A count of 0 already satisfies isPoisonActivated as soon as the ball is on the field.
      return std::make_shared<PoisonBall>(counter.value_or(0));
    }
    // These kinds do not lie on a level's field, so their cells stay empty.
    case BallTypes::NONE:
    case BallTypes::BOMB:
    case BallTypes::COLORBOMB:
      return nullptr;
  }
  return nullptr;
}

void GameField::createField(const nlohmann::json* fieldData, const std::optional<LevelInfo>& level) {
  // Everything derived from the grid is emptied with it, because addBall only adds to the census
  // and lists.
  field.clear();
  masks_.clear();
  colorsOnField_.clear();
  fixedBalls.clear();
  iceBalls_.clear();
  poisonBalls_.clear();
  disconnectedBalls_.clear();
  experimentId = level ? level->experiment : 0;

  if (fieldData && !fieldData->is_array()) {
    platform::trace("Level field is not a list of rows; the one-row field is used");
    fieldData = nullptr;
  }
  if (!fieldData) {
    // The fallback is a full top row of blue balls.
    for (int x = 0; x < ROW_LENGTH; ++x) addBall(std::make_shared<ColorBall>(BallColors::BLUE), CellPoint{x, 0});
    return;
  }

  // All rows are made before any ball is placed, so empty rows of the level keep their place and
  // the row count is known from the start.
  field.reserve(fieldData->size());
  for (const auto& fileRow : *fieldData) {
    if (fileRow.is_array()) {
      field.emplace_back(fileRow.size());
    } else {
      platform::trace("Level field row {} is not a list; left empty", field.size());
      field.emplace_back(ROW_LENGTH);
    }
  }
  int y = 0;
  for (const auto& fileRow : *fieldData) {
    if (fileRow.is_array()) {
      int x = 0;
      for (const auto& cell : fileRow) {
        if (!cell.is_null()) {
          if (BallPtr ball = createBallByData(cell)) {
            // Tested after the ball is made, so a filled cell beyond the last column is reported
            // while null padding there passes silently.
            if (x >= ROW_LENGTH) {
              platform::trace("Level cell ({}, {}) lies beyond the field's columns; left empty", x, y);
            } else {
              if (auto colorBall = std::dynamic_pointer_cast<ColorBall>(ball)) {
                // A key that the level information reports for this cell is not offered again; the
                // ball stays as a plain one.
                if (colorBall->bonusType == BallBonusTypes::KEY && level && level->hasKey && level->hasKey(x, y)) {
                  colorBall->bonusType = BallBonusTypes::NO_BONUS;
                }
                colorBall->experimentId = experimentId;
              }
              addBall(ball, CellPoint{x, y});
            }
          }
        }
        ++x;
      }
    }
    // Counted for unreadable rows too, so the rows below keep their own numbers.
    ++y;
  }
}

const GameField::Row* GameField::getRow(int row) const {
  if (row < 0 || row >= rows()) return nullptr;
  return &field[static_cast<size_t>(row)];
}

const BallPtr* GameField::slotAt(int x, int y) const {
  if (y < 0 || y >= rows() || x < 0) return nullptr;
  const Row& row = field[static_cast<size_t>(y)];
  // Checked against this row's own length, since a row from the level may be shorter than
  // ROW_LENGTH.
  if (x >= static_cast<int>(row.size())) return nullptr;
  return &row[static_cast<size_t>(x)];
}

// Null means either an empty cell or one outside the stored rows; callers that need the difference
// must test the cell itself.
BallPtr GameField::getBallByCellPosition(const CellPoint& position) const {
  const BallPtr* slot = slotAt(position.x, position.y);
  return slot ? *slot : nullptr;
}

// Without a given cell the ball goes to the one it already carries; with neither, nothing happens.
void GameField::addBall(const BallPtr& ball, std::optional<CellPoint> cellPos) {
  if (!ball) return;
  if (!cellPos) cellPos = ball->cellPosition;
  if (!cellPos) return;
  if (!isCellInsideField(*cellPos)) {
    platform::trace("A ball was to be put outside the field at ({}, {}); ignored", cellPos->x, cellPos->y);
    return;
  }
  ball->setPositionByPoint(*cellPos);
  while (rows() <= cellPos->y) field.emplace_back(ROW_LENGTH);
  // The masks grow with the grid, so the searches can index both by the same row.
  if (masks_.size() < field.size()) masks_.resize(field.size());
  Row& row = field[static_cast<size_t>(cellPos->y)];
  // A short row from the level is widened to full length the first time a ball needs a cell beyond
  // its end.
  if (static_cast<int>(row.size()) <= cellPos->x) row.resize(static_cast<size_t>(ROW_LENGTH));
  BallPtr& slot = row[static_cast<size_t>(cellPos->x)];
  // Adding the same ball to its cell again would count its colour twice.
  if (slot == ball) return;
  if (slot) {
    // Keep the census true: the ball pushed out is no longer counted.
    platform::trace("A ball was put over another at ({}, {}); the old one is dropped from the model", cellPos->x,
                    cellPos->y);
    // The old ball is only taken out of the counts here, not destroyed.
    forgetBall(slot);
  }
  slot = ball;
  maskCell(cellPos->x, cellPos->y, ball.get());
  if (auto colorBall = dynamic_cast<ColorBall*>(ball.get())) {
    addToCensus(colorBall->color);
  } else if (dynamic_cast<FixedBall*>(ball.get())) {
    fixedBalls.push_back(ball);
  } else if (auto ice = std::dynamic_pointer_cast<IceBall>(ball)) {
    // Listed at most once. For the poison balls below, a double entry would take two off the
    // counter for one shot.
    if (std::find(iceBalls_.begin(), iceBalls_.end(), ice) == iceBalls_.end()) iceBalls_.push_back(ice);
  } else if (auto poison = std::dynamic_pointer_cast<PoisonBall>(ball)) {
    if (std::find(poisonBalls_.begin(), poisonBalls_.end(), poison) == poisonBalls_.end()) {
      poisonBalls_.push_back(poison);
    }
  }
}

// Takes the ball out of the grid and masks first, then destroys it and drops it from the census or
// its list.
void GameField::removeBall(const BallPtr& ball) {
  if (!ball || !ball->cellPosition) return;
  const CellPoint cell = *ball->cellPosition;
  // A ball that was already removed, or replaced by another in its cell, is left alone, so a
  // second call cannot lower the census again.
  if (getBallByCellPosition(cell) != ball) return;
  BallPtr keep = ball;  // the caller may hold the ball only through its cell
  field[static_cast<size_t>(cell.y)][static_cast<size_t>(cell.x)] = nullptr;
  maskCell(cell.x, cell.y, nullptr);
  // Only a change in the last row can leave empty rows at the bottom.
  if (cell.y == rows() - 1) trimRows();
  keep->destroy();
  forgetBall(keep);
}

// Mirrors the branches at the end of addBall: a kind that is listed there has to be taken off its
// list here.
void GameField::forgetBall(const BallPtr& ball) {
  if (auto colorBall = dynamic_cast<ColorBall*>(ball.get())) {
    removeFromCensus(colorBall->color);
  } else if (dynamic_cast<FixedBall*>(ball.get())) {
    eraseBall(fixedBalls, ball.get());
  } else if (dynamic_cast<IceBall*>(ball.get())) {
    eraseBall(iceBalls_, ball.get());
  } else if (dynamic_cast<PoisonBall*>(ball.get())) {
    eraseBall(poisonBalls_, ball.get());
  }
}

// Removes every empty row at the bottom, not just one: if row 5 loses its last ball and row 4 was
// already empty, rows 0 to 3 remain. Empty rows between filled ones stay.
void GameField::trimRows() {
  while (!field.empty()) {
    const Row& last = field.back();
    if (std::any_of(last.begin(), last.end(), [](const BallPtr& b) { return b != nullptr; })) break;
    field.pop_back();
  }
  masks_.resize(field.size());
}

// Rewrites one cell's bits in its row; a null ball clears the cell.
void GameField::maskCell(int x, int y, const Ball* ball) {
  if (x < 0 || x >= ROW_LENGTH || y < 0) return;
  if (masks_.size() <= static_cast<size_t>(y)) masks_.resize(static_cast<size_t>(y) + 1);
  RowMasks& row = masks_[static_cast<size_t>(y)];
  // Column 3 is bit 3, value 8; the inverse keeps the other columns' bits.
  const auto bit = static_cast<uint16_t>(1u << x);
  const auto keep = static_cast<uint16_t>(~bit);
  row.occupied &= keep;
  row.metal &= keep;
  // Cleared in every colour, since the mask does not say which colour the former ball had; a
  // leftover bit would make the group search find a ball that is gone.
  for (auto& colour : row.colour) colour &= keep;
  if (!ball) return;
  row.occupied |= bit;
  if (dynamic_cast<const MetalBall*>(ball)) row.metal |= bit;
  // The colour is an index into the row's masks, so it is checked before use.
  if (auto* colorBall = dynamic_cast<const ColorBall*>(ball); colorBall && BallColors::isColor(colorBall->color)) {
    row.colour[static_cast<size_t>(colorBall->color)] |= bit;
  }
}

// Entries stand in the order in which colours first appeared. The random choice indexes a list
// built in this order, so the order affects which colour a given draw yields.
void GameField::addToCensus(int color) {
  for (auto& entry : colorsOnField_) {
    if (entry.type == color) {
      ++entry.amount;
      return;
    }
  }
  colorsOnField_.push_back(ColorEntry{color, 1});
}

void GameField::removeFromCensus(int color) {
  for (auto it = colorsOnField_.begin(); it != colorsOnField_.end(); ++it) {
    if (it->type == color) {
      // A colour with no balls left loses its entry, so each entry stands for at least one ball.
      // The return must follow at once, because erasing invalidates the iterator.
      if (--it->amount <= 0) colorsOnField_.erase(it);
      return;
    }
  }
}

// Follows the order of shiftsFor and leaves out cells beyond the field's edge.
std::vector<CellPoint> GameField::getAdjacentCells(const CellPoint& centerCell, bool emptyOnly) const {
  std::vector<CellPoint> cells;
  cells.reserve(6);
  for (const Offset& s : shiftsFor(centerCell.y)) {
    const CellPoint cell{centerCell.x + s.dx, centerCell.y + s.dy};
    if (!isCellInsideField(cell)) continue;
    if (emptyOnly && getBallByCellPosition(cell)) continue;
    cells.push_back(cell);
  }
  return cells;
}

// Collects the balls exactly this many steps away, not those nearer. Rows are staggered, so the
// ring is shifted sideways by half steps: with distance 2 from an even row it takes columns -2 and
// 2 in the same row, -1 and 2 one row off, and -1 to 1 two rows off, which makes 2 + 4 + 6 = 12
// cells.
std::vector<BallPtr> GameField::getAdjacentBalls(const CellPoint& centerCell, int distance) const {
  std::vector<BallPtr> balls;
  if (distance < 1) return balls;
  const int d = distance;
  const bool even = isEvenRow(centerCell.y);
  auto take = [&](int dx, int dy) {
    if (BallPtr b = getBallByCellPosition(CellPoint{centerCell.x + dx, centerCell.y + dy})) balls.push_back(b);
  };
  for (int i = 0; i <= d; ++i) {
    const int a = d - (i + 1) / 2;  // d − ceil(i / 2)
    const int b = d - i / 2;        // d − floor(i / 2)
    // From an odd row the two sides swap, because its neighbours in the next rows lie at x - 1 and
    // x instead of x and x + 1.
    const int left = even ? a : b;
    const int right = even ? b : a;
    if (i == 0) {
      take(-d, 0);
      take(d, 0);
    } else if (i < d) {
      take(-left, -i);
      take(right, -i);
      take(-left, i);
      take(right, i);
    } else {
      // The outermost rows belong to the ring over their whole width, while the rows between give
      // only their two ends.
      for (int x = -left; x <= right; ++x) {
        take(x, -d);
        take(x, d);
      }
    }
  }
  return balls;
}

// The colour -1 accepts every colour.
std::vector<ColorBallPtr> GameField::getAdjacentColorBalls(const CellPoint& centerCell, int color) const {
  std::vector<ColorBallPtr> balls;
  for (const Offset& s : shiftsFor(centerCell.y)) {
    const CellPoint cell{centerCell.x + s.dx, centerCell.y + s.dy};
    if (!isCellInsideField(cell)) continue;
    auto colorBall = std::dynamic_pointer_cast<ColorBall>(getBallByCellPosition(cell));
    if (colorBall && (color == -1 || colorBall->color == color)) balls.push_back(colorBall);
  }
  return balls;
}

bool GameField::hasBallsAround(const CellPoint& centerCell) const {
  for (const Offset& s : shiftsFor(centerCell.y)) {
    const CellPoint cell{centerCell.x + s.dx, centerCell.y + s.dy};
    if (!isCellInsideField(cell)) continue;
    // Looks at the slot in place, which avoids copying a shared pointer for each neighbour.
    const BallPtr* slot = slotAt(cell.x, cell.y);
    if (slot && *slot) return true;
  }
  return false;
}

// Uses only the first two offsets of shiftsFor, so that table must keep the two cells above at its
// front.
bool GameField::hasBallsOnTop(const CellPoint& centerCell) const {
  const auto& shifts = shiftsFor(centerCell.y);
  for (int i = 0; i < 2; ++i) {
    const CellPoint cell{centerCell.x + shifts[i].dx, centerCell.y + shifts[i].dy};
    if (!isCellInsideField(cell)) continue;
    const BallPtr* slot = slotAt(cell.x, cell.y);
    if (slot && *slot) return true;
  }
  return false;
}

// Gathers the connected balls of one colour by a flood fill over the colour masks. Balls handed in
// stay at the front of the result and are not added again, which lets a caller extend an earlier
// group.
std::vector<ColorBallPtr> GameField::collectSameColorBalls(const ColorBallPtr& fromBall,
                                                           std::optional<std::vector<ColorBallPtr>> foundBalls) const {
  std::vector<ColorBallPtr> found = foundBalls ? std::move(*foundBalls) : std::vector<ColorBallPtr>{fromBall};
  // The list comes back as it is; for a null ball without a given list it holds that null as its
  // one entry.
  if (!fromBall || !fromBall->cellPosition || !BallColors::isColor(fromBall->color)) return found;
  const auto colour = static_cast<size_t>(fromBall->color);

  // The group so far as a mask per row; balls of the list that are not in the grid are few and
  // are compared one by one.
  inGroup_.assign(masks_.size(), 0);
  std::vector<const Ball*> offGrid;
  for (const auto& ball : found) {
    if (!ball) continue;
    const auto& cell = ball->cellPosition;
    // A ball counts as in the grid only if its own cell really holds it.
    const BallPtr* slot = cell && cell->x < ROW_LENGTH ? slotAt(cell->x, cell->y) : nullptr;
    if (slot && slot->get() == ball.get()) {
      inGroup_[static_cast<size_t>(cell->y)] |= static_cast<uint16_t>(1u << cell->x);
    } else {
      offGrid.push_back(ball.get());
    }
  }

  // Depth first, as a recursion would go: each frame remembers the next neighbour to look at.
  struct Frame {
    CellPoint cell;
    int next;
  };
  // The search starts from the cell and does not ask whether the ball lies there, so it also works
  // for a ball not yet added to the field.
  std::vector<Frame> stack{{*fromBall->cellPosition, 0}};
  const int rowCount = static_cast<int>(masks_.size());
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next >= 6) {
      stack.pop_back();
      continue;
    }
    // The index moves on before a new frame is pushed, so the search resumes with the next
    // neighbour when it returns here.
    const Offset s = shiftsFor(top.cell.y)[static_cast<size_t>(top.next++)];
    const CellPoint cell{top.cell.x + s.dx, top.cell.y + s.dy};
    if (cell.x < 0 || cell.x >= ROW_LENGTH || cell.y < 0 || cell.y >= rowCount) continue;
    const auto bit = static_cast<uint16_t>(1u << cell.x);
    const auto y = static_cast<size_t>(cell.y);
    // One look at the masks rejects empty cells, other colours and balls already in the group.
    if (!(masks_[y].colour[colour] & bit) || (inGroup_[y] & bit)) continue;
    const BallPtr& slot = field[y][static_cast<size_t>(cell.x)];
    if (!offGrid.empty() && std::find(offGrid.begin(), offGrid.end(), slot.get()) != offGrid.end()) continue;
    // Marked before it is pushed, so a cell enters the stack at most once and the search must end.
    inGroup_[y] |= bit;
    // The cast needs no check because maskCell sets colour bits for colour balls only.
    found.push_back(std::static_pointer_cast<ColorBall>(slot));
    // Pushing may move the stack's storage, so the reference to the top frame must not be used
    // after this.
    stack.push_back(Frame{cell, 0});
  }
  return found;
}

// Finds the balls that nothing holds: it marks what is reached from row 0 and from fixed balls,
// working on whole rows of bits, and returns the rest. The result is a member that the next call
// overwrites, so it must be used or copied before then.
const CustomArray<BallPtr>& GameField::collectDisconnectedFromPlankBalls() {
  disconnectedBalls_.clear();
  ++currentPassNumber;
  const size_t rowCount = masks_.size();
  constexpr uint16_t kRow = (1u << ROW_LENGTH) - 1;
  // The cells of the rows below and above that touch a row's cells, by the row's parity: an
  // even row's cell x touches x and x + 1 there, an odd row's x - 1 and x.
  auto across = [](uint16_t cells, size_t y) -> uint16_t {
    // Cell 3 is the value 8: from an even row it gives 8 | 16, cells 3 and 4, and from an odd row
    // 8 | 4, cells 2 and 3. The final mask cuts off what is shifted past the last column.
    return static_cast<uint16_t>((isEvenRow(static_cast<int>(y)) ? cells | (cells << 1) : cells | (cells >> 1)) & kRow);
  };
  // What holds others up: every ball, but a metal ball with no ball above it neither hangs nor
  // passes the hold on.
  std::vector<uint16_t> passes(rowCount);
  for (size_t y = 0; y < rowCount; ++y) {
    const RowMasks& row = masks_[y];
    // Row 0 has nothing above it, so a metal ball there is not held.
    const uint16_t above = y > 0 ? across(masks_[y - 1].occupied, y - 1) : 0;
    // Any ball above is enough here, even one that turns out to be loose itself; whether the hold
    // really arrives is settled by the spreading below.
    passes[y] = static_cast<uint16_t>(row.occupied & ~(row.metal & ~above));
  }
  reached_.assign(rowCount, 0);
  if (rowCount > 0) {
    reached_[0] = passes[0];
    for (const BallPtr& fixed : fixedBalls) {
      // A fixed ball with no neighbour is no anchor and comes loose too, unless it lies in row 0.
      if (!fixed->cellPosition || !hasBallsAround(*fixed->cellPosition)) continue;
      const CellPoint cell = *fixed->cellPosition;
      reached_[static_cast<size_t>(cell.y)] |=
          static_cast<uint16_t>((1u << cell.x) & passes[static_cast<size_t>(cell.y)]);
    }
  }
  // Spread along the rows and to the rows above and below until nothing more is reached.
  auto spreadRow = [&](size_t y) {
    uint16_t r = reached_[y];
    for (;;) {
      // Grows by one cell to each side per turn and stops at gaps: with cells 0 to 2 passing, 001
      // becomes 011 and then 111.
      const uint16_t grown = static_cast<uint16_t>((r | (r << 1) | (r >> 1)) & passes[y]);
      if (grown == r) break;
      r = grown;
    }
    reached_[y] = r;
  };
  for (bool changed = rowCount > 0; changed;) {
    changed = false;
    // One sweep goes down and one up. A chain hanging straight down is done in the first, while
    // one that bends back up needs the second, and a winding one needs further rounds. Bits are
    // only ever added, so the rounds end.
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t i = 0; i < rowCount; ++i) {
        const size_t y = pass == 0 ? i : rowCount - 1 - i;
        spreadRow(y);
        const uint16_t r = reached_[y];
        if (!r) continue;
        const uint16_t near = across(r, y);
        if (y + 1 < rowCount) {
          const uint16_t down = static_cast<uint16_t>(reached_[y + 1] | (near & passes[y + 1]));
          if (down != reached_[y + 1]) {
            reached_[y + 1] = down;
            // Only growth into another row asks for a new round; growth within a row is completed
            // by spreadRow before its neighbours are looked at.
            changed = true;
          }
        }
        if (y > 0) {
          const uint16_t up = static_cast<uint16_t>(reached_[y - 1] | (near & passes[y - 1]));
          if (up != reached_[y - 1]) {
            reached_[y - 1] = up;
            changed = true;
          }
        }
      }
    }
  }
  for (size_t y = 0; y < rowCount; ++y) {
    // Includes the metal balls that were kept from passing the hold on, since they can never be
    // reached.
    uint16_t loose = static_cast<uint16_t>(masks_[y].occupied & ~reached_[y]);
    while (loose) {
      const int x = __builtin_ctz(loose);
      // Clears the lowest set bit: 10100 gives column 2, then 10000 gives column 4. The result
      // therefore runs from the top row down and from left to right.
      loose = static_cast<uint16_t>(loose & (loose - 1));
      disconnectedBalls_.push(field[y][static_cast<size_t>(x)]);
    }
  }
  return disconnectedBalls_;
}

std::vector<int> GameField::collectColorsOnField(int excludeColor) const {
  std::vector<int> colors;
  for (const ColorEntry& entry : colorsOnField_) {
    if (entry.type != excludeColor) colors.push_back(entry.type);
  }
  // When the excluded colour is the only one left it is returned after all, so the result is empty
  // only if the field has no colour balls.
  if (colors.empty() && !colorsOnField_.empty()) colors.push_back(colorsOnField_.front().type);
  return colors;
}

// Chooses among the colours and not the balls, so a colour with one ball is as likely as one with
// twenty. Null when the field has no colour balls.
ColorBallPtr GameField::generateRandomColorBall(int excludeColor, platform::RandomStream& random) const {
  const std::vector<int> colors = collectColorsOnField(excludeColor);
  if (colors.empty()) return nullptr;
  // With three colours a draw of 0.5 gives 1.5 and so index 1.
  auto index = static_cast<size_t>(std::floor(random.next() * static_cast<double>(colors.size())));
  // Keeps the index in range should the draw reach 1; the list is not empty here, so the
  // subtraction cannot wrap.
  index = std::min(index, colors.size() - 1);
  return std::make_shared<ColorBall>(colors[index]);
}

// Ignores what is on the field, so it gives a ball even when no colour is left there.
ColorBallPtr GameField::generateAnyRandomColorBall(platform::RandomStream& random) {
  return std::make_shared<ColorBall>(BallColors::getRandomColor(random));
}

// Counts each of the up to six neighbours once, whatever hits it still needs; colours stand in the
// order they were met.
std::vector<GameField::ColorEntry> GameField::getColorsAroundCell(const CellPoint& cellPos) const {
  std::vector<ColorEntry> census;
  for (const BallPtr& ball : getAdjacentBalls(cellPos, 1)) {
    auto* colorBall = dynamic_cast<ColorBall*>(ball.get());
    if (!colorBall) continue;
    auto it =
        std::find_if(census.begin(), census.end(), [&](const ColorEntry& e) { return e.type == colorBall->color; });
    if (it == census.end()) {
      census.push_back(ColorEntry{colorBall->color, 1});
    } else {
      ++it->amount;
    }
  }
  return census;
}

// Each count runs the view's hook inside this loop, so a hook must not add or remove poison balls.
void GameField::decreasePoisonsCounters() {
  for (const auto& poison : poisonBalls_) poison->decrementCounter();
}

// False when the field has no poison balls; otherwise one ball at 0 is enough.
bool GameField::isPoisonActivated() const {
  return std::any_of(poisonBalls_.begin(), poisonBalls_.end(),
                     [](const auto& poison) { return poison->counterLeft() <= 0; });
}

}  // namespace pelloria
