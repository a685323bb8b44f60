// The level tool's compact ball field: cells as small records over the game's field rules.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace pelloria::leveltool {

// Kind codes of level cells.
enum Kind : uint8_t {
  K_NONE = 0,
  K_COLOR = 1,
  K_STONE = 2,
  K_METAL = 3,
  K_DESATURATOR = 4,
  K_SNOW = 5,
  K_FIXED = 6,
  K_SPIKE = 7,
  K_HARD = 8,
  K_SHIELD = 9,
  K_RAINBOW = 11,
  K_CALTRAP = 12,
  K_BALL8 = 13,
  K_ICE = 14,
  K_POISON = 16,
};

// Bonus item codes.
enum Item : uint8_t { I_NONE = 0, I_SPEED_UP = 1, I_CLOCK = 2, I_KEY = 3, I_FLY = 4, I_ADD_BALLS = 5, I_SLOWDOWN = 6 };

struct Cell {
  uint8_t kind = K_NONE;
  uint8_t color = 0;   // 2 to 10 for colour kinds
  uint8_t layers = 0;  // layers left for colour kinds
  uint8_t hits = 0;    // hits taken
  uint8_t item = I_NONE;
  int16_t counter = 0;  // poison

  bool empty() const { return kind == K_NONE; }
  bool isColor() const { return kind == K_COLOR || kind == K_HARD || kind == K_SHIELD; }
  static Cell colored(int c, int layers = 1, int item = I_NONE) {
    Cell cell;
    cell.kind = layers == 3 ? K_SHIELD : layers == 2 ? K_HARD : K_COLOR;
    cell.color = static_cast<uint8_t>(c);
    cell.layers = static_cast<uint8_t>(layers);
    cell.item = static_cast<uint8_t>(item);
    return cell;
  }
  static Cell special(int kind, int counter = 0) {
    Cell cell;
    cell.kind = static_cast<uint8_t>(kind);
    cell.counter = static_cast<int16_t>(counter);
    return cell;
  }
};

struct Pos {
  int x = 0;
  int y = 0;
  friend bool operator==(const Pos&, const Pos&) = default;
};

// The grid; its neighbour and hanging rules are the game's own field model's.
class SimField {
 public:
  static constexpr int W = 11;
  using Row = std::array<Cell, W>;

  std::vector<Row> rows;

  int height() const { return static_cast<int>(rows.size()); }
  bool inside(int x, int y) const { return x >= 0 && x < W && y >= 0 && y < height(); }
  const Cell& at(int x, int y) const { return rows[static_cast<size_t>(y)][static_cast<size_t>(x)]; }
  Cell& at(int x, int y) { return rows[static_cast<size_t>(y)][static_cast<size_t>(x)]; }
  bool hasBall(int x, int y) const { return inside(x, y) && !at(x, y).empty(); }

  // The six neighbours inside the grid (rows 0 to height − 1), in the game's order.
  std::vector<Pos> neighbours(int x, int y) const;
  bool hasBallsAround(int x, int y) const;
  bool hasBallsOnTop(int x, int y) const;

  // Puts a cell in place, adding rows when needed.
  void place(int x, int y, const Cell& cell);
  void trim();

  // The balls that no longer hang, by the game's field model, row by row.
  std::vector<Pos> looseCells() const;
  // The colours of the colour balls, in order of first appearance row by row.
  std::vector<int> colors() const;
  int count(bool (*pred)(const Cell&)) const;
  int ballCount() const;
};

// A cell as the level file writes it.
nlohmann::ordered_json cellJson(const Cell& c);

}  // namespace pelloria::leveltool
