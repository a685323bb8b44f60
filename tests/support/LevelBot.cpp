// The level bot.
#include "LevelBot.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "data/hamster/HamsterVozuv.h"
#include "data/restrictions/Restriction.h"
#include "data/restrictions/RestrictionType.h"
#include "data/tasks/Task.h"
#include "data/tasks/TaskType.h"
#include "game/LevelManager.h"
#include "game/balls/BallBonusTypes.h"
#include "game/balls/BallView.h"
#include "game/balls/color/ColorBall.h"
#include "game/balls/other/DesaturatorBall.h"
#include "game/balls/other/SpikeBall.h"
#include "game/balls/shoot/Bomb.h"
#include "game/balls/shoot/ColorBomb.h"
#include "game/balls/shoot/RainbowBall.h"
#include "game/balls/special/Ball8.h"
#include "game/balls/special/CaltrapBall.h"
#include "game/balls/special/FixedBall.h"
#include "game/balls/special/MetalBall.h"
#include "game/balls/special/PoisonBall.h"
#include "game/balls/special/SnowBall.h"
#include "game/balls/special/StoneBall.h"
#include "game/gamefield/GameField.h"
#include "game/gamefield/GameFieldView.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/time/Clock.h"
#include "game/movers/BallMover.h"
#include "game/movers/BombMover.h"

