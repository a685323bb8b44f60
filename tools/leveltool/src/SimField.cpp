// The level tool's compact ball field.
#include "SimField.h"

#include <algorithm>

#include "game/gamefield/GameField.h"

namespace pelloria::leveltool {

// Answers questions about a grid of small cell records: what touches a cell, which balls no longer
// hang, which colours are left. Neighbour offsets and the hanging rule come from GameField, and
// hasBall() counts a place off the grid as empty. To find loose balls, the grid is written out as
// level JSON, loaded into a temporary GameField and read back as sorted positions. The search
// leaves the grid as it was; removing the balls is up to the caller.
nlohmann::ordered_json cellJson(const Cell& c) {
  nlohmann::ordered_json j;
  j["type"] = c.kind;
  if (c.isColor()) {
    j["color"] = c.color;
    j["item"] = c.kind == K_COLOR ? c.item : 0;
  }
  if (c.kind == K_POISON) j["counter"] = c.counter;
  return j;
}

std::vector<Pos> SimField::neighbours(int x, int y) const {
  std::vector<Pos> out;
  out.reserve(6);
  for (const GameField::Offset& s : GameField::shiftsFor(y)) {
    if (inside(x + s.dx, y + s.dy)) out.push_back({x + s.dx, y + s.dy});
  }
  return out;
}

bool SimField::hasBallsAround(int x, int y) const {
  for (const GameField::Offset& s : GameField::shiftsFor(y)) {
    if (hasBall(x + s.dx, y + s.dy)) return true;
  }
  return false;
}

bool SimField::hasBallsOnTop(int x, int y) const {
  // The first two neighbours are the ones above.
  const auto& s = GameField::shiftsFor(y);
  return hasBall(x + s[0].dx, y + s[0].dy) || hasBall(x + s[1].dx, y + s[1].dy);
}

// Empty rows are added until y exists: y = 9 on an 8-row field adds rows 8 and 9.
void SimField::place(int x, int y, const Cell& cell) {
  while (height() <= y) rows.emplace_back();
  at(x, y) = cell;
}

// Stops at the lowest row that holds a ball, so an empty row between filled ones stays and keeps
// the row numbers below it.
void SimField::trim() {
  while (!rows.empty() &&
         std::all_of(rows.back().begin(), rows.back().end(), [](const Cell& c) { return c.empty(); })) {
    rows.pop_back();
  }
}

std::vector<Pos> SimField::looseCells() const {
  nlohmann::json data = nlohmann::json::array();
  for (const Row& row : rows) {
    nlohmann::json cells = nlohmann::json::array();
    // An empty cell becomes a JSON null, so the cells after it keep their columns.
    for (const Cell& c : row) cells.push_back(c.empty() ? nlohmann::json() : nlohmann::json(cellJson(c)));
    data.push_back(cells);
  }
  GameField field(&data);
  const auto& loose = field.collectDisconnectedFromPlankBalls();
  std::vector<Pos> out;
  for (size_t i = 0; i < loose.length; ++i) {
    const auto& ball = loose.data[i];
    if (ball && ball->cellPosition) out.push_back({ball->cellPosition->x, ball->cellPosition->y});
  }
  std::sort(out.begin(), out.end(), [](const Pos& a, const Pos& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  return out;
}

std::vector<int> SimField::colors() const {
  std::vector<int> out;
  for (const Row& row : rows)
    for (const Cell& c : row)
      if (c.isColor() && std::find(out.begin(), out.end(), c.color) == out.end()) out.push_back(c.color);
  return out;
}

int SimField::count(bool (*pred)(const Cell&)) const {
  int n = 0;
  for (const Row& row : rows)
    for (const Cell& c : row)
      if (pred(c)) ++n;
  return n;
}

int SimField::ballCount() const {
  return count([](const Cell& c) { return !c.empty(); });
}

}  // namespace pelloria::leveltool
