// Designing a starting field from a level plan.
#include "Designer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include <fmt/format.h>

namespace pelloria::leveltool {
namespace {

// Turns a level plan into a starting field and the list of first balls. The cells come from a
// drawn map or a named shape, then are coloured, cleared of loose balls, given special kinds and
// finally items. Each stage picks its cells by what earlier ones left, so their order matters:
// clumps copy colours already set, and flies avoid freezers already placed. Every random choice
// draws from the one ToolRandom passed in, so adding or reordering draws changes the fields that
// follow. A plan that cannot be met throws instead of giving a field with fewer balls.
constexpr int W = SimField::W;

// A cell's horizontal place in cell widths; the field's middle is 5.25.
double across(int x, int y) { return x + ((y & 1) == 0 ? 0.5 : 0.0); }

// Depth of a hanging column shape at column x.
int columnDepth(const std::string& shape, int x, int rows) {
  // With 10 rows, stairs go from 2 at column 0 through 6 at column 5 to 10 at column 10; valley is
  // 2 deep in the middle and 10 at the sides, and hill is the reverse.
  const double r = rows;
  if (shape == "wave")
    return static_cast<int>(std::lround(r * 0.6 + r * 0.4 * std::sin(x / 10.0 * 2 * std::numbers::pi)));
  // Columns go in pairs: 0 and 1 are full, 2 and 3 half as deep but at least 2, and so on.
  if (shape == "zigzag") return (x / 2) % 2 == 0 ? rows : std::max(2, rows / 2);
  if (shape == "stairs") return static_cast<int>(std::lround(2 + (r - 2) * x / 10.0));
  if (shape == "valley") return static_cast<int>(std::lround(2 + (r - 2) * std::abs(x - 5) / 5.0));
  if (shape == "hill") return static_cast<int>(std::lround(r - (r - 2) * std::abs(x - 5) / 5.0));
  if (shape == "curtain") return x % 2 == 0 ? rows : std::max(2, rows - 3);
  return rows;
}

// Tells whether a cell belongs to the shape, with y counted from the top. An unknown name throws,
// so a typing error in a plan does not pass as an empty field.
bool inShape(const std::string& shape, int x, int y, int rows) {
  // Runs from 0 in the top row to 1 in the bottom one; a single row counts as the top, which
  // avoids dividing by zero.
  const double t = rows > 1 ? static_cast<double>(y) / (rows - 1) : 0.0;
  const double d = std::abs(across(x, y) - 5.25);
  if (shape == "block") return true;
  // The half-width shrinks from 5.75, wider than the farthest cell at 5.25, to 1.5 at the bottom.
  // Vase widens from 1.6 to 5.75, and diamond reaches 5.75 at mid-height.
  if (shape == "funnel") return d <= 5.75 - 4.25 * t;
  if (shape == "vase") return d <= 1.6 + 4.15 * t;
  if (shape == "diamond") return d <= 1.6 + 4.15 * (1 - std::abs(2 * t - 1));
  // Two full rows hold up the columns; below them columns 2, 5 and 8 stay empty.
  if (shape == "columns") return y < 2 || x % 3 != 2;
  if (shape == "honeycomb")
    return !(y % 3 == 2 && (x + y / 3) % 3 == 0) && !(y % 3 == 0 && y > 0 && (x + y / 3) % 3 == 1);
  if (shape == "chandelier") {
    // Three single balls hold the pairs of the next row, and those hold the full rows below.
    if (y == 0) return x == 2 || x == 5 || x == 8;
    if (y == 1) return x == 2 || x == 3 || x == 5 || x == 6 || x == 8 || x == 9;
    return true;
  }
  if (shape == "wave" || shape == "zigzag" || shape == "stairs" || shape == "valley" || shape == "hill" ||
      shape == "curtain") {
    // At least two rows stay filled, whatever depth the column has.
    return y < std::max(2, columnDepth(shape, x, rows));
  }
  throw std::runtime_error("unknown shape " + shape);
}

// Island centres under a ceiling of two rows; each island is a fixed ball and a ring around it.
std::vector<Pos> islandCentres(int rows) {
  std::vector<Pos> centres;
  bool left = true;
  // Each centre needs a row below it. With 10 rows the centres are (2,4), (8,4) and (5,8); with 9
  // rows the last one is left out.
  for (int y = 4; y + 1 < rows; y += 4) {
    if (left) {
      centres.push_back({2, y});
      centres.push_back({8, y});
    } else {
      centres.push_back({5, y});
    }
    left = !left;
  }
  return centres;
}

// Repeats until a pass finds nothing loose, since looseCells is asked again about the field as it
// stands after each removal and trim.
void dropLoose(SimField& f) {
  for (;;) {
    const auto loose = f.looseCells();
    if (loose.empty()) break;
    for (auto it = loose.rbegin(); it != loose.rend(); ++it) f.at(it->x, it->y) = Cell{};
    f.trim();
  }
  f.trim();
}

// Marks of a drawn field: '#' a colour ball coloured like a shaped one, '1'..'9' a palette colour,
// 'h'/'H' a hard/shield ball, 'k'/'f' a colour ball with a key/fly, letters the special kinds.
Cell cellFromMark(char c, const LevelPlan& plan, bool& autoColor) {
  // Reset for each mark. It becomes true only for balls whose colour is still to be chosen; a
  // digit keeps the colour it names.
  autoColor = false;
  auto colorCell = [&](int layers, int item) {
    autoColor = true;
    // The first palette colour is a placeholder until colorCells replaces it; layers and item are
    // kept.
    return Cell::colored(plan.palette.front(), layers, item);
  };
  switch (c) {
    case '.':
    case ' ':
      return Cell{};
    case '#':
      return colorCell(1, I_NONE);
    case 'h':
      return colorCell(2, I_NONE);
    case 'H':
      return colorCell(3, I_NONE);
    case 'k':
      return colorCell(1, I_KEY);
    case 'f':
      return colorCell(1, I_FLY);
    case 'S':
      return Cell::special(K_STONE);
    case 'M':
      return Cell::special(K_METAL);
    case 'F':
      return Cell::special(K_FIXED);
    case 'X':
      return Cell::special(K_SPIKE);
    case 'W':
      return Cell::special(K_SNOW);
    case 'C':
      return Cell::special(K_CALTRAP);
    case 'E':
      return Cell::special(K_BALL8);
    case 'I':
      return Cell::special(K_ICE);
    case 'P':
      return Cell::special(K_POISON, 10);
    case 'D':
      return Cell::special(K_DESATURATOR);
    case 'R':
      return Cell::special(K_RAINBOW);
    default:
      if (c >= '1' && c <= '9') {
        // '1' is the first palette entry, so with three colours '4' gives slot 3 and throws.
        const size_t slot = static_cast<size_t>(c - '1');
        if (slot >= plan.palette.size())
          throw std::runtime_error(fmt::format("map colour {} is beyond the level's colours", c));
        return Cell::colored(plan.palette[slot]);
      }
      throw std::runtime_error(fmt::format("unknown map mark '{}'", c));
  }
}

// Colours every cell marked for it, by the plan's colouring.
void colorCells(SimField& f, std::vector<uint8_t>& pending, const LevelPlan& plan, ToolRandom& rng) {
  const int n = static_cast<int>(plan.palette.size());
  const int h = f.height();
  auto isPending = [&](int x, int y) { return f.inside(x, y) && pending[static_cast<size_t>(y * W + x)]; };
  auto setColor = [&](int x, int y, int slot) {
    // The double modulo brings any slot, even a negative one, into 0 to n - 1. Only the colour is
    // written, so a drawn ball keeps its layers and item.
    f.at(x, y).color = static_cast<uint8_t>(plan.palette[static_cast<size_t>(((slot % n) + n) % n)]);
    pending[static_cast<size_t>(y * W + x)] = 0;
  };
  const std::string& style = plan.coloring;
  if (style == "bands" || style == "stripes" || style == "diagonal" || style == "rings") {
    // Patterns cut into short pieces, so no colour makes a long run; harder means shorter pieces.
    const int piece = std::clamp(static_cast<int>(std::lround(4 - 2 * plan.difficulty)), 2, 4);
    const int thick = plan.difficulty < 0.3 ? 2 : 1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < W; ++x) {
        if (!isPending(x, y)) continue;
        int slot = 0;
        // With piece 3 and thick 1, the cell at x 4, y 1 gets slot 1 + (4 + 2) / 3 = 3. Moving the
        // cut by two cells per band keeps the breaks from lining up.
        if (style == "bands") slot = y / thick + (x + 2 * (y / thick)) / piece;
        if (style == "stripes") slot = x / thick + y / piece;
        if (style == "diagonal") slot = (x + y / 2) / piece + y / (piece + 1);
        if (style == "rings") slot = hexDistance({x, y}, {5, h / 2}) / thick + (x < 5 ? 0 : 1) * (y / piece);
        setColor(x, y, slot);
      }
  } else if (style == "clusters" || style == "mirror") {
    // Grow regions of a target size; a region takes a colour its neighbours do not have.
    const int target = std::clamp(static_cast<int>(std::lround(5.5 - 3.5 * plan.difficulty)), 2, 6);
    std::vector<int> region(static_cast<size_t>(h * W), -1);
    std::vector<int> regionColor;
    std::vector<int> used(static_cast<size_t>(n), 0);
    // The mirror style grows regions only in columns 0 to 5 and copies them to the right side
    // afterwards.
    const int maxX = style == "mirror" ? 5 : W - 1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x <= maxX; ++x) {
        if (!isPending(x, y) || region[static_cast<size_t>(y * W + x)] >= 0) continue;
        const int id = static_cast<int>(regionColor.size());
        std::vector<Pos> cells{{x, y}};
        region[static_cast<size_t>(y * W + x)] = id;
        const int size = std::max(1, target + rng.below(3) - 1);
        while (static_cast<int>(cells.size()) < size) {
          // Rebuilt for every added cell. A cell touching several members is listed once for each,
          // so it is drawn more often and regions tend to stay compact.
          std::vector<Pos> frontier;
          for (const Pos& c : cells)
            for (const Pos& nb : f.neighbours(c.x, c.y))
              if (nb.x <= maxX && isPending(nb.x, nb.y) && region[static_cast<size_t>(nb.y * W + nb.x)] < 0)
                frontier.push_back(nb);
          // A region shut in by others or by the field's edge stays smaller than its target.
          if (frontier.empty()) break;
          const Pos next = frontier[static_cast<size_t>(rng.below(static_cast<int>(frontier.size())))];
          region[static_cast<size_t>(next.y * W + next.x)] = id;
          cells.push_back(next);
        }
        std::vector<bool> taken(static_cast<size_t>(n), false);
        for (const Pos& c : cells)
          for (const Pos& nb : f.neighbours(c.x, c.y)) {
            const int r = region[static_cast<size_t>(nb.y * W + nb.x)];
            // The current region has no entry in regionColor until its colour is chosen, so its
            // own id must be left out before the lookup.
            if (r >= 0 && r != id) taken[static_cast<size_t>(regionColor[static_cast<size_t>(r)])] = true;
          }
        int best = -1;
        for (int k = 0; k < n; ++k) {
          const int slot = (k + rng.below(n)) % n;
          if (taken[static_cast<size_t>(slot)]) continue;
          // Among the free colours drawn, the one covering the fewest cells so far wins, which
          // evens out the palette.
          if (best < 0 || used[static_cast<size_t>(slot)] < used[static_cast<size_t>(best)]) best = slot;
        }
        // With no free colour among the draws, any colour is taken, and the region may then match
        // a neighbour.
        if (best < 0) best = rng.below(n);
        regionColor.push_back(best);
        used[static_cast<size_t>(best)] += static_cast<int>(cells.size());
        for (const Pos& c : cells) setColor(c.x, c.y, best);
      }
    if (style == "mirror") {
      for (int y = 0; y < h; ++y)
        for (int x = 6; x < W; ++x)
          if (isPending(x, y)) {
            const int mx = W - 1 - x;
            const Cell& m = f.at(mx, y);
            // The source cell may be empty or a special ball in a drawn field; then a random
            // palette colour stands in.
            f.at(x, y).color =
                m.isColor() ? m.color : static_cast<uint8_t>(plan.palette[static_cast<size_t>(rng.below(n))]);
            pending[static_cast<size_t>(y * W + x)] = 0;
          }
    }
  } else {
    throw std::runtime_error("unknown colouring " + style);
  }
  // Difficulty also scatters a few single balls of other colours.
  const double scatter = std::max(0.0, plan.difficulty - 0.35) * 0.3;
  if (n > 1 && scatter > 0) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < W; ++x) {
        Cell& c = f.at(x, y);
        if (c.kind == K_COLOR && c.item == I_NONE && rng.chance(scatter)) {
          // Draws from one slot fewer and steps past the present colour. With an ascending palette
          // 1, 2, 3 and a ball of colour 2, draw 0 gives 1 and draw 1 moves on to 3.
          int slot = rng.below(n - 1);
          if (plan.palette[static_cast<size_t>(slot)] >= c.color) ++slot;
          c.color = static_cast<uint8_t>(plan.palette[static_cast<size_t>(std::min(slot, n - 1))]);
        }
      }
  }
}