namespace pelloria::test {
namespace {

// The pointer's lowest useful line: the play screen lifts aims below it to it.
constexpr double kAimLine = StandInPlayScreen::FIELD.y + StandInPlayScreen::FIELD.height - 100;

// Plays a level without a person: play() waits until the cannon accepts a shot, runs the gadget
// steps, chooses an aim and fires it through the driver. Candidate aims are flown by a probe ball
// to find the cell each reaches, and each cell is then scored on a throwaway copy of the field, so
// judging leaves the live balls in place. A policy decides whether the best shot is taken or a
// weighted draw with an aiming error, both drawn from the seeded generator. Callers can hook in
// after a landing, before the drop and after a shot, to add rules the copy does not know.
template <class T>
bool is(const Ball* ball) {
  return dynamic_cast<const T*>(ball) != nullptr;
}

// A ball of the same kind for a copy of the field; an ice ball (whose making restarts the
// shared ice timer) hangs there as a stone.
std::shared_ptr<Ball> copyOf(const Ball& ball) {
  if (const auto* c = dynamic_cast<const ColorBall*>(&ball)) {
    // The layer count is held to at least 1, the value of a ball that goes with one hit.
    return std::make_shared<ColorBall>(c->color, std::max(1, c->getRemovesLeft()), c->bonusType);
  }
  if (const auto* p = dynamic_cast<const PoisonBall*>(&ball)) {
    auto copy = std::make_shared<PoisonBall>(p->counterTotal());
    // The copy is wound down to the live count: with a total of 10 and 7 left it is decremented
    // three times.
    for (int i = p->counterLeft(); i < p->counterTotal(); ++i) copy->decrementCounter();
    return copy;
  }
  if (is<MetalBall>(&ball)) return std::make_shared<MetalBall>();
  if (is<FixedBall>(&ball)) return std::make_shared<FixedBall>();
  if (is<SpikeBall>(&ball)) return std::make_shared<SpikeBall>();
  if (is<CaltrapBall>(&ball)) return std::make_shared<CaltrapBall>();
  if (is<Ball8>(&ball)) return std::make_shared<Ball8>();
  if (is<SnowBall>(&ball)) return std::make_shared<SnowBall>();
  if (is<DesaturatorBall>(&ball)) return std::make_shared<DesaturatorBall>();
  // Kinds not matched above become stones as well, so their cells stay filled in the copy.
  return std::make_shared<StoneBall>();
}

// The colour a rainbow ball or a colour bomb takes in the cell: the most frequent around,
// else the first of the field.
int colorAround(const GameField& field, CellPoint cell) {
  // On equal amounts the entry listed first wins, since only a larger amount replaces it. The
  // result is -1 when neither the surroundings nor the field have a colour.
  int best = -1;
  int amount = 0;
  for (const auto& entry : field.getColorsAroundCell(cell)) {
    if (entry.amount > amount) {
      best = entry.type;
      amount = entry.amount;
    }
  }
  if (best < 0 && !field.colorsOnField().empty()) best = field.colorsOnField().front().type;
  return best;
}

// What a shot did to a copy of the field.
struct Effect {
  // Balls taken by the hit itself; dropped counts those that lost their hold afterwards.
  int popped = 0;
  int layers = 0;
  int dropped = 0;
  int flies = 0;
  int keys = 0;
  int poisons = 0;
  int lowRemoved = 0;  // removed balls of the lowest three rows
  // The shot ball was lost to a spike or a caltrap.
  bool wasted = false;
  // Balls of the shot's colour joined to it when the group is too small to go, the shot itself not
  // counted.
  int sameNeighbours = 0;
  bool snowDropped = false;
};

// Called before the ball is removed, while its cell can still be read. lowestRow is the last row
// before the shot: with 9, rows 7, 8 and 9 count as low.
void countGone(const Ball& ball, int lowestRow, Effect& effect) {
  if (const auto* c = dynamic_cast<const ColorBall*>(&ball)) {
    if (c->bonusType == BallBonusTypes::FLY) ++effect.flies;
    if (c->bonusType == BallBonusTypes::KEY) ++effect.keys;
  }
  if (is<PoisonBall>(&ball)) ++effect.poisons;
  if (is<SnowBall>(&ball)) effect.snowDropped = true;
  if (ball.cellPosition && ball.cellPosition->y >= lowestRow - 2) ++effect.lowRemoved;
}

// One hit on each colour ball: a layer off or the ball gone.
void hitColorBalls(GameField& field, const std::vector<ColorBallPtr>& balls, int lowestRow, Effect& effect) {
  for (const auto& ball : balls) {
    // A ball with three layers left stays and adds one to layers; a ball on its last layer leaves
    // the field and adds one to popped.
    if (ball->getRemovesLeft() > 1) {
      ball->tryRemove();
      ++effect.layers;
    } else {
      countGone(*ball, lowestRow, effect);
      field.removeBall(ball);
      ++effect.popped;
    }
  }
}

}  // namespace

// The arithmetic is unsigned and wraps, so any seed is allowed. The odd factor keeps different
// seeds apart, and the added constant keeps seed 0 from giving 0.
LevelBot::LevelBot(LevelDriver& driver, Policy policy, uint64_t seed)
    : driver_(driver), policy_(policy), random_(seed * 0x9E3779B97F4A7C15ULL + 0x5DEECE66DULL) {}

// The probe's view is hung in the live field's effects layer for tracing, so it must not be left
// there when the bot goes.
LevelBot::~LevelBot() {
  if (probe_ && probe_->viewComponent) probe_->removeFromParent();
}

// play() runs the steps in the order they are added, so a swap is considered before a gadget is
// used.
void LevelBot::addOwnedGadgets() {
  if (policy_.swaps) addGadgetStep(&LevelBot::vozuvSwap);
  if (policy_.usesGadgets) addGadgetStep(&LevelBot::chargedGadgets);
}

// Cell 0 is the ball to be shot next. A cell past the queue's end or without a view gives null,
// which candidates() answers with an empty list.
std::shared_ptr<Ball> LevelBot::queuedBall(int cell) const {
  auto& queue = driver_.controller().cannon().ballsQueue();
  if (cell >= queue.size()) return nullptr;
  const BallViewPtr view = queue.getBallInQueue(cell);
  return view ? view->ball() : nullptr;
}

// ---- Tracing ---------------------------------------------------------------------------------

std::optional<CellPoint> LevelBot::landingCell(platform::Point aim, bool bouncing) {
  LevelManager& level = driver_.controller();
  auto& fieldView = level.gameFieldView;
  const BallViewPtr first = level.cannon().ballsQueue().getFirstBall();
  if (!fieldView || !first || !first->viewComponent) return std::nullopt;
  // One probe is made and reused. Its colour does not follow the ball to be shot; the kind of
  // mover chosen below makes the difference in flight.
  if (!probe_) probe_ = GameFieldView::createViewFor(std::make_shared<ColorBall>(2));
  if (!probe_ || !probe_->viewComponent) return std::nullopt;
  auto layer = fieldView->effectsContainer();
  if (!layer) return std::nullopt;
  // The layer belongs to the current field view, so the probe moves over when that view has
  // changed.
  if (probe_->viewComponent->parent() != layer.get()) layer->addChild(probe_->viewComponent);
  // The flight starts where the real ball sits, converted to the layer's coordinates.
  const platform::Point start = layer->globalToLocal(first->getGlobalPoint());
  probe_->setX(start.x);
  probe_->setY(start.y);

  const platform::Point direction = level.levelScreen().getUnitVectorFromGun(aim);
  std::optional<CellPoint> landed;
  bool done = false;
  // The mover may also report an end without a cell, which gives the same empty result as no
  // report at all.
  auto report = [&](BallMover&, std::optional<CellPoint> cell) {
    landed = cell;
    done = true;
  };
  std::shared_ptr<BallMover> mover =
      bouncing ? std::make_shared<BallMover>(probe_, report) : std::make_shared<BombMover>(probe_, report);
  const double speed = level.shootSpeed() > 0 ? level.shootSpeed() : 1;
  if (mover->start(direction, speed)) {
    // Time jumps from collision to collision instead of frame by frame: with the collision at 480
    // and the counter at 130, the step is 350. The minimum of 1 keeps time moving, and the cap of
    // 64 legs ends a flight that never lands.
    for (int leg = 0; !done && leg < 64; ++leg) mover->update(std::max(1, mover->collisionTime - mover->timeCounter));
  }
  probe_->removeFromParent();
  return done ? landed : std::nullopt;
}

// ---- Judging ---------------------------------------------------------------------------------

std::unique_ptr<GameField> LevelBot::copyField() const {
  // An empty array gives a field without balls, which is also the answer when the level has no
  // field.
  const nlohmann::json none = nlohmann::json::array();
  auto copy = std::make_unique<GameField>(&none);
  const auto& field = driver_.controller().gameField;
  if (!field) return copy;
  for (int y = 0; y < field->rows(); ++y) {
    const auto& row = field->field[static_cast<size_t>(y)];
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      if (row[static_cast<size_t>(x)]) copy->addBall(copyOf(*row[static_cast<size_t>(x)]), CellPoint{x, y});
    }
  }
  return copy;
}

