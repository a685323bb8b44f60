// A greedy player for the level tool: it sees the whole field and takes the best landing it can reach.
#include "Simulator.h"

#include <algorithm>
#include <cmath>

namespace pelloria::leveltool {
namespace {

// Plays a level by trying each possible landing of the dealt ball on a copy of the field, rating
// the results and making one of the best real. play() loops through the finish tests, deal,
// landings, choice and resolve, then the field's own moves (lowering, ice, poison), until a test
// ends it. resolve() works on whatever field it is handed, so guesses and real shots follow the
// same rules, and it reports through an Effect that play() adds to its totals. Apart from the
// guesses, chance comes from one seeded generator, so an added or moved draw changes the rest of a
// play.
constexpr int W = SimField::W;

struct Shot {
  Cell ball;
};

// What one landing did, for the choice and for the game's counters.
struct Effect {
  int popped = 0;
  int dropped = 0;
  int score = 0;
  int flies = 0;
  int keys = 0;
  int clocks = 0;
  int addBalls = 0;
  int slowdowns = 0;
  int poisonsGone = 0;
  int spikesGone = 0;
  int freezes = 0;  // snowballs into the cannon
  int iceGone = 0;
  bool speedUp = false;
  bool shotLost = false;
  // Set when a group or an 8-ball hits a coloured ball, even if layers remain and nothing pops; it
  // keeps the chain alive.
  bool scored = false;
  bool flyFrozen = false;
  bool colorShotMissed = false;
};

int dropPoints(const Cell& c) {
  if (c.kind == K_STONE) return 50;
  if (c.kind == K_DESATURATOR) return 20;
  return 30;
}

class Game {
 public:
  // Works on its own copies of the field and rules. A tall field starts with its seven lowest rows
  // below the plank: 12 rows give top_ = -5, so rows 0 to 4 are out of view.
  Game(const SimField& start, const SimRules& rules, uint64_t seed, std::string* log)
      : field_(start), rules_(rules), rng_(seed), log_(log) {
    top_ = field_.height() > 7 ? -(field_.height() - 7) : 0;
  }

  SimOutcome play();

 private:
  bool dealBall(Cell& out);
  std::vector<Pos> landings() const;
  Effect resolve(SimField& f, Pos cell, Cell ball, ToolRandom& rng, int combo) const;
  void collect(const Cell& c, Effect& e) const;
  void drop(SimField& f, Effect& e) const;
  double value(const Effect& e, const SimField& before, const SimField& after, Pos cell, const Cell& ball) const;
  void spreadIce(SimOutcome& out);
  bool taskDone(const SimOutcome& out) const;
  int bonusForLimit() const;
  int fallingPoints() const;
  int limitLeftShots() const { return rules_.limitAmount + bonusShots_ - shots_; }
  double limitLeftSeconds() const { return rules_.limitAmount + bonusSeconds_ - seconds_; }