// Scans only the rows within reach and leaves out p itself, so a cell does not count as its own
// neighbour.
bool nearKind(const SimField& f, Pos p, int distance, bool (*pred)(const Cell&)) {
  for (int y = std::max(0, p.y - distance); y <= std::min(f.height() - 1, p.y + distance); ++y)
    for (int x = 0; x < W; ++x)
      if (!(x == p.x && y == p.y) && pred(f.at(x, y)) && hexDistance(p, {x, y}) <= distance) return true;
  return false;
}

bool isSpecial(const Cell& c) { return !c.empty() && !c.isColor(); }
bool isFreezer(const Cell& c) { return c.kind == K_ICE || c.kind == K_BALL8; }

// Picks cells among the candidates, each new one at least `spread` away from those picked.
std::vector<Pos> pick(std::vector<Pos> candidates, int count, int spread, ToolRandom& rng) {
  std::vector<Pos> picked;
  // Tries the full spread first and loosens it by one when the cells run out, down to 1, where any
  // unpicked cell will do. The result can still be shorter than count if there are too few
  // candidates, so callers must check its size.
  for (int s = spread; s >= 1 && static_cast<int>(picked.size()) < count; --s) {
    std::vector<Pos> pool = candidates;
    while (!pool.empty() && static_cast<int>(picked.size()) < count) {
      const size_t i = static_cast<size_t>(rng.below(static_cast<int>(pool.size())));
      const Pos p = pool[i];
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
      bool ok = std::none_of(picked.begin(), picked.end(), [&](const Pos& q) { return hexDistance(p, q) < s; });
      if (ok) picked.push_back(p);
    }
    candidates.erase(
        std::remove_if(candidates.begin(), candidates.end(),
                       [&](const Pos& p) { return std::find(picked.begin(), picked.end(), p) != picked.end(); }),
        candidates.end());
  }
  return picked;
}