// Takes the row count as an argument, so a copy's height can be measured with the live view's
// position and scale. With cells 60 high and a bottom edge 120 above the line the result is 2;
// past the line it is negative. The live view must exist.
double LevelBot::fieldBottomMargin(int rows) const {
  // Rows left between the field's last row and the laser line.
  const LevelManager& level = driver_.controller();
  const auto& view = level.gameFieldView;
  auto clip = driver_.screen().clip;
  const platform::Point bottom =
      clip->globalToLocal(view->localToGlobal({0, static_cast<double>(rows * view->cellHeight)}));
  return (StandInPlayScreen::LAZER_Y - bottom.y) / view->cellHeight;
}

// Plays the landing in the game's order on a fresh copy: special neighbours, the hit, then the
// balls left without hold. Higher is better, and values compare only between shots at the same
// live field.
double LevelBot::evaluate(const std::shared_ptr<Ball>& ball, CellPoint cell) {
  LevelManager& level = driver_.controller();
  auto field = copyField();
  // Taken before anything is removed, because the field can lose rows during the hit.
  const int lowestRow = field->rows() - 1;
  Effect effect;
  const Ball* kind = ball.get();
  std::vector<ColorBallPtr> staying;

  bool spiked = false;
  bool caltrapped = false;
  bool ball8 = false;
  for (const auto& neighbour : field->getAdjacentBalls(cell)) {
    if (is<SpikeBall>(neighbour.get())) spiked = true;
    // A caltrap counts only from a row above the landing cell; spikes count from any side.
    if (is<CaltrapBall>(neighbour.get()) && neighbour->cellPosition && neighbour->cellPosition->y < cell.y)
      caltrapped = true;
    if (is<Ball8>(neighbour.get())) ball8 = true;
  }

  // Tested before the spikes, so a bomb takes its neighbours whatever they are and is not counted
  // as wasted beside a spike.
  if (is<Bomb>(kind)) {
    for (const auto& neighbour : field->getAdjacentBalls(cell)) {
      countGone(*neighbour, lowestRow, effect);
      field->removeBall(neighbour);
      ++effect.popped;
    }
  } else if (spiked || caltrapped) {
    // The shot is lost; spikes fly off to the cannon and leave the field.
    effect.wasted = true;
    for (const auto& neighbour : field->getAdjacentBalls(cell)) {
      if (!is<SpikeBall>(neighbour.get())) continue;
      field->removeBall(neighbour);
      ++effect.popped;
    }
  } else if (is<ColorBomb>(kind)) {
    const int color = colorAround(*field, cell);
    // Gathered first and removed afterwards, so the field is not changed while its rows are being
    // read.
    std::vector<ColorBallPtr> hit;
    for (const auto& row : field->field) {
      for (const auto& b : row) {
        auto c = std::dynamic_pointer_cast<ColorBall>(b);
        if (c && c->color == color) hit.push_back(c);
      }
    }
    hitColorBalls(*field, hit, lowestRow, effect);
  } else {
    int color = -1;
    if (const auto* c = dynamic_cast<const ColorBall*>(kind)) color = c->color;
    if (is<RainbowBall>(kind)) color = colorAround(*field, cell);
    // A ball without a usable colour gets a small fixed penalty, still far above the -1000 of an
    // aim that reaches no cell.
    if (color < 0) return -5;
    auto shot = std::make_shared<ColorBall>(color);
    // The ball has to hang in the copy before its group is collected; onLanded runs in between, so
    // its changes count in the match.
    field->addBall(shot, cell);
    if (onLanded && !ball8) onLanded(*field, shot);
    if (ball8) {
      // The 8-ball's face is a coin toss: a smile takes the colour balls around it.
      effect.popped += 1;
    } else {
      const auto group = field->collectSameColorBalls(shot);
      if (static_cast<int>(group.size()) >= LevelManager::MIN_SAME_BALLS_TO_REMOVE) {
        hitColorBalls(*field, group, lowestRow, effect);
      } else {
        effect.sameNeighbours = static_cast<int>(group.size()) - 1;
        staying = group;
      }
    }
  }
  if (beforeDrop) beforeDrop(*field);
  const auto& loose = field->collectDisconnectedFromPlankBalls();
  // Only the first length entries belong to the result. They are copied out before removeBall
  // changes the field.
  std::vector<BallPtr> drops(loose.data.begin(), loose.data.begin() + static_cast<std::ptrdiff_t>(loose.length));
  for (const auto& b : drops) {
    if (!b) continue;
    countGone(*b, lowestRow, effect);
    ++effect.dropped;
    field->removeBall(b);
  }

  // The worth: what the task wants most, then balls gone and the way to the laser line.
  const TaskType::Kind task = level.currentTask() ? level.currentTask()->type() : TaskType::TYPE_CLEAR;
  // Three balls popped and two dropped give 30 + 32 = 62 before the other terms.
  double value = effect.popped * 10.0 + effect.dropped * 16.0 + effect.layers * 4.0 + effect.lowRemoved * 3.0;
  value += effect.keys * 30.0;
  if (task == TaskType::TYPE_COLLECT_FLIES) value += effect.flies * 400.0;
  if (task == TaskType::TYPE_CLEAR && field->rows() == 0) value += 5000;
  if (!field->poisonBalls().empty() || effect.poisons > 0) {
    int least = 1000;
    for (const auto& p : field->poisonBalls()) least = std::min(least, p->counterLeft());
    // The lower the count on the poison balls that remain, the more a removed one is worth: with a
    // least count of 3, each adds 100.
    value += effect.poisons * 300.0 / std::max(1, least);
  }
  if (effect.wasted) value -= 25;
  if (effect.snowDropped) value -= 20;
  // No colour ball left beside other balls: the goal can no longer be reached.
  if (field->rows() > 0 && field->colorsOnField().empty()) value -= 3000;
  // The laser: rows added near the line are a loss in waiting, rows taken off a rescue.
  auto danger = [](double margin) {
    // No danger from a margin of 4 rows up; 3 rows give 40, and half a row gives 140 + 150 = 290.
    double d = margin < 4 ? (4 - margin) * 40 : 0;
    if (margin < 1) d += (1 - margin) * 300;
    return d;
  };
  // The change against the live field counts, not the height itself: going from 3 rows of margin
  // to 4 adds 40.
  value -= danger(fieldBottomMargin(field->rows())) - danger(fieldBottomMargin(level.gameField->rows()));
  if (effect.popped == 0 && effect.dropped == 0 && !effect.wasted) {
    // A ball that stays: next to its colour, and (looking ahead) the better where the next
    // match of that pair would bring more down.
    value += effect.sameNeighbours * 4.0 - cell.y * 0.1;
    // True when the group, the shot included, is one ball short of a match.
    if (policy_.lookAhead && staying.size() + 1 == static_cast<size_t>(LevelManager::MIN_SAME_BALLS_TO_REMOVE)) {
      Effect next;
      // The follow-up is played on the same copy and uses it up, so it comes after the terms that
      // read the field's rows.
      hitColorBalls(*field, staying, lowestRow, next);
      const auto& fall = field->collectDisconnectedFromPlankBalls();
      // Discounted because the match still has to be made: two balls popped and five falling add
      // 100 * 0.4 = 40.
      value += (next.popped * 10.0 + static_cast<double>(fall.length) * 16.0) * 0.4;
    }
  }
  return value;
}

