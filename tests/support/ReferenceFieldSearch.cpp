// The reference searches: a visited set and a cast per ball.
#include "ReferenceFieldSearch.h"

#include <algorithm>
#include <set>

#include "game/balls/color/ColorBall.h"
#include "game/balls/special/MetalBall.h"
#include "game/gamefield/GameField.h"

namespace pelloria::test {
namespace {

// Walks the grid recursively by the field's neighbour shifts: group() gathers connected balls of
// one colour, mark() collects what is held. The loose balls are then those in the grid that mark()
// did not reach. Both walks read cells through at(), which gives null outside the field, so they
// need no edge checks of their own.
std::shared_ptr<Ball> at(const GameField& field, int x, int y) {
  if (!GameField::isCellInsideField({x, y})) return nullptr;
  return field.getBallByCellPosition({x, y});
}

void group(const GameField& field, const std::shared_ptr<ColorBall>& ball,
           std::vector<std::shared_ptr<ColorBall>>& out) {
  const CellPoint c = *ball->cellPosition;
  for (const auto& s : GameField::shiftsFor(c.y)) {
    auto next = std::dynamic_pointer_cast<ColorBall>(at(field, c.x + s.dx, c.y + s.dy));
    // The cast gives null for an empty cell and for a ball without a colour. The look through the
    // list is also the visited test; without it two neighbours would call each other endlessly.
    if (!next || next->color != ball->color || std::find(out.begin(), out.end(), next) != out.end()) continue;
    out.push_back(next);
    group(field, next, out);
  }
}

void mark(const GameField& field, const std::shared_ptr<Ball>& ball, std::set<const Ball*>& held) {
  if (held.count(ball.get())) return;
  const CellPoint c = *ball->cellPosition;
  // A metal ball with nothing at its first two shifts is not held, even when reached from a held
  // neighbour, and passes no support on.
  if (dynamic_cast<const MetalBall*>(ball.get())) {
    const auto& s = GameField::shiftsFor(c.y);
    if (!at(field, c.x + s[0].dx, c.y + s[0].dy) && !at(field, c.x + s[1].dx, c.y + s[1].dy)) return;
  }
  held.insert(ball.get());
  for (const auto& s : GameField::shiftsFor(c.y)) {
    if (auto next = at(field, c.x + s.dx, c.y + s.dy)) mark(field, next, held);
  }
}

}  // namespace

std::vector<std::shared_ptr<ColorBall>> referenceGroup(const GameField& field, const std::shared_ptr<ColorBall>& from) {
  // The start is in the list from the outset; without a cell position it stays the only entry.
  std::vector<std::shared_ptr<ColorBall>> out{from};
  if (from && from->cellPosition) group(field, from, out);
  return out;
}

std::vector<std::shared_ptr<Ball>> referenceLoose(const GameField& field) {
  std::set<const Ball*> held;
  // With no rows there is no row 0 to read, and the result is empty.
  if (field.rows() > 0) {
    for (const auto& ball : field.field[0]) {
      if (ball) mark(field, ball, held);
    }
    for (const auto& fixed : field.fixedBalls) {
      if (fixed->cellPosition && field.hasBallsAround(*fixed->cellPosition)) mark(field, fixed, held);
    }
  }
  std::vector<std::shared_ptr<Ball>> loose;
  for (const auto& row : field.field) {
    for (const auto& ball : row) {
      if (ball && !held.count(ball.get())) loose.push_back(ball);
    }
  }
  return loose;
}

}  // namespace pelloria::test