// Works on plain colour balls without an item, replacing each chosen one, so items and specials
// from a drawn field stay. Call it after colouring, because the clumps of hard and shield balls
// grow along equal colours.
void placeSpecials(SimField& f, const LevelPlan& plan, ToolRandom& rng) {
  const int h = f.height();
  // Order: kinds with the strictest places first.
  const int order[] = {K_METAL,   K_POISON,      K_SPIKE, K_SNOW,  K_ICE,    K_BALL8,
                       K_CALTRAP, K_DESATURATOR, K_STONE, K_FIXED, K_RAINBOW};
  for (int kind : order) {
    auto it = plan.kinds.find(kind);
    if (it == plan.kinds.end() || it->second <= 0) continue;
    // Counted on top of what a drawn field holds; the fixed balls of an island field count.
    int wanted = it->second;
    // A plan asking for 5 fixed balls on a field that already has 3 island centres adds only 2.
    if (kind == K_FIXED) wanted -= f.count([](const Cell& c) { return c.kind == K_FIXED; });
    if (wanted <= 0) continue;
    // Balls that threaten or block sit in the lower half, where shots can bring them down.
    const bool low = kind == K_SPIKE || kind == K_SNOW || kind == K_POISON || kind == K_ICE;
    const int minRow = kind == K_POISON || kind == K_ICE || kind == K_BALL8 || kind == K_FIXED ? 3 : 2;
    std::vector<Pos> candidates;
    for (int y = minRow; y < h; ++y)
      for (int x = 0; x < W; ++x) {
        const Cell& c = f.at(x, y);
        if (c.kind != K_COLOR || c.item != I_NONE) continue;
        if (low && y < h / 2) continue;
        // This sees the specials already on the field, not the others about to be picked for this
        // kind; those are kept apart by the spread of 3 as far as room allows.
        if (nearKind(f, {x, y}, 1, isSpecial)) continue;
        if (kind == K_METAL && !f.hasBallsOnTop(x, y)) continue;
        candidates.push_back({x, y});
      }
    const auto cells = pick(candidates, wanted, 3, rng);
    if (static_cast<int>(cells.size()) < wanted) {
      throw std::runtime_error(fmt::format("room for {} of {} balls of kind {}", cells.size(), wanted, kind));
    }
    for (const Pos& p : cells) f.at(p.x, p.y) = Cell::special(kind, kind == K_POISON ? 10 : 0);
  }
  // Hard and shield balls come in small clumps of one colour.
  for (int kind : {K_SHIELD, K_HARD}) {
    auto it = plan.kinds.find(kind);
    if (it == plan.kinds.end()) continue;
    int left = it->second;
    const int layers = kind == K_SHIELD ? 3 : 2;
    // Cells are tried at random, so the limit of 400 tries stops the loop on a field with too few
    // fitting balls, and the check after it reports the shortage.
    for (int tries = 0; left > 0 && tries < 400; ++tries) {
      // Starts at row 1, so the top row keeps its plain balls. In a field of one row this gives
      // row 1, which the inside test rejects.
      const int y = 1 + rng.below(std::max(1, h - 1));
      const int x = rng.below(W);
      if (!f.inside(x, y) || f.at(x, y).kind != K_COLOR || f.at(x, y).item != I_NONE) continue;
      const int color = f.at(x, y).color;
      f.at(x, y) = Cell::colored(color, layers);
      --left;
      for (const Pos& nb : f.neighbours(x, y)) {
        // Each neighbour is passed over with a chance of 0.4, which varies the clump's size and
        // outline.
        if (left <= 0 || rng.chance(0.4)) continue;
        Cell& c = f.at(nb.x, nb.y);
        if (nb.y >= 1 && c.kind == K_COLOR && c.color == color && c.item == I_NONE) {
          c = Cell::colored(color, layers);
          --left;
        }
      }
    }
    if (left > 0) throw std::runtime_error(fmt::format("room for too few balls of kind {}", kind));
  }
}