// Returns one entry for each aim, also for those that reach no cell, which keep -1000. Without a
// ball, a field or its view the list is empty.
std::vector<LevelBot::Candidate> LevelBot::candidates(const std::shared_ptr<Ball>& ball) {
  std::vector<Candidate> list;
  LevelManager& level = driver_.controller();
  if (!ball || !level.gameField || !level.gameFieldView) return list;
  const bool bouncing = !is<Bomb>(ball.get()) && !is<ColorBomb>(ball.get());
  std::vector<platform::Point> aims;
  // The fan: the whole width of the aim line.
  for (double x = 2; x <= 798; x += 7) aims.push_back({x, kAimLine});
  // Straight at the empty cells next to the field's balls.
  const GameField& field = *level.gameField;
  // Runs one row past the last, where balls can hang from the lowest row.
  for (int y = 0; y <= field.rows(); ++y) {
    for (int x = 0; x < GameField::ROW_LENGTH; ++x) {
      const CellPoint cell{x, y};
      // In the top row an empty cell needs no neighbour, since a ball can hold there by itself.
      if (field.getBallByCellPosition(cell) || (y > 0 && !field.hasBallsAround(cell))) continue;
      const platform::Point p = driver_.cellPoint(x, y);
      if (p.y < kAimLine && p.y > StandInPlayScreen::FIELD.y) aims.push_back(p);
    }
  }
  std::map<std::pair<int, int>, double> worth;
  for (const platform::Point& aim : aims) {
    Candidate c{aim, landingCell(aim, bouncing), -1000};
    if (c.cell) {
      const auto key = std::make_pair(c.cell->x, c.cell->y);
      auto it = worth.find(key);
      // Many aims reach the same cell, and scoring copies the whole field, so each cell is scored
      // once per call.
      if (it == worth.end()) it = worth.emplace(key, evaluate(ball, *c.cell)).first;
      c.value = it->second;
    }
    list.push_back(c);
  }
  return list;
}