  SimField field_;
  SimRules rules_;
  ToolRandom rng_;
  std::string* log_;
  double top_ = 0;  // row 0's place in rows below the plank (negative: above, out of view)
  int shots_ = 0;
  double seconds_ = 0;
  int score_ = 0;
  int chain_ = 0;
  bool lastScored_ = false;
  int bonusShots_ = 0;
  int bonusSeconds_ = 0;
  double iceClock_ = 0;
  size_t firstIndex_ = 0;
  int round_ = 0;
  // The round of each colour's last deal, indexed by colour code, hence 11 places for codes up to
  // 10.
  int lastDeal_[11] = {};
};

// Hands out the scripted first balls, then perhaps a rainbow, then a colour still on the field.
// Only this last kind advances round_, so the others don't bring a forced colour nearer.
bool Game::dealBall(Cell& out) {
  if (firstIndex_ < rules_.firstBalls.size()) {
    out = rules_.firstBalls[firstIndex_++];
    return true;
  }
  if (rng_.next() * 100 < rules_.rainbowChance) {
    out = Cell::special(K_RAINBOW);
    return true;
  }
  const std::vector<int> colors = field_.colors();
  if (colors.empty()) return false;
  // A colour not dealt for a while is forced: with 3 colours the wait is 6 rounds, so in round 10
  // a colour last dealt in round 4 or before comes next. The first such colour in field order
  // wins.
  const int threshold = round_ - (static_cast<int>(colors.size()) + 3);
  int color = -1;
  for (int c : colors) {
    if (lastDeal_[c] <= threshold) {
      color = c;
      break;
    }
  }
  if (color < 0) color = colors[static_cast<size_t>(rng_.below(static_cast<int>(colors.size())))];
  lastDeal_[color] = round_++;
  out = Cell::colored(color);
  return true;
}

// Cells a shot can come to rest in: empty cells touching a ball or the plank, reached from below
// through empty cells that touch nothing (a flying ball stops at its first touch).
std::vector<Pos> Game::landings() const {
  const int h = field_.height();
  // Two rows below the field are added: row h can touch the last row of balls, while row h + 1
  // touches nothing and is where the search can start.
  const int H = h + 2;
  std::vector<uint8_t> reached(static_cast<size_t>(H * W), 0);
  auto passable = [&](int x, int y) {
    // Row 0 is never flown through, because a ball there has met the plank and rests.
    if (y < 1 || y >= H) return false;
    if (field_.hasBall(x, y)) return false;
    return !field_.hasBallsAround(x, y);
  };
  std::vector<Pos> stack;
  for (int x = 0; x < W; ++x) {
    reached[static_cast<size_t>((H - 1) * W + x)] = 1;
    stack.push_back({x, H - 1});
  }
  while (!stack.empty()) {
    const Pos p = stack.back();
    stack.pop_back();
    for (const Pos& s : SimField::shifts(p.y)) {
      const int nx = p.x + s.x, ny = p.y + s.y;
      if (nx < 0 || nx >= W || ny < 0 || ny >= H) continue;
      uint8_t& r = reached[static_cast<size_t>(ny * W + nx)];
      if (r || !passable(nx, ny)) continue;
      r = 1;
      stack.push_back({nx, ny});
    }
  }
  std::vector<Pos> out;
  for (int y = 0; y <= h; ++y) {
    for (int x = 0; x < W; ++x) {
      if (field_.hasBall(x, y)) continue;
      // Row 0 needs no ball beside it since the plank holds the shot; this also gives an empty
      // field its landings.
      if (y > 0 && !field_.hasBallsAround(x, y)) continue;
      bool near = false;
      for (const Pos& s : SimField::shifts(y)) {
        const int nx = x + s.x, ny = y + s.y;
        if (nx >= 0 && nx < W && ny >= 0 && ny < H && reached[static_cast<size_t>(ny * W + nx)]) near = true;
      }
      if (near) out.push_back({x, y});
    }
  }
  return out;
}

void Game::collect(const Cell& c, Effect& e) const {
  switch (c.item) {
    case I_FLY: ++e.flies; break;
    case I_KEY: ++e.keys; break;
    case I_CLOCK: ++e.clocks; break;
    case I_ADD_BALLS: ++e.addBalls; break;
    case I_SLOWDOWN: ++e.slowdowns; break;
    // A speed-up isn't counted here; resolve() reads it itself when a group is hit.
    default: break;
  }
}

// Takes off the balls that lost their hold. Of the items only flies count for a dropped ball;
// keys, clocks and the rest are lost. Snow pays no points and costs time through freezes instead.
void Game::drop(SimField& f, Effect& e) const {
  const auto loose = f.looseCells();
  for (const Pos& p : loose) {
    const Cell c = f.at(p.x, p.y);
    if (c.item == I_FLY) ++e.flies;
    if (c.kind == K_POISON) ++e.poisonsGone;
    if (c.kind == K_ICE) ++e.iceGone;
    if (c.kind == K_SNOW) {
      ++e.freezes;
    } else {
      e.score += dropPoints(c);
    }
    ++e.dropped;
  }
  // Removal waits until each loose ball has been read and paid, then runs from the bottom row up.
  for (auto it = loose.rbegin(); it != loose.rend(); ++it) f.remove(it->x, it->y);
}

// Applies one shot to f. The cases come in order: spikes and caltraps, then 8-balls, then the
// colour group; the first two return early, so a shot touching both a spike and an 8-ball only
// sets off the spike. `combo` multiplies the points of popped balls, not of dropped ones.
Effect Game::resolve(SimField& f, Pos cell, Cell ball, ToolRandom& rng, int combo) const {
  Effect e;
  if (ball.kind == K_RAINBOW) {
    int counts[11] = {};
    int best = 0;
    for (const Pos& n : f.neighbours(cell.x, cell.y)) {
      const Cell& c = f.at(n.x, n.y);
      // The rainbow takes the commonest colour around it, ties settled by chance: neighbours 3, 3,
      // 5 give colour 3, while 3 and 5 alone are drawn between. With no coloured neighbour it
      // draws from the whole field.
      if (c.isColor()) best = std::max(best, ++counts[c.color]);
    }
    std::vector<int> candidates;
    if (best == 0) {
      candidates = f.colors();
    } else {
      for (int c = 2; c <= 10; ++c)
        if (counts[c] == best) candidates.push_back(c);
    }
    const int color = candidates.empty() ? 2 + rng.below(9)
                                         : candidates[static_cast<size_t>(rng.below(static_cast<int>(candidates.size())))];
    ball = Cell::colored(color);
  }
  f.place(cell.x, cell.y, ball);
  // Poison ticks on each shot, before it is known what the shot removes. play() looks at the
  // counters afterwards, so poison at 1 can still be saved by popping or dropping it with this
  // shot.
  for (auto& row : f.rows)
    for (Cell& c : row)
      if (c.kind == K_POISON) --c.counter;

  bool spikes = false, caltraps = false, eights = false;
  std::vector<Pos> spikeCells;
  for (const Pos& n : f.neighbours(cell.x, cell.y)) {
    const Cell& c = f.at(n.x, n.y);
    if (c.kind == K_SPIKE) {
      spikes = true;
      spikeCells.push_back(n);
    }
    // A caltrap only acts from the row above the landing cell, a spike from any side. The spikes
    // touched go away with the shot, whereas the caltrap stays unless it comes loose.
    if (c.kind == K_CALTRAP && n.y < cell.y) caltraps = true;
    if (c.kind == K_BALL8) eights = true;
  }
  if (spikes || caltraps) {
    e.shotLost = true;
    f.remove(cell.x, cell.y);
    std::sort(spikeCells.begin(), spikeCells.end(), [](const Pos& a, const Pos& b) { return a.y > b.y; });
    for (const Pos& p : spikeCells) {
      if (f.inside(p.x, p.y) && f.at(p.x, p.y).kind == K_SPIKE) {
        f.remove(p.x, p.y);
        ++e.spikesGone;
      }
    }
    drop(f, e);
    return e;
  }
  if (eights) {
    for (const Pos& n : f.neighbours(cell.x, cell.y)) {
      if (f.at(n.x, n.y).kind != K_BALL8) continue;
      const bool smile = rng.chance(0.5);
      const auto around = f.neighbours(n.x, n.y);
      if (smile) {
        // Removals are gathered first, so that the neighbours still to be hit are read from an
        // unchanged field. The shot itself lies beside the 8-ball and is hit too if it is
        // coloured.
        std::vector<Pos> gone;
        for (const Pos& a : around) {
          Cell& c = f.at(a.x, a.y);
          if (!c.isColor()) continue;
          if (c.layers <= 1) e.score += 10 * combo;
          e.scored = true;
          ++c.hits;
          if (--c.layers == 0) {
            collect(c, e);
            ++e.popped;
            gone.push_back(a);
          }
        }
        std::sort(gone.begin(), gone.end(), [](const Pos& a, const Pos& b) { return a.y > b.y; });
        for (const Pos& g : gone) f.remove(g.x, g.y);
      } else {
        // The colours are listed before any gap is filled, so the new balls bring in no colour the
        // field didn't have.
        const std::vector<int> colors = f.colors();
        for (const Pos& s : SimField::shifts(n.y)) {
          const int ax = n.x + s.x, ay = n.y + s.y;
          // There is no lower bound on the row: a gap below the last row is filled too, and
          // place() adds the row.
          if (ax < 0 || ax >= W || ay < 0) continue;
          if (!f.hasBall(ax, ay)) {
            if (!colors.empty()) f.place(ax, ay, Cell::colored(colors[static_cast<size_t>(rng.below(static_cast<int>(colors.size())))]));
            continue;
          }
          Cell& c = f.at(ax, ay);
          if (!c.isColor()) continue;
          if (c.item == I_FLY) e.flyFrozen = true;
          // An untouched two-layer ball turns to stone; other coloured balls become fresh
          // two-layer ones and lose their item. A three-layer ball that was hit once has layers 2
          // but hits 1, so it isn't turned to stone.
          if (c.hits == 0 && c.layers == 2) {
            c = Cell::special(K_STONE);
          } else {
            c = Cell::colored(c.color, 2);
          }
        }
      }
    }
    drop(f, e);
    return e;
  }
  if (ball.isColor()) {
    const auto group = f.group(cell.x, cell.y);
    // The landed ball counts towards the three, so two matching balls are enough.
    if (group.size() >= 3) {
      e.scored = true;
      std::vector<Pos> gone;
      for (const Pos& p : group) {
        Cell& c = f.at(p.x, p.y);
        // Points are paid for the last layer only. With combo 2, two single-layer balls and a
        // two-layer one pay 40: the third just loses a layer and stays.
        if (c.layers <= 1) e.score += 10 * combo;
        // A speed-up acts on the first hit, even with layers left; the other items wait until the
        // ball pops.
        if (c.item == I_SPEED_UP) e.speedUp = true;
        ++c.hits;
        if (--c.layers == 0) {
          collect(c, e);
          ++e.popped;
          gone.push_back(p);
        }
      }
      std::sort(gone.begin(), gone.end(), [](const Pos& a, const Pos& b) { return a.y != b.y ? a.y > b.y : a.x > b.x; });
      for (const Pos& g : gone) f.remove(g.x, g.y);
    } else {
      e.colorShotMissed = true;
    }
  }
  drop(f, e);
  // A fixed ball left without neighbours bursts.
  for (int y = f.height() - 1; y >= 0; --y)
    for (int x = 0; x < W; ++x)
      if (f.inside(x, y) && f.at(x, y).kind == K_FIXED && !f.hasBallsAround(x, y)) {
        f.remove(x, y);
        e.score += 30;
      }
  return e;
}

// Rates a landing for the choice only; the weights are not game points. Three popped and two
// dropped balls give 58. A frozen fly costs 1000, enough to outweigh ordinary gains, because it
// ends the play.
double Game::value(const Effect& e, const SimField& before, const SimField& after, Pos cell, const Cell& ball) const {
  double v = e.popped * 10 + e.dropped * 14 + e.flies * 70 + e.keys * 30 + e.poisonsGone * 90 + e.spikesGone * 6 +
             e.iceGone * 25;
  v += (e.clocks + e.addBalls) * 15 + e.slowdowns * 10;
  if (e.speedUp) v -= 12;
  if (e.shotLost) v -= 10;
  if (e.flyFrozen) v -= 1000;
  if (e.freezes) v -= 4 * e.freezes;
  // With the field lowering, rows taken off the bottom buy time.
  if (rules_.scrollSpeed > 0) v += (before.height() - after.height()) * 12;
  if (!e.scored && ball.isColor()) {
    // Build towards a group: same-colour neighbours, and not deeper than needed.
    int same = 0;
    for (const Pos& n : before.neighbours(cell.x, cell.y)) {
      const Cell& c = before.at(n.x, n.y);
      if (c.isColor() && c.color == ball.color) ++same;
      if (c.kind == K_BALL8) v -= 4;
    }
    // Two neighbours of the same colour are worth 10, or 7 if the ball starts a new row at the
    // bottom.
    v += same * 5 - (cell.y >= before.height() ? 3 : 0);
  }
  return v;
}

void Game::spreadIce(SimOutcome& out) {
  iceClock_ += rules_.secondsPerShot;
  // One ball freezes for each full 10 seconds: at 4 seconds a shot, the third shot brings the
  // clock to 12 and leaves 2. With nothing to freeze the clock starts again from 0.
  while (iceClock_ >= 10.0) {
    iceClock_ -= 10.0;
    // Only ice balls in view spread.
    std::vector<Pos> targets;
    for (int y = std::max(0, static_cast<int>(std::ceil(-top_))); y < field_.height(); ++y)
      for (int x = 0; x < W; ++x)
        if (field_.at(x, y).kind == K_ICE)
          for (const Pos& n : field_.neighbours(x, y))
            if (field_.at(n.x, n.y).isColor()) targets.push_back(n);
    if (targets.empty()) {
      iceClock_ = 0;
      return;
    }
    const Pos t = targets[static_cast<size_t>(rng_.below(static_cast<int>(targets.size())))];
    // Only marks the loss; play() checks out.end right after the call and ends there.
    if (field_.at(t.x, t.y).item == I_FLY) out.end = SimEnd::FlyFrozen;
    field_.at(t.x, t.y) = Cell::special(K_ICE);
  }
}

bool Game::taskDone(const SimOutcome& out) const {
  switch (rules_.taskType) {
    case TASK_FLIES: return out.flies >= rules_.taskAmount;
    case TASK_SCORES: return score_ >= rules_.taskAmount;
    default: return field_.height() == 0;
  }
}

// Pays 30 for each ball left or 10 for each second begun: 4 balls give 120, 12.3 seconds give 130.
// A limit of 0 means none and pays nothing.
int Game::bonusForLimit() const {
  if (rules_.limitType == LIMIT_BALLS && rules_.limitAmount > 0) return std::max(0, limitLeftShots()) * 30;
  if (rules_.limitType == LIMIT_TIME && rules_.limitAmount > 0) {
    return static_cast<int>(std::ceil(std::max(0.0, limitLeftSeconds()))) * 10;
  }
  return 0;
}

// On a win the remaining balls are paid as if they fell, except fixed and metal ones.
int Game::fallingPoints() const {
  int points = 0;
  for (const auto& row : field_.rows)
    for (const Cell& c : row)
      if (!c.empty() && c.kind != K_FIXED && c.kind != K_METAL) points += dropPoints(c);
  return points;
}

SimOutcome Game::play() {
  SimOutcome out;
  auto finish = [&](SimEnd end) {
    out.end = end;
    out.shots = shots_;
    out.seconds = seconds_;
    out.score = score_;
    return out;
  };
  for (;;) {
    // The order of the game's finish test: laser, task, no colour left, limit.
    if (top_ + field_.height() >= rules_.laserRows) return finish(SimEnd::Laser);
    if (rules_.stopAtTask && taskDone(out)) {
      out.taskShot = shots_;
      score_ += fallingPoints() + bonusForLimit();
      return finish(SimEnd::Won);
    }
    // When play goes on past the task, only the first shot that met it is kept.
    if (!rules_.stopAtTask && out.taskShot < 0 && taskDone(out)) out.taskShot = shots_;
    if (field_.height() == 0 || field_.colors().empty()) {
      // The bonus is added before the task is tested again, so it can decide a score task: 950
      // points of 1000 with two balls left become 1010 and win.
      if (rules_.taskType == TASK_SCORES && rules_.limitType != LIMIT_LASER) score_ += bonusForLimit();
      if (!rules_.stopAtTask) return finish(field_.height() == 0 ? SimEnd::Won : SimEnd::Goal);
      if (taskDone(out)) {
        out.taskShot = shots_;
        return finish(SimEnd::Won);
      }
      return finish(SimEnd::Goal);
    }
    // Comes after the task test, so a last ball that completes the task still wins.
    if (rules_.limitType == LIMIT_BALLS && rules_.limitAmount > 0 && limitLeftShots() <= 0) return finish(SimEnd::Balls);
    if (rules_.limitType == LIMIT_TIME && rules_.limitAmount > 0 && limitLeftSeconds() <= 0) return finish(SimEnd::Time);
    if (shots_ >= rules_.maxShots) return finish(SimEnd::Stuck);

    Cell ball;
    if (!dealBall(ball)) return finish(SimEnd::Stuck);
    const auto cells = landings();
    if (cells.empty()) return finish(SimEnd::Stuck);

    // A quick player keeps most chains going: the chain this shot would extend, if it scores.
    const int pendingChain = lastScored_ && rng_.chance(0.7) ? std::min(5, chain_ + 1) : 0;
    const int combo = std::min(5, pendingChain + 1);
    // Choose: try each landing on a copy (8-ball faces left out of the guess).
    std::vector<std::pair<double, size_t>> ranked;
    ranked.reserve(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
      SimField trial = field_;
      // Each guess gets a new generator with the same seed, so trying landings doesn't use up the
      // play's own chance and each landing is judged by the same draws.
      ToolRandom guess(7);
      const Effect e = resolve(trial, cells[i], ball, guess, combo);
      // The small random part settles near ties, so equal landings aren't always taken in the same
      // order.
      ranked.push_back({value(e, field_, trial, cells[i], ball) + rng_.next() * 2.0, i});
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    size_t choice = 0;
    // A mistake picks among the four best, the best included: with `mistakes` at 0.2, about 15
    // shots in 100 differ from the top choice.
    if (rng_.chance(rules_.mistakes)) choice = static_cast<size_t>(rng_.below(static_cast<int>(std::min<size_t>(4, ranked.size()))));
    const Pos best = cells[ranked[choice].second];
    // The real shot draws from rng_, so an 8-ball or a rainbow may turn out differently from the
    // guess.
    Effect e = resolve(field_, best, ball, rng_, combo);
    ++shots_;
    seconds_ += rules_.secondsPerShot + e.freezes * 3.0;
    if (e.scored) {
      chain_ = pendingChain;
      lastScored_ = true;
    } else if (e.colorShotMissed || e.shotLost) {
      lastScored_ = false;
      chain_ = 0;
    }
    score_ += e.score;
    if (log_) {
      *log_ += "shot " + std::to_string(shots_) + " colour " + std::to_string(ball.color) + " at (" + std::to_string(best.x) +
               ", " + std::to_string(best.y) + "): popped " + std::to_string(e.popped) + " dropped " +
               std::to_string(e.dropped) + " score " + std::to_string(score_) + " of " + std::to_string(cells.size()) +
               " landings\n" + fieldText(field_);
    }
    out.flies += e.flies;
    out.keys += e.keys;
    bonusSeconds_ += e.clocks * 5;
    bonusShots_ += e.addBalls * 3;
    // With 10 balls left, a shot that clears two spikes leaves 7.
    if (rules_.limitType == LIMIT_BALLS) shots_ += e.spikesGone;  // each spike renews the queued ball
    if (e.flyFrozen) return finish(SimEnd::FlyFrozen);

    // The field lowers while the shot is played; items move it by whole rows.
    top_ += rules_.scrollSpeed * 1000.0 * rules_.secondsPerShot / 52.0;
    if (e.speedUp) top_ += 2 + (top_ + field_.height() < 3 ? 3 : 0);
    // Each slowdown looks at the edge as the one before left it: from 4 rows, two of them go to 2
    // and then to 3.
    for (int i = 0; i < e.slowdowns; ++i) top_ += (top_ + field_.height() < 3) ? 1 : -2;
    spreadIce(out);
    if (out.end == SimEnd::FlyFrozen) return finish(SimEnd::FlyFrozen);
    bool poisoned = false;
    bool poisonLeft = false;
    for (const auto& row : field_.rows)
      for (const Cell& c : row)
        if (c.kind == K_POISON) {
          poisonLeft = true;
          if (c.counter <= 0) poisoned = true;
        }
    // A level without poison gets this set after its first shot.
    if (!poisonLeft && out.poisonClearedShot < 0) out.poisonClearedShot = shots_;
    if (poisoned) return finish(SimEnd::Poison);
    // Brings hidden rows into view once fewer than six are left below the plank: 12 rows at top_ =
    // -7 show five, so top_ goes back to -5.
    if (top_ < 0 && top_ + field_.height() < 6) top_ = field_.height() > 7 ? -(field_.height() - 7) : 0;
    // Reached only when play goes on, so a shot that ends the play above adds no entry.
    out.scoreByShot.push_back(score_);
  }
}

}  // namespace

std::string fieldText(const SimField& field) {
  std::string text;
  for (int y = 0; y < field.height(); ++y) {
    text += (y & 1) == 0 ? " " : "";
    for (int x = 0; x < W; ++x) {
      const Cell& c = field.at(x, y);
      char m = '.';
      if (c.isColor()) {
        // Colour 2 is a, colour 5 is d; capitals mean more than one layer. A key or fly hides the
        // colour.
        m = static_cast<char>((c.layers > 1 ? 'A' : 'a') + (c.color - 2));
        if (c.item == I_KEY) m = '$';
        if (c.item == I_FLY) m = '*';
      } else if (!c.empty()) {
        // The kind code is the position in the text: stone, 2, prints S and poison, 16, prints P.
        // A kind beyond 16 needs the text made longer.
        m = "?-SMDWFX??R?CEI?P"[c.kind];
      }
      text += m;
      text += ' ';
    }
    text += "\n";
  }
  return text;
}

// `log` may be null; otherwise each shot's result and the field after it are appended.
SimOutcome simulate(const SimField& start, const SimRules& rules, uint64_t seed, std::string* log) {
  Game game(start, rules, seed, log);
  return game.play();
}

}  // namespace pelloria::leveltool