// Runs after the specials, because flies are kept two cells away from ice and 8-balls already in
// place. An item is set on an existing ball, whose colour stays the same.
void placeItems(SimField& f, const LevelPlan& plan, ToolRandom& rng) {
  const int h = f.height();
  for (const auto& [item, count] : plan.items) {
    if (count <= 0) continue;
    int minRow = 0;
    // Keys go into the lower half but never the top row: 9 rows give row 4, and one row leaves no
    // candidates.
    if (item == I_KEY) minRow = std::max(1, h / 2);
    if (item == I_SPEED_UP || item == I_SLOWDOWN) minRow = std::min(h - 1, 2);
    std::vector<Pos> candidates;
    for (int y = minRow; y < h; ++y)
      for (int x = 0; x < W; ++x) {
        const Cell& c = f.at(x, y);
        if (c.kind != K_COLOR || c.item != I_NONE) continue;
        // A fly next to ice or an 8-ball could be frozen over, which loses the level.
        if (item == I_FLY && nearKind(f, {x, y}, 2, isFreezer)) continue;
        candidates.push_back({x, y});
      }
    const int spread = item == I_FLY || item == I_KEY ? 3 : 2;
    const auto cells = pick(candidates, count, spread, rng);
    if (static_cast<int>(cells.size()) < count) {
      throw std::runtime_error(fmt::format("room for {} of {} items {}", cells.size(), count, item));
    }
    for (const Pos& p : cells) f.at(p.x, p.y).item = static_cast<uint8_t>(item);
  }
}

}  // namespace