// On equal values the earlier aim stays. If no aim reaches a cell, the result is still an aim,
// worth -1000; it is empty only when there are no candidates.
std::optional<LevelBot::Candidate> LevelBot::bestShot(const std::shared_ptr<Ball>& ball) {
  std::optional<Candidate> best;
  for (const Candidate& c : candidates(ball)) {
    if (!best || c.value > best->value) best = c;
  }
  return best;
}

// Finds where a ray from the gun meets the aim line: 0 degrees points right and 90 straight up,
// which gives the gun's own x. The angle must lie strictly between 0 and 180, or the sine no
// longer gives a usable reach.
platform::Point LevelBot::aimAtAngle(double degrees) {
  const double radians = degrees * std::acos(-1.0) / 180.0;
  const double reach = (StandInPlayScreen::GUN.y - kAimLine) / std::sin(radians);
  return {StandInPlayScreen::GUN.x + reach * std::cos(radians), kAimLine};
}

// The reverse of aimAtAngle; an aim below the line is lifted to it first, as the play screen does.
double LevelBot::angleOf(platform::Point aim) {
  const double dy = StandInPlayScreen::GUN.y - std::min(aim.y, kAimLine);
  return std::atan2(dy, aim.x - StandInPlayScreen::GUN.x) * 180.0 / std::acos(-1.0);
}

// The Box-Muller method: two uniform draws make one value with mean 0 and deviation 1. Taking the
// first from 1 turns a draw of 0 into 1, so the logarithm stays finite.
double LevelBot::normal() {
  const double u = 1.0 - random_.next();
  const double v = random_.next();
  return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::acos(-1.0) * v);
}

