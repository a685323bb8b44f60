// The level tool's compact ball field.
#include "SimField.h"

#include <algorithm>

namespace pelloria::leveltool {
namespace {
constexpr std::array<Pos, 6> kEven{{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 0}}};
constexpr std::array<Pos, 6> kOdd{{{-1, -1}, {0, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}}};
}  // namespace

const std::array<Pos, 6>& SimField::shifts(int y) { return (y & 1) == 0 ? kEven : kOdd; }

std::vector<Pos> SimField::neighbours(int x, int y) const {
  std::vector<Pos> out;
  out.reserve(6);
  for (const Pos& s : shifts(y)) {
    if (inside(x + s.x, y + s.y)) out.push_back({x + s.x, y + s.y});
  }
  return out;
}

bool SimField::hasBallsAround(int x, int y) const {
  for (const Pos& s : shifts(y)) {
    if (hasBall(x + s.x, y + s.y)) return true;
  }
  return false;
}

bool SimField::hasBallsOnTop(int x, int y) const {
  const auto& s = shifts(y);
  return hasBall(x + s[0].x, y + s[0].y) || hasBall(x + s[1].x, y + s[1].y);
}

void SimField::place(int x, int y, const Cell& cell) {
  while (height() <= y) rows.emplace_back();
  at(x, y) = cell;
}

void SimField::remove(int x, int y) {
  if (!inside(x, y)) return;
  at(x, y) = Cell{};
  if (y == height() - 1) trim();
}

void SimField::trim() {
  while (!rows.empty() && std::all_of(rows.back().begin(), rows.back().end(), [](const Cell& c) { return c.empty(); })) {
    rows.pop_back();
  }
}

std::vector<Pos> SimField::looseCells() const {
  const int h = height();
  std::vector<uint8_t> held(static_cast<size_t>(h * W), 0);
  std::vector<Pos> stack;
  auto markFrom = [&](int sx, int sy) {
    stack.push_back({sx, sy});
    while (!stack.empty()) {
      const Pos p = stack.back();
      stack.pop_back();
      uint8_t& m = held[static_cast<size_t>(p.y * W + p.x)];
      if (m) continue;
      if (at(p.x, p.y).kind == K_METAL && !hasBallsOnTop(p.x, p.y)) continue;
      m = 1;
      for (const Pos& s : shifts(p.y)) {
        const int nx = p.x + s.x, ny = p.y + s.y;
        if (hasBall(nx, ny) && !held[static_cast<size_t>(ny * W + nx)]) stack.push_back({nx, ny});
      }
    }
  };
  if (h > 0) {
    for (int x = 0; x < W; ++x)
      if (!at(x, 0).empty()) markFrom(x, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < W; ++x)
        if (at(x, y).kind == K_FIXED && hasBallsAround(x, y)) markFrom(x, y);
  }
  std::vector<Pos> loose;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < W; ++x)
      if (!at(x, y).empty() && !held[static_cast<size_t>(y * W + x)]) loose.push_back({x, y});
  return loose;
}

std::vector<Pos> SimField::group(int x, int y) const {
  std::vector<Pos> out;
  if (!inside(x, y) || !at(x, y).isColor()) return out;
  const int color = at(x, y).color;
  std::vector<uint8_t> seen(static_cast<size_t>(height() * W), 0);
  std::vector<Pos> stack{{x, y}};
  seen[static_cast<size_t>(y * W + x)] = 1;
  while (!stack.empty()) {
    const Pos p = stack.back();
    stack.pop_back();
    out.push_back(p);
    for (const Pos& s : shifts(p.y)) {
      const int nx = p.x + s.x, ny = p.y + s.y;
      if (!inside(nx, ny) || seen[static_cast<size_t>(ny * W + nx)]) continue;
      const Cell& c = at(nx, ny);
      if (c.isColor() && c.color == color) {
        seen[static_cast<size_t>(ny * W + nx)] = 1;
        stack.push_back({nx, ny});
      }
    }
  }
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