// Counts steps between cells on the hexagonal grid, where even rows lie half a cell to the right.
// Columns are first turned into slanted coordinates, so that steps can be summed. From (5,0) to
// (5,2) the slanted columns are 5 and 4, so dq is -1, dr is 2 and the distance is (1 + 2 + 1) / 2
// = 2.
int hexDistance(Pos a, Pos b) {
  const int qa = a.x - (a.y + (a.y & 1)) / 2;
  const int qb = b.x - (b.y + (b.y & 1)) / 2;
  const int dq = qb - qa;
  const int dr = b.y - a.y;
  return (std::abs(dq) + std::abs(dr) + std::abs(dq + dr)) / 2;
}

// Builds the field in stages and then derives the first balls from the finished result. A drawn
// map takes precedence over the plan's shape and row count. Throws when the plan names something
// unknown or asks for more than fits.
DesignedField designField(const LevelPlan& plan, ToolRandom& rng) {
  DesignedField out;
  SimField& f = out.field;
  std::vector<uint8_t> pending;
  if (!plan.map.empty()) {
    const int h = static_cast<int>(plan.map.size());
    f.rows.assign(static_cast<size_t>(h), SimField::Row{});
    pending.assign(static_cast<size_t>(h * W), 0);
    for (int y = 0; y < h; ++y) {
      const std::string& line = plan.map[static_cast<size_t>(y)];
      if (static_cast<int>(line.size()) > W) throw std::runtime_error(fmt::format("map row {} is wider than 11", y));
      // A line shorter than the field leaves its remaining cells as the fresh row set them.
      for (int x = 0; x < static_cast<int>(line.size()); ++x) {
        bool autoColor = false;
        f.at(x, y) = cellFromMark(line[static_cast<size_t>(x)], plan, autoColor);
        if (autoColor) pending[static_cast<size_t>(y * W + x)] = 1;
      }
    }
  } else {
    const int h = plan.rows;
    f.rows.assign(static_cast<size_t>(h), SimField::Row{});
    pending.assign(static_cast<size_t>(h * W), 0);
    std::vector<Pos> fixed;
    if (plan.shape == "islands") {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < W; ++x) {
          bool in = y < 2;
          // Side islands reach one cell from their centre and the middle one reaches two; parts
          // beyond the last row are cut off by the loop.
          for (const Pos& c : islandCentres(h)) in = in || hexDistance({x, y}, c) <= 1 + (c.x == 5 ? 1 : 0);
          if (in) f.at(x, y) = Cell::colored(plan.palette.front());
        }
      // Set after the filling, which also covers the centres and would otherwise overwrite them.
      for (const Pos& c : islandCentres(h)) f.at(c.x, c.y) = Cell::special(K_FIXED);
    } else {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < W; ++x) {
          // Flips the shape left to right by asking about the opposite column: with 11 columns,
          // column 0 takes the answer for column 10.
          const int sx = plan.mirror ? W - 1 - x : x;
          if (inShape(plan.shape, sx, y, h)) f.at(x, y) = Cell::colored(plan.palette.front());
        }
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < W; ++x)
        if (f.at(x, y).kind == K_COLOR) pending[static_cast<size_t>(y * W + x)] = 1;
  }
  // Colouring comes before the first drop because the pending flags were laid out for the field
  // before trimming.
  colorCells(f, pending, plan, rng);
  dropLoose(f);
  placeSpecials(f, plan, rng);
  dropLoose(f);
  placeItems(f, plan, rng);
  if (f.height() == 0) throw std::runtime_error("the designed field is empty");

  // First balls: as given, then rainbows, then the colours of the balls nearest the cannon.
  out.firstBalls = plan.firstBalls;
  for (int i = 0; i < plan.firstRainbows; ++i) out.firstBalls.insert(out.firstBalls.begin(), Cell::special(K_RAINBOW));
  if (plan.firstColors > 0) {
    std::vector<Pos> low;
    // Goes up from the bottom row and takes cells nearest column 5 first, until enough are found.
    // A field with fewer coloured balls gives a shorter list.
    for (int y = f.height() - 1; y >= 0 && static_cast<int>(low.size()) < plan.firstColors; --y) {
      std::vector<Pos> row;
      for (int x = 0; x < W; ++x)
        if (f.at(x, y).isColor()) row.push_back({x, y});
      std::sort(row.begin(), row.end(),
                [](const Pos& a, const Pos& b) { return std::abs(a.x - 5) < std::abs(b.x - 5); });
      for (const Pos& p : row) {
        if (static_cast<int>(low.size()) >= plan.firstColors) break;
        low.push_back(p);
      }
    }
    // Only the colour is carried over, so layers and items of the ball on the field do not reach
    // the cannon.
    for (const Pos& p : low) out.firstBalls.push_back(Cell::colored(f.at(p.x, p.y).color));
  }
  return out;
}

}  // namespace pelloria::leveltool