std::optional<LevelBot::Candidate> LevelBot::chooseShot(const std::shared_ptr<Ball>& ball) {
  // A policy with one choice and no error takes the best shot outright and uses no random numbers.
  if (policy_.choices <= 1 && policy_.aimErrorDegrees <= 0) return bestShot(ball);
  std::vector<Candidate> list = candidates(ball);
  if (list.empty()) return std::nullopt;
  // The aims in angle order; a cell is aimed at the middle of its longest run of aims.
  std::vector<std::pair<double, size_t>> byAngle;
  for (size_t i = 0; i < list.size(); ++i) byAngle.push_back({angleOf(list[i].aim), i});
  std::sort(byAngle.begin(), byAngle.end());
  struct Target {
    Candidate shot;
    double angle = 90;
    size_t run = 0;
  };
  std::vector<Target> targets;
  for (size_t start = 0; start < byAngle.size();) {
    const Candidate& first = list[byAngle[start].second];
    // Neighbouring aims with the same cell form one run: aims at 80, 82 and 84 degrees give a run
    // of 3 with its middle at 82.
    size_t end = start + 1;
    while (end < byAngle.size() && list[byAngle[end].second].cell == first.cell) ++end;
    if (first.cell) {
      const double middle = (byAngle[start].first + byAngle[end - 1].first) / 2;
      auto it =
          std::find_if(targets.begin(), targets.end(), [&](const Target& t) { return t.shot.cell == first.cell; });
      // A cell may be reached directly and off a wall, in separate runs; the longest run leaves
      // the most room for error.
      if (it == targets.end()) {
        targets.push_back({first, middle, end - start});
      } else if (end - start > it->run) {
        it->angle = middle;
        it->run = end - start;
      }
    }
    start = end;
  }
  if (targets.empty()) return bestShot(ball);
  // A stable sort leaves equal values in angle order, so the same seed picks the same shot.
  std::stable_sort(targets.begin(), targets.end(),
                   [](const Target& a, const Target& b) { return a.shot.value > b.shot.value; });
  const size_t picks = std::min(targets.size(), static_cast<size_t>(std::max(1, policy_.choices)));
  std::vector<double> weights;
  double total = 0;
  for (size_t i = 0; i < picks; ++i) {
    const double t = std::max(1e-6, policy_.temperature);
    // The best target weighs 1, and the others less the further they fall behind: 20 points behind
    // at a temperature of 10 gives about 0.14. The floors avoid a division by zero and keep every
    // weight above zero.
    weights.push_back(std::exp(std::max(-50.0, (targets[i].shot.value - targets[0].shot.value) / t)));
    total += weights.back();
  }
  // With weights 1 and 0.5, a draw of 1.2 passes the first, leaves 0.2 and stops at the second.
  // The last pick takes whatever rounding leaves over.
  double draw = random_.next() * total;
  size_t pick = 0;
  while (pick + 1 < picks && draw >= weights[pick]) draw -= weights[pick++];
  Target chosen = targets[pick];
  // The hand's error, held to the angles the pointer can reach on its lowest line.
  const double corner = angleOf({StandInPlayScreen::SHOOT_MASK.right() - 2, kAimLine});
  // normal() draws even when the error is 0, so the size of the error does not shift the random
  // sequence.
  const double angle = std::clamp(chosen.angle + normal() * policy_.aimErrorDegrees, corner, 180 - corner);
  chosen.shot.aim = aimAtAngle(angle);
  return chosen.shot;
}

// ---- Gadgets ---------------------------------------------------------------------------------

bool LevelBot::vozuvSwap(LevelBot& bot, LevelDriver& driver) {
  LevelManager& level = driver.controller();
  // Only this kind of hamster in seat 0 can swap; another one makes the cast null and the step
  // does nothing.
  const auto* vozuv = dynamic_cast<const HamsterVozuv*>(level.levelScreen().hamsterView(0).hamster());
  auto& queue = level.cannon().ballsQueue();
  if (!vozuv || !vozuv->swapBallsEnabled() || queue.size() < 2) return false;
  const auto first = bot.queuedBall(0);
  const auto second = bot.queuedBall(1);
  if (!first || !second) return false;
  const auto now = bot.bestShot(first);
  const auto then = bot.bestShot(second);
  // The second ball must be better by more than 10, the worth of one popped ball, so near-equal
  // balls are not swapped.
  if (!then || (now && then->value <= now->value + 10)) return false;
  if (!driver.swap()) return false;
  // Waits for the cannon, since the next look at the queue needs the swap finished.
  return driver.stepUntil([&] { return driver.controller().cannon().isReady(); }, 2000);
}

bool LevelBot::chargedGadgets(LevelBot&, LevelDriver& driver) {
  LevelManager& level = driver.controller();
  StandInPlayScreen& screen = driver.screen();
  auto ready = [&] { return driver.settle(); };
  // At most one gadget goes off per call; play() comes back for the next once the field has
  // settled.
  for (int index : {1, 2, 3}) {
    if (screen.standInHamster(index).useGadget(level)) return ready();
  }
  if (screen.teslaButton && level.gameField && level.gameField->rows() > 0) {
    // The row count before the click shows whether it was accepted: no new row means the button
    // did nothing.
    const size_t struck = screen.teslaRows.size();
    level.onTeslaButtonClick();
    if (screen.teslaRows.size() == struck) return false;
    // The tower falls to the row and strikes it.
    level.onTeslaActivated();
    // The row just added is the one to strike.
    level.onTeslaShoot(screen.teslaRows.back());
    return ready();
  }
  return false;
}

// ---- Play ------------------------------------------------------------------------------------

bool LevelBot::fireAt(platform::Point aim) {
  LevelManager& level = driver_.controller();
  driver_.aimAt(aim);
  driver_.fire();
  // Read before settling, because by then the shot is over and the state has moved on.
  const bool fired = level.state == LevelManager::STATE_SHOT || level.state == LevelManager::STATE_WAITING_SHOT;
  driver_.settle();
  return fired;
}

// Ends at maxShots, at an outcome or after 400 rounds in a row without a shot, so a stuck level
// cannot hang a test. Waiting to keep the pace does not count as idle.
LevelBot::Result LevelBot::play(int maxShots) {
  Result result;
  LevelManager& level = driver_.controller();
  // The clock counts against the player under a time limit, and on a lowering field.
  const Restriction* restriction = level.currentRestriction();
  const bool timeLimited = (restriction && restriction->type() == RestrictionType::TYPE_TIME) ||
                           (level.gameFieldView && level.gameFieldView->movementDownSpeed() > 0);
  // -1 means no shot yet, so the first one is not held back.
  int64_t lastFire = -1;
  int idle = 0;
  while (result.shots < maxShots && idle < 400) {
    if (driver_.outcome().kind != LevelDriver::Outcome::None) break;
    const bool waiting = level.isGamePlaying && !level.isPause &&
                         level.state == LevelManager::STATE_WAITING_FOR_USER_ACTION && level.cannon().isReady() &&
                         !level.cannon().isLocked();
    if (!waiting) {
      driver_.step(50);
      ++idle;
      continue;
    }
    // A player takes their time where time is limited.
    if (timeLimited && policy_.msPerShotOnTime > 0 && lastFire >= 0) {
      // With the last shot at 10000, a pace of 1500 and the clock at 10900, the bot waits 600 ms.
      const int64_t wait = lastFire + policy_.msPerShotOnTime - platform::Clock::millis();
      if (wait > 0) {
        driver_.step(static_cast<int>(wait));
        continue;
      }
    }
    bool acted = false;
    // The step stands before the ||, so each gadget step runs even when an earlier one has acted.
    for (const GadgetStep& step : gadgets_) acted = step(*this, driver_) || acted;
    // The field or the queue may have changed, so the round starts again with the waiting test.
    if (acted) continue;
    const auto best = chooseShot(queuedBall(0));
    if (!best) {
      driver_.step(50);
      ++idle;
      continue;
    }
    // Taken before the shot, as fireAt() also lets the field settle and so moves the clock; the
    // pace runs from shot to shot.
    lastFire = platform::Clock::millis();
    if (fireAt(best->aim)) {
      ++result.shots;
      idle = 0;
      // Read again after each shot, so the result keeps the amount as of the last one; a laser
      // limit is left out.
      if (const Restriction* limit = level.currentRestriction();
          limit && limit->type() != RestrictionType::TYPE_LASER) {
        result.limitUsed = limit->currentAmount();
      }
      if (onShot_) onShot_();
    } else {
      driver_.step(50);
      ++idle;
    }
  }
  // The win sequence and the loss clips run on to the end popup.
  driver_.stepUntil([this] { return driver_.outcome().kind != LevelDriver::Outcome::None; }, 120000);
  // Read after the wait, so it is None only if the end did not come within that time.
  result.outcome = driver_.outcome();
  result.won = result.outcome.kind == LevelDriver::Outcome::Won;
  result.score = driver_.score();
  return result;
}

}  // namespace pelloria::test
