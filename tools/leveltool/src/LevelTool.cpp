// The level tool: design, measure through the game, set to the curve, and write the campaign.
#include "LevelTool.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

namespace pelloria::leveltool {
namespace {

// Turns level plans into finished levels: it draws a field, lets two bots play it through
// measureLevel, moves the open numbers towards the planned win rate and puts together the level
// files and the campaign text. loadCampaign comes first, since it also changes the options that
// building uses. buildCampaign then takes the levels in order through buildLevel and buildAttempt,
// passing along the set of elements introduced so far, so the order of levels matters.
// writeCampaign puts the result on disk. measureCommitted instead measures files already there,
// and shares summarize and the report lines with the building path.
constexpr int W = SimField::W;
// The open limits of a measurement that finds what a level asks: a score no play reaches, more
// shots than the bot fires, more time than it plays.
constexpr int kOpenScore = 10'000'000;
constexpr int kOpenShots = 400;
constexpr int kOpenSeconds = 900;
constexpr int kOpenPoison = 999;
// The largest int, so that it sorts behind the real needs in limitForRate.
constexpr int kUnreached = std::numeric_limits<int>::max();
// The lowering speeds a tuned level may take.
constexpr double kSlowest = 0.0002;
constexpr double kFastest = 0.005;
// No level is shipped that the player-like bot wins less often than this.
constexpr double kLeastRate = 0.15;

// How far a measured rate misses the planned one; a rate below the least counts as the worst
// miss, so that any setting won often enough is taken before it.
double miss(double measured, double rate) {
  // With a planned rate of 0.5, a measured 0.40 misses by 0.10, while a measured 0.10 counts as
  // 1.05.
  return measured < kLeastRate ? 1.0 + (kLeastRate - measured) : std::abs(measured - rate);
}

double quantile(std::vector<double> v, double q) {
  // Interpolates between the two sorted neighbours of the wanted position: for 10, 20, 30, 40 and
  // q 0.5 the position is 1.5 and the result 25. The vector is a copy, so sorting leaves the
  // caller's order alone. q must lie within 0..1, and no values give 0.
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double pos = q * static_cast<double>(v.size() - 1);
  const size_t i = static_cast<size_t>(std::floor(pos));
  const size_t j = std::min(v.size() - 1, i + 1);
  return v[i] + (v[j] - v[i]) * (pos - static_cast<double>(i));
}

double median(std::vector<double> v) { return quantile(std::move(v), 0.5); }

// Both go to a multiple of 50 and never below 50: 130 rounds to 150 here, while floor50 makes it
// 100.
int round50(double v) { return std::max(50, static_cast<int>(std::lround(v / 50.0)) * 50); }
int floor50(double v) { return std::max(50, static_cast<int>(std::floor(v / 50.0)) * 50); }

std::string kindName(int kind) {
  // The names must stay the same as in the kKinds table of LevelPlan.cpp, because buildAttempt
  // compares them with the names a plan lists under introduce.
  switch (kind) {
    case K_STONE:
      return "stone";
    case K_METAL:
      return "metal";
    case K_DESATURATOR:
      return "desaturator";
    case K_SNOW:
      return "snow";
    case K_FIXED:
      return "fixed";
    case K_SPIKE:
      return "spike";
    case K_HARD:
      return "hard";
    case K_SHIELD:
      return "shield";
    case K_RAINBOW:
      return "rainbow";
    case K_CALTRAP:
      return "caltrap";
    case K_BALL8:
      return "ball8";
    case K_ICE:
      return "ice";
    case K_POISON:
      return "poison";
    default:
      return "";
  }
}

std::string itemName(int item) {
  // The reverse of the kItems table, bound to it in the same way as kindName is to kKinds.
  switch (item) {
    case I_SPEED_UP:
      return "speedup";
    case I_CLOCK:
      return "clock";
    case I_KEY:
      return "key";
    case I_FLY:
      return "fly";
    case I_ADD_BALLS:
      return "addballs";
    case I_SLOWDOWN:
      return "slowdown";
    default:
      return "";
  }
}

// What a level shows of the elements that are introduced once.
std::set<std::string> elementsOf(const DesignedField& d, const LevelPlan& plan) {
  std::set<std::string> used;
  for (const auto& row : d.field.rows)
    for (const Cell& c : row) {
      if (c.empty()) continue;
      // Plain colour balls are no element of their own, but an item on such a ball still counts
      // through the next line.
      if (c.kind != K_COLOR) used.insert(kindName(c.kind));
      if (c.item != I_NONE) used.insert(itemName(c.item));
    }
  for (const Cell& c : d.firstBalls)
    if (c.kind == K_RAINBOW) used.insert("rainbow");
  if (plan.limit.type == LIMIT_BALLS) used.insert("balls");
  if (plan.limit.type == LIMIT_TIME) used.insert("time");
  if (plan.task.type == TASK_FLIES) used.insert("flies");
  if (plan.task.type == TASK_SCORES) used.insert("score");
  if (plan.lightOut) used.insert("dark");
  // Taken from the plan before any tuning. That stays right, because a field is tuned only if its
  // planned speed is above 0 and the tuner does not go down to 0.
  if (plan.scrollSpeed > 0) used.insert("lowering");
  return used;
}

// Elements that need no introduction of their own.
bool needsNoIntroduction(const std::string& e) { return e == "clock" || e == "addballs" || e == "slowdown"; }

void setPoisonCounters(SimField& f, int counter) {
  // Touches poison balls alone. The counter is stored in 16 bits, so it has to fit there.
  for (auto& row : f.rows)
    for (Cell& c : row)
      if (c.kind == K_POISON) c.counter = static_cast<int16_t>(counter);
}

// The numbers a level is shipped with.
struct Knobs {
  int taskAmount = 0;
  int limitAmount = 0;
  double scrollSpeed = 0;
  int poisonCounter = 0;
  // Ascending star scores to play with until starScores has worked out the level's own.
  std::vector<int> scores{1, 2, 3};
};

nlohmann::ordered_json campaignEntry(const LevelPlan& plan, const Knobs& k, int keys) {
  // The ordered type keeps the keys in the order they are added, so the campaign text has a fixed
  // layout. An amount is written just for tasks and limits that have one: a clear task and the
  // laser limit go without.
  nlohmann::ordered_json entry;
  entry["title"] = std::to_string(plan.index + 1);
  nlohmann::ordered_json task{{"type", plan.task.type}};
  if (plan.task.type != TASK_CLEAR) task["amount"] = k.taskAmount;
  entry["task"] = task;
  nlohmann::ordered_json limit{{"type", plan.limit.type}};
  if (plan.limit.type != LIMIT_LASER) limit["amount"] = k.limitAmount;
  entry["restriction"] = limit;
  entry["scoresNeeded"] = k.scores;
  entry["keys"] = keys;
  if (plan.boosters) entry["boosters"] = *plan.boosters;
  if (plan.freeBoosters) entry["freeBoosters"] = *plan.freeBoosters;
  if (plan.bonusHamster >= 0) entry["bonusHamster"] = plan.bonusHamster;
  return entry;
}

// The level file and entry of the design with these numbers.
LevelUnderTest levelOf(const ExperimentPlan& experiment, const LevelPlan& plan, DesignedField designed, const Knobs& k,
                       int keys) {
  // The design came in by value, so this changes a copy. The caller's design gets its counters at
  // the end of buildAttempt.
  setPoisonCounters(designed.field, k.poisonCounter);
  LevelPlan tuned = plan;
  tuned.scrollSpeed = k.scrollSpeed;
  return {experiment.number, plan.index, nlohmann::json(campaignEntry(plan, k, keys)), levelFileText(designed, tuned)};
}

double winRate(const std::vector<Play>& plays) {
  if (plays.empty()) return 0;
  const auto won = std::count_if(plays.begin(), plays.end(), [](const Play& p) { return p.won; });
  return static_cast<double>(won) / static_cast<double>(plays.size());
}

std::string lossSummary(const std::vector<Play>& plays) {
  std::map<std::string, int> losses;
  for (const auto& p : plays)
    if (!p.won) ++losses[p.end];
  // A blank leads each entry, so the text can be put straight behind a warning; with no lost play
  // it is empty.
  std::string text;
  for (const auto& [name, n] : losses) text += fmt::format(" {}:{}", name, n);
  return text;
}

// The least base limit with which the play reaches the score (kUnreached: it never does).
int needFor(const Play& play, int score) {
  // The first step that has the score decides, so the result is the least limit as long as the
  // needs do not fall from step to step.
  for (const Play::Step& s : play.steps)
    if (s.score >= score) return s.need;
  return kUnreached;
}

// The base limit that lets `rate` of the plays through, given what each needs.
int limitForRate(std::vector<int> needs, double rate) {
  // A play gets through when its need is no higher than the limit, so the limit is the need of the
  // last play that should win. For needs 12, 15, 18, 20 and one unreached, a rate of 0.6 means 3
  // wins and gives 18. The list must not be empty.
  std::sort(needs.begin(), needs.end());
  const int wins = std::clamp(static_cast<int>(std::lround(rate * static_cast<double>(needs.size()))), 1,
                              static_cast<int>(needs.size()));
  int limit = needs[static_cast<size_t>(wins - 1)];
  // Fewer plays can get there than the rate asks for. The highest real need then lets through all
  // those that can; if none can, the limit ends at 1.
  if (limit == kUnreached) {
    limit = 0;
    for (int n : needs)
      if (n != kUnreached) limit = std::max(limit, n);
  }
  return std::max(1, limit);
}

std::string taskText(int type, int amount) {
  if (type == TASK_FLIES) return fmt::format("flies {}", amount);
  if (type == TASK_SCORES) return fmt::format("score {}", amount);
  return "clear";
}

std::string limitText(int type, int amount) {
  if (type == LIMIT_BALLS) return fmt::format("{} shots", amount);
  if (type == LIMIT_TIME) return fmt::format("{} s", amount);
  return "laser";
}

std::vector<double> winningScores(const std::vector<Play>& plays) {
  std::vector<double> scores;
  for (const Play& p : plays)
    if (p.won) scores.push_back(p.score);
  return scores;
}

double shareAtLeast(const std::vector<double>& scores, int threshold) {
  // The share is of the scores passed in, which are those of won plays: one score at the threshold
  // out of 4 wins in 10 plays gives 0.25, not 0.1.
  if (scores.empty()) return 0;
  const auto n = std::count_if(scores.begin(), scores.end(), [&](double s) { return s >= threshold; });
  return static_cast<double>(n) / static_cast<double>(scores.size());
}

Measured summarize(const std::vector<Play>& player, const std::vector<Play>& strong, const std::vector<int>& stars,
                   double plan) {
  Measured m;
  m.plan = plan;
  m.plays = static_cast<int>(player.size());
  m.player = winRate(player);
  m.strong = winRate(strong);
  // Shots are counted over the won plays alone, so lost plays do not shift the median; without a
  // win it is 0.
  std::vector<double> shots;
  for (const Play& p : player)
    if (p.won) shots.push_back(p.shots);
  m.medianShots = static_cast<int>(std::lround(median(shots)));
  m.stars = stars;
  // stars[2] is the third star's score, so a shorter list leaves the two shares as they started.
  if (stars.size() >= 3) {
    m.playerThree = shareAtLeast(winningScores(player), stars[2]);
    m.strongThree = shareAtLeast(winningScores(strong), stars[2]);
  }
  return m;
}

// Star scores from the wins of both bots: the third star on about a fifth of the player-like
// bot's wins and on most of the strong bot's.
std::vector<int> starScores(const std::vector<Play>& player, const std::vector<Play>& strong, int first) {
  // When the player-like bot wins nothing, the strong bot's wins stand in, and after those the
  // scores of the lost plays, so that the quantiles have something to work on.
  std::vector<double> wins = winningScores(player);
  const std::vector<double> strongWins = winningScores(strong);
  if (wins.empty()) wins = strongWins;
  if (wins.empty()) {
    for (const Play& p : player) wins.push_back(p.score);
  }
  // A score task passes its amount as the first star. Otherwise wins with a 0.2 quantile of 1010,
  // a median of 1310 and a 0.8 quantile of 1810 give 850, 1300 and 1800, and a strong-bot median
  // of 1720 lowers the last to 1700.
  const int s1 = first > 0 ? first : floor50(quantile(wins, 0.2) * 0.85);
  const int s2 = std::max(s1 + 50, round50(quantile(wins, 0.5)));
  int s3 = round50(quantile(wins, 0.8));
  if (!strongWins.empty()) s3 = std::min(s3, floor50(quantile(strongWins, 0.5)));
  // The steps of at least 50 keep the three scores ascending, even where the cap from the strong
  // bot's median would put the third at or below the second.
  return {s1, s2, std::max(s2 + 50, s3)};
}

// A lowering field's setting: its speed, the scatter of its colours, their number and its rows,
// with the plays measured there.
struct FieldSetting {
  double speed = 0;
  double difficulty = 0;
  int rows = 0;
  int colors = 0;
  std::vector<Play> plays;
};

// The most colours a tuned field may take: two more than its plan, at most seven, within the
// experiment's palette.
constexpr int kMoreColors = 2;
constexpr int kMostColors = 7;

// The setting of a lowering field nearest the rate, from a ladder of ever harder ones: fewer
// rows at the slowest speed, the speeds a quarter apart up to the fastest the game's levels
// take, then at that speed ever smaller clusters of colour, then more colours, then more rows
// (a drawn field keeps its colours and rows). The search gallops from the plan's own setting
// until the rate lies between two rungs, then halves.
FieldSetting tuneField(const LevelPlan& plan, int paletteSize, double rate, const ToolOptions& options,
                       const std::function<std::vector<Play>(const FieldSetting&)>& measure) {
  // Speeds are kept to six decimals, so that the file carries a short number.
  auto rounded = [](double speed) { return std::round(speed * 1e6) / 1e6; };
  const bool drawn = !plan.map.empty();
  const double scatter = plan.difficulty;
  std::vector<FieldSetting> ladder;
  // Up to six rows fewer than planned, but not below four: a plan of 8 rows gives rungs of 4, 5, 6
  // and 7, and a plan of 4 gives none.
  if (!drawn)
    for (int rows = std::max(4, plan.rows - 6); rows < plan.rows; ++rows)
      ladder.push_back({kSlowest, scatter, rows, plan.colors, {}});
  // The slower speeds are found from the plan's downwards and added in reverse, since the ladder
  // must run from easy to hard. A planned 0.0005 gives 0.0004, 0.00032, 0.000256 and 0.000205,
  // then the slowest, 0.0002.
  std::vector<double> slower;
  for (double speed = plan.scrollSpeed / 1.25; speed > kSlowest; speed /= 1.25) slower.push_back(rounded(speed));
  if (plan.scrollSpeed > kSlowest) slower.push_back(kSlowest);
  for (auto it = slower.rbegin(); it != slower.rend(); ++it)
    ladder.push_back({*it, scatter, plan.rows, plan.colors, {}});
  // The plan's own setting goes in next, so this is its index, and the rungs below it are the
  // easier ones.
  const size_t start = ladder.size();
  ladder.push_back({plan.scrollSpeed, scatter, plan.rows, plan.colors, {}});
  // A planned 0.002 climbs through 0.0025, 0.003125, 0.003906 and 0.004883; the line after the
  // loop then adds 0.005 itself, which the loop does not reach.
  for (double speed = plan.scrollSpeed * 1.25; speed < kFastest; speed *= 1.25) {
    ladder.push_back({rounded(speed), scatter, plan.rows, plan.colors, {}});
  }
  if (plan.scrollSpeed < kFastest) ladder.push_back({kFastest, scatter, plan.rows, plan.colors, {}});
  if (!drawn) {
    // From a scatter of 0.3 the steps are 0.4, 0.5 and so on to 1.0. The bound of 1.05 makes sure
    // that small floating-point errors do not lose the last step.
    for (int step = 1; scatter + step * 0.1 < 1.05; ++step) {
      ladder.push_back(
          {kFastest, std::min(1.0, std::round((scatter + step * 0.1) * 10) / 10), plan.rows, plan.colors, {}});
    }
    // The ladder holds at least the plan's rung, so back() is valid; with a scatter that is
    // already 1.0 it is the plan's own.
    const double most = ladder.back().difficulty;
    // A plan of 4 colours in a palette of 5 may go to 5. A plan already above seven keeps its
    // number, because the outer max does not let the count fall below the plan's.
    const int colors = std::max(plan.colors, std::min({plan.colors + kMoreColors, kMostColors, paletteSize}));
    for (int c = plan.colors + 1; c <= colors; ++c) ladder.push_back({kFastest, most, plan.rows, c, {}});
    for (int rows = plan.rows + 1; rows <= plan.rows + 10; ++rows) ladder.push_back({kFastest, most, rows, colors, {}});
  }

  std::map<size_t, double> rates;
  std::vector<size_t> order;
  constexpr size_t kNone = static_cast<size_t>(-1);
  size_t easy = kNone;  // a rung won too often
  size_t hard = kNone;  // a rung won too seldom
  size_t at = start;
  size_t step = 1;
  // Each round costs a full set of plays. While results fall on one side the step doubles: from
  // rung 5 too easy results lead to 6, 8 and 12, and if 12 is too hard the next rung is 10.
  for (int round = 0; round < options.tuneRounds; ++round) {
    ladder[at].plays = measure(ladder[at]);
    const double r = winRate(ladder[at].plays);
    rates[at] = r;
    order.push_back(at);
    // Close enough to the planned rate ends the search early.
    if (std::abs(r - rate) <= options.tolerance) break;
    if (r > rate) {
      easy = at;
    } else {
      hard = at;
    }
    size_t next;
    if (easy != kNone && hard != kNone) {
      // Neighbouring rungs have nothing between them left to try.
      if (hard > easy ? hard - easy <= 1 : easy - hard <= 1) break;
      next = (easy + hard) / 2;
    } else if (r > rate) {
      if (at + 1 >= ladder.size()) break;
      next = std::min(ladder.size() - 1, at + step);
      step *= 2;
    } else {
      if (at == 0) break;
      // The indexes are unsigned, so a step larger than the rung goes to 0 instead of wrapping
      // round.
      next = at >= step ? at - step : 0;
      step *= 2;
    }
    // A rung that has been measured would bring nothing new.
    if (rates.count(next)) break;
    at = next;
  }
  // The nearest; of equals the last one measured, the furthest the search got.
  size_t best = start;
  // The start rung is measured first, so its rate is there for the first comparison. The distance
  // comes from miss, so a rung below the least rate loses to one above it. With no rounds at all,
  // the plan's own setting comes back without plays.
  for (size_t i : order) {
    if (miss(rates[i], rate) <= miss(rates[best], rate)) best = i;
  }
  return ladder[best];
}

LevelResult buildAttempt(const ExperimentPlan& experiment, const LevelPlan& plan, const ToolOptions& options,
                         Introduced& introduced, int attempt) {
  LevelResult result;
  result.attempt = attempt;
  result.experiment = experiment.number;
  result.index = plan.index;
  result.name = fmt::format("level{}-{}_config", experiment.number, plan.index + 1);
  const std::string where = fmt::format("level {}-{}", experiment.number, plan.index + 1);
  // The stream depends on the experiment's seed, the offset, the level's index and the attempt,
  // not on what other levels drew, so a level comes out the same wherever the building starts. The
  // fork number keeps attempts apart: the level with index 2 uses 3 at first and 1003 on its
  // second attempt.
  ToolRandom rng(experiment.seed + options.seedOffset);
  for (int i = 0; i <= plan.index; ++i) rng.nextBits();
  const ToolRandom designRng = rng.fork(static_cast<uint64_t>(plan.index + 1 + 1000 * attempt));
  // The design of the plan, or of the plan with other rows: the same draw of the same stream.
  auto design = [&](const LevelPlan& shaped) {
    ToolRandom stream = designRng;
    try {
      return designField(shaped, stream);
    } catch (const std::exception& e) {
      throw std::runtime_error(where + ": " + e.what());
    }
  };
  LevelPlan shaped = plan;
  DesignedField designed = design(plan);

  // Elements: introduced here or before, and each introduction really shown here.
  const auto used = elementsOf(designed, plan);
  // The level's own introductions are entered before the check below, so a level may use what it
  // introduces itself.
  for (const std::string& name : plan.introduce) {
    if (!used.count(name)) throw std::runtime_error(fmt::format("{}: introduces {} but does not show it", where, name));
    introduced.insert(name);
  }
  for (const std::string& name : used) {
    if (!needsNoIntroduction(name) && !introduced.count(name)) {
      throw std::runtime_error(fmt::format("{}: uses {} before it is introduced", where, name));
    }
  }
  if (used.count("clock") && plan.limit.type != LIMIT_TIME)
    throw std::runtime_error(where + ": clock items need a time limit");
  if (used.count("addballs") && plan.limit.type != LIMIT_BALLS) {
    throw std::runtime_error(where + ": extra-shot items need a shots limit");
  }
  if (used.count("slowdown") && plan.scrollSpeed <= 0)
    throw std::runtime_error(where + ": slow-down items on a still field");

  // Counted on the finished field, not taken from the plan, so the task amount and the keys agree
  // with what was placed.
  const int flyItems = designed.field.count([](const Cell& c) { return c.item == I_FLY; });
  result.keys = designed.field.count([](const Cell& c) { return c.item == I_KEY; });
  if (plan.task.type == TASK_FLIES && flyItems == 0) throw std::runtime_error(where + ": a fly task without fly items");
  const bool hasPoison = designed.field.count([](const Cell& c) { return c.kind == K_POISON; }) > 0;

  Knobs k;
  k.scrollSpeed = plan.scrollSpeed;
  // A fly task without an amount asks for all the fly items on the field. A score task without one
  // stays at 0 until the plays have been measured.
  k.taskAmount = plan.task.amount > 0 ? plan.task.amount : plan.task.type == TASK_FLIES ? flyItems : 0;
  k.limitAmount = plan.limit.amount;
  k.poisonCounter = plan.poisonCounter;
  if (!plan.scoresNeeded.empty()) k.scores = plan.scoresNeeded;
  const bool scoreOpen = plan.task.type == TASK_SCORES && plan.task.amount <= 0;
  const bool limitOpen = plan.limit.type != LIMIT_LASER && plan.limit.amount <= 0;
  const bool poisonOpen = hasPoison && plan.poisonCounter <= 0;
  // If the plan settles all the numbers and names no rate, nothing is played and result.measured
  // stays empty, which makes buildLevel take the first design.
  const bool measured = plan.rate || scoreOpen || limitOpen || poisonOpen || plan.scoresNeeded.empty();
  const double rate = plan.rate.value_or(options.defaultRate);

  auto playField = [&](const DesignedField& field, const Knobs& knobs, Bot bot, int plays) {
    return measureLevel(levelOf(experiment, shaped, field, knobs, result.keys), bot, plays, options.jobs);
  };
  // The design is captured by reference, so calls made after the tuning play the new field and not
  // the first one.
  auto play = [&](const Knobs& knobs, Bot bot, int plays) { return playField(designed, knobs, bot, plays); };

  if (measured) {
    // What the level asks of the player-like bot: no score to stop at, no limit, no poison.
    Knobs open = k;
    // A score that cannot be reached keeps a play from ending as a win, so topScore tells how far
    // the bot gets.
    if (scoreOpen) open.taskAmount = kOpenScore;
    if (limitOpen) open.limitAmount = plan.limit.type == LIMIT_BALLS ? kOpenShots : kOpenSeconds;
    // This covers a counter fixed by the plan too; that one comes back with k when the level is
    // played as shipped.
    if (hasPoison) open.poisonCounter = kOpenPoison;
    std::vector<Play> plays;
    // With a shots or time limit the limit can set the rate, and with a score task the score can.
    // The field is tuned where neither is there to move.
    const bool tunable =
        plan.tuneField && plan.limit.type == LIMIT_LASER && plan.task.type != TASK_SCORES && plan.scrollSpeed > 0;
    if (tunable) {
      // The colour count and the palette must change together, so that a trial with more colours
      // also has them in its palette.
      auto withColors = [&](LevelPlan p, int colors) {
        p.colors = colors;
        p.palette.assign(experiment.palette.begin(), experiment.palette.begin() + colors);
        return p;
      };
      const int paletteSize = static_cast<int>(experiment.palette.size());
      // A trial starts from the plan and the same random stream, so settings differ in what the
      // ladder changed and not in luck of the draw. The other numbers stay open.
      const FieldSetting setting = tuneField(plan, paletteSize, rate, options, [&](const FieldSetting& trial) {
        LevelPlan p = withColors(plan, trial.colors);
        p.rows = trial.rows;
        p.difficulty = trial.difficulty;
        Knobs knobs = open;
        knobs.scrollSpeed = trial.speed;
        return playField(design(p), knobs, Bot::PlayerLike, options.plays);
      });
      // The same stream and setting draw the field that was measured in the search, so its plays
      // can be used below without playing it again.
      shaped = withColors(shaped, setting.colors);
      shaped.rows = setting.rows;
      shaped.difficulty = setting.difficulty;
      designed = design(shaped);
      k.scrollSpeed = setting.speed;
      plays = setting.plays;
    } else {
      plays = play(open, Bot::PlayerLike, options.plays);
    }

    if (poisonOpen) {
      // Counters long enough for the player to bring every poison ball down.
      std::vector<double> needed;
      // A play in which the poison never went counts with all its shots. If the 0.95 quantile is
      // 22 shots and the margin 1.4, the counter is 31 + 4 = 35; it is at least 8.
      for (const Play& p : plays) needed.push_back(p.poisonGoneShot >= 0 ? p.poisonGoneShot : p.shots);
      k.poisonCounter = std::max(8, static_cast<int>(std::ceil(quantile(needed, 0.95) * plan.margin)) + 4);
    }
    // The score has to be settled before the limit, because needsOf below asks what limit each
    // play needed for this amount. With a shots or time limit it is kept modest: a 0.3 quantile of
    // 2050 gives 1435 and so 1400.
    if (scoreOpen) {
      std::vector<double> tops;
      for (const Play& p : plays) tops.push_back(p.topScore);
      if (plan.limit.type == LIMIT_LASER) {
        // The score that the planned share of plays reaches before the laser line.
        std::sort(tops.begin(), tops.end(), std::greater<>());
        const size_t reach = static_cast<size_t>(std::clamp(
            static_cast<int>(std::lround(rate * static_cast<double>(tops.size()))), 1, static_cast<int>(tops.size())));
        k.taskAmount = std::max(10, static_cast<int>(tops[reach - 1]) / 10 * 10);
      } else {
        // A score most plays reach; the limit then sets the rate.
        k.taskAmount = floor50(quantile(tops, 0.3) * 0.7);
      }
    }
    if (limitOpen) {
      // For a score task the need is read from the steps, since the open play had no score to win
      // at; other tasks take it from the won plays.
      auto needsOf = [&](const std::vector<Play>& ps) {
        std::vector<int> needs;
        for (const Play& p : ps) {
          if (plan.task.type == TASK_SCORES) {
            needs.push_back(needFor(p, k.taskAmount));
          } else {
            needs.push_back(p.won ? p.needToWin : kUnreached);
          }
        }
        return needs;
      };
      const std::vector<int> needs = needsOf(plays);
      const double reachable =
          static_cast<double>(std::count_if(needs.begin(), needs.end(), [](int n) { return n != kUnreached; })) /
          static_cast<double>(needs.size());
      // No limit can lift the rate above the share of plays that get there without one, so the
      // level gets a warning and the nearest limit.
      if (reachable < rate - options.tolerance) {
        result.warnings.push_back(
            fmt::format("{}: won {:.0f}% of plays even without a limit{}", where, reachable * 100, lossSummary(plays)));
      }
      k.limitAmount = limitForRate(needs, rate);
    }
    // The level as shipped; a limit that lets too many or too few through is moved.
    plays = play(k, Bot::PlayerLike, options.plays);
    // The estimate came from plays under open numbers, so the real rate can differ. The limit
    // moves by 6% and at least 1: 40 shots go to 38 when the level is won too often. A change is
    // followed by new plays, so plays and k.limitAmount belong together after the loop.
    for (int round = 0; limitOpen && round < options.tuneRounds; ++round) {
      const double gap = winRate(plays) - rate;
      if (std::abs(gap) <= options.tolerance) break;
      const int step = std::max(1, static_cast<int>(std::lround(k.limitAmount * 0.06)));
      const int next = std::max(1, k.limitAmount + (gap > 0 ? -step : step));
      if (next == k.limitAmount) break;
      k.limitAmount = next;
      plays = play(k, Bot::PlayerLike, options.plays);
    }
    // Played once the limit has settled, because the star scores come from both bots' wins under
    // the final numbers.
    const std::vector<Play> strong = play(k, Bot::Strong, options.strongPlays);
    if (plan.scoresNeeded.empty())
      k.scores = starScores(plays, strong, plan.task.type == TASK_SCORES ? k.taskAmount : 0);
    // A plan of -1 marks a level without a planned rate; measuredLine prints it as a dash.
    Measured m = summarize(plays, strong, k.scores, plan.rate.value_or(-1));
    m.task = taskText(plan.task.type, k.taskAmount);
    m.limit = limitText(plan.limit.type, k.limitAmount);
    m.scrollSpeed = k.scrollSpeed;
    if (plan.rate && std::abs(m.player - *plan.rate) > 0.1) {
      result.warnings.push_back(fmt::format("{}: the player-like bot won {:.0f}% of plays, planned {:.0f}%{}", where,
                                            m.player * 100, *plan.rate * 100, lossSummary(plays)));
    }
    if (m.player < kLeastRate)
      result.warnings.push_back(fmt::format("{}: won by the player-like bot below 15%", where));
    if (m.strong == 0) result.warnings.push_back(fmt::format("{}: the strong bot won no play", where));
    if (m.strong > 0 && m.strongThree == 0)
      result.warnings.push_back(fmt::format("{}: the strong bot got no third star", where));
    // Stars worked out above start at the task's amount, so this can differ when the plan gives
    // its own scoresNeeded.
    if (plan.task.type == TASK_SCORES && k.scores.front() != k.taskAmount) {
      result.warnings.push_back(
          fmt::format("{}: the score task {} is not the first star {}", where, k.taskAmount, k.scores.front()));
    }
    result.measured = m;
  }
  // The measurements set the counters on copies, so the design needs them here, before the level
  // file is written from it.
  if (hasPoison) setPoisonCounters(designed.field, k.poisonCounter);
  if (plan.limit.type != LIMIT_LASER && k.limitAmount <= 0) throw std::runtime_error(where + ": no limit amount");

  result.campaignEntry = campaignEntry(plan, k, result.keys);
  // The file takes the speed that was tuned, not the planned one.
  LevelPlan tuned = shaped;
  tuned.scrollSpeed = k.scrollSpeed;
  result.fileText = levelFileText(designed, tuned);
  result.designed = designed;
  result.report =
      fmt::format("{:<6} rows {:>2} balls {:>3} col {} scatter {:.1f} {:<11} {:<9} speed {:.5f} keys {}{}",
                  fmt::format("{}-{}", experiment.number, plan.index + 1), designed.field.height(),
                  designed.field.ballCount(), shaped.palette.size(), shaped.difficulty,
                  taskText(plan.task.type, k.taskAmount), limitText(plan.limit.type, k.limitAmount), k.scrollSpeed,
                  result.keys, hasPoison ? fmt::format(" poison {}", k.poisonCounter) : std::string());
  if (result.measured) result.report += " " + measuredLine(result);
  if (attempt > 0) result.report += fmt::format(" (design {})", attempt + 1);
  return result;
}

// How far a level's measurement is from what it should be; 0 for none measured.
double missBy(const LevelResult& r, double rate) { return r.measured ? miss(r.measured->player, rate) : 0; }

}  // namespace

std::string levelFileText(const DesignedField& designed, const LevelPlan& plan) {
  // Written by hand so that each row of the field stands on one line. An empty cell becomes null,
  // so a row keeps its W places and the position gives the column.
  std::string text = "{\n  \"gameField\": [\n";
  for (size_t y = 0; y < designed.field.rows.size(); ++y) {
    text += "    [";
    for (int x = 0; x < W; ++x) {
      const Cell& c = designed.field.rows[y][static_cast<size_t>(x)];
      if (x) text += ", ";
      text += c.empty() ? "null" : cellJson(c).dump();
    }
    text += y + 1 < designed.field.rows.size() ? "],\n" : "]\n";
  }
  text += "  ],\n  \"firstBalls\": [";
  for (size_t i = 0; i < designed.firstBalls.size(); ++i) {
    const Cell& c = designed.firstBalls[i];
    nlohmann::ordered_json j;
    j["type"] = c.kind;
    // A ball without a colour, such as a rainbow ball, is written with colour 0.
    j["color"] = c.isColor() ? c.color : 0;
    text += (i ? ", " : "") + j.dump();
  }
  text += "],\n";
  // Going through the JSON library gives a short number that reads back as the same double.
  text += fmt::format("  \"scrollSpeed\": {},\n", nlohmann::json(plan.scrollSpeed).dump());
  if (plan.lightOut) text += "  \"lightOut\": true,\n";
  if (plan.rainbowChance > 0) text += fmt::format("  \"rainbowChance\": {},\n", plan.rainbowChance);
  text += "  \"ballsLimit\": -1\n}\n";
  return text;
}

// Needs at least one design attempt, because the best result is taken without a check at the end.
// An exception from an attempt ends the whole build and leaves the caller's introduced set
// unchanged.
LevelResult buildLevel(const ExperimentPlan& experiment, const LevelPlan& plan, const ToolOptions& options,
                       Introduced& introduced) {
  // A design whose measured rate stays off the plan is drawn again, a few times at most; the
  // one nearest the plan is kept.
  const double rate = plan.rate.value_or(options.defaultRate);
  std::optional<LevelResult> best;
  Introduced bestIntroduced;
  for (int attempt = 0; attempt < options.designAttempts; ++attempt) {
    // An attempt marks elements as introduced while it runs, so it works on a copy; the copy of
    // the kept design is handed back after the loop.
    Introduced mine = introduced;
    LevelResult r = buildAttempt(experiment, plan, options, mine, attempt);
    // The comparison is strict, so of two equally near designs the earlier stays.
    if (!best || missBy(r, rate) < missBy(*best, rate)) {
      best = std::move(r);
      bestIntroduced = std::move(mine);
    }
    // A level planned at 0.60 and measured at 0.52 is near enough and ends the loop. The 0.1 is
    // also the gap above which buildAttempt warns about a planned rate.
    if (!best->measured || missBy(*best, rate) <= 0.1) break;
  }
  introduced = std::move(bestIntroduced);
  return std::move(*best);
}

CampaignResult buildCampaign(const Campaign& campaign, const ToolOptions& options) {
  CampaignResult result;
  // One set for the whole campaign, so an element introduced in one experiment may be used in
  // those after it.
  Introduced introduced;
  std::string text = "{\n  \"experiments\": [\n";
  int previousKeys = 0;
  for (size_t e = 0; e < campaign.experiments.size(); ++e) {
    const ExperimentPlan& exp = campaign.experiments[e];
    int keys = 0;
    std::vector<LevelResult> levels;
    for (const LevelPlan& plan : exp.levels) {
      levels.push_back(buildLevel(exp, plan, options, introduced));
      keys += levels.back().keys;
      std::fprintf(stderr, "%s\n", levels.back().report.c_str());
    }
    nlohmann::ordered_json head;
    head["title"] = exp.title;
    head["descr"] = exp.descr;
    // An experiment asks for as many stars as the one before it has keys, not for the sum of all
    // earlier ones: after an experiment with 5 keys the next needs 5. The first needs none.
    head["starsNeeded"] = e == 0 ? 0 : previousKeys;
    head["flyId"] = exp.flyId;
    head["comicsStartClip"] = exp.comicsStartClip;
    head["comicsEndClip"] = exp.comicsEndClip;
    text += "    {\n";
    // Each line may end in a comma because the levels always follow.
    for (const auto& [key, value] : head.items()) text += fmt::format("      \"{}\": {},\n", key, value.dump());
    text += "      \"levels\": [\n";
    for (size_t i = 0; i < levels.size(); ++i) {
      text += "        " + levels[i].campaignEntry.dump() + (i + 1 < levels.size() ? ",\n" : "\n");
    }
    text += "      ]\n    }";
    // The extra entry named fake comes after the last experiment, so with one present that
    // experiment needs a comma too.
    text += (e + 1 < campaign.experiments.size() || !campaign.fake.is_null()) ? ",\n" : "\n";
    previousKeys = keys;
    // The results are moved away here, after their entries have gone into the text.
    for (auto& l : levels) {
      for (const auto& w : l.warnings) result.warnings.push_back(w);
      result.levels.push_back(std::move(l));
    }
  }
  if (!campaign.fake.is_null()) text += "    " + campaign.fake.dump() + "\n";
  text += "  ]\n}\n";
  result.campaignText = text;
  return result;
}

Campaign loadCampaign(const std::filesystem::path& planDir, ToolOptions& options) {
  auto readJson = [](const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Parses without exceptions and allows comments in the file; bad input gives a discarded
    // value, which becomes an error that names the path.
    nlohmann::json j = nlohmann::json::parse(buffer.str(), nullptr, false, true);
    if (j.is_discarded()) throw std::runtime_error(path.string() + ": not JSON");
    return j;
  };
  const nlohmann::json index = readJson(planDir / "campaign.json");
  Campaign campaign;
  // The counts in campaign.json replace those already in the options, and a missing one keeps its
  // value. At least one play is required because the rates and quantiles are worked out from the
  // plays.
  options.plays = index.value("plays", options.plays);
  options.strongPlays = index.value("strongPlays", options.strongPlays);
  if (options.plays < 1 || options.strongPlays < 1) throw std::runtime_error("campaign.json: plays must be at least 1");
  for (const auto& name : index.at("experiments")) {
    const auto path = planDir / name.get<std::string>();
    try {
      campaign.experiments.push_back(parsePlan(readJson(path)));
    } catch (const std::exception& e) {
      throw std::runtime_error(path.string() + ": " + e.what());
    }
  }
  for (const auto& entry : index.value("curve", nlohmann::json::array())) {
    const int number = entry.value("experiment", 0);
    // A curve finds its experiment by number, not by its place in the list.
    auto it = std::find_if(campaign.experiments.begin(), campaign.experiments.end(),
                           [&](const ExperimentPlan& e) { return e.number == number; });
    if (it == campaign.experiments.end())
      throw std::runtime_error(fmt::format("campaign.json: a curve for no experiment {}", number));
    const auto rates = entry.at("rates").get<std::vector<int>>();
    if (rates.size() != it->levels.size()) {
      throw std::runtime_error(fmt::format("campaign.json: experiment {} has {} levels and {} rates", number,
                                           it->levels.size(), rates.size()));
    }
    for (size_t i = 0; i < rates.size(); ++i) {
      // Rates are whole percents, one per level in order, and 60 is stored as 0.6. The lower end
      // matches kLeastRate, so no plan asks for a level that would be warned about as won too
      // seldom.
      if (rates[i] < 15 || rates[i] > 100) {
        throw std::runtime_error(
            fmt::format("campaign.json: the rate of {}-{} must lie within 15..100", number, i + 1));
      }
      it->levels[i].rate = rates[i] / 100.0;
    }
  }
  if (index.contains("fake")) campaign.fake = index.at("fake");
  return campaign;
}

void writeCampaign(const CampaignResult& result, const std::filesystem::path& dataDir) {
  std::filesystem::create_directories(dataDir / "levels");
  auto write = [](const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps the line ends as they are in the text on all platforms.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
  };
  write(dataDir / "experiments_config.json", result.campaignText);
  for (const auto& level : result.levels) write(dataDir / "levels" / (level.name + ".json"), level.fileText);
}

Measured measureShipped(const LevelUnderTest& level, const ToolOptions& options, double plan) {
  const std::vector<Play> player = measureLevel(level, Bot::PlayerLike, options.plays, options.jobs);
  const std::vector<Play> strong = measureLevel(level, Bot::Strong, options.strongPlays, options.jobs);
  std::vector<int> stars;
  // An entry without star scores leaves the list empty, and summarize then skips the third-star
  // shares.
  if (level.entry.contains("scoresNeeded")) stars = level.entry.at("scoresNeeded").get<std::vector<int>>();
  Measured m = summarize(player, strong, stars, plan);
  const auto& task = level.entry.at("task");
  const auto& limit = level.entry.at("restriction");
  m.task = taskText(task.value("type", TASK_CLEAR), task.value("amount", 0));
  m.limit = limitText(limit.value("type", LIMIT_LASER), limit.value("amount", 0));
  // The speed is in the level file, while the task and the limit are in the campaign entry.
  const nlohmann::json file = nlohmann::json::parse(level.file);
  m.scrollSpeed = file.value("scrollSpeed", 0.0);
  return m;
}

std::vector<LevelResult> measureCommitted(const std::filesystem::path& dataDir, const Campaign& campaign,
                                          const ToolOptions& options, int firstExperiment) {
  auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  };
  const nlohmann::json file = nlohmann::json::parse(read(dataDir / "experiments_config.json"));
  std::vector<LevelResult> out;
  const auto& experiments = file.at("experiments");
  // firstExperiment counts from 1, so 3 begins at index 2, and 0 or less takes them all.
  for (size_t e = static_cast<size_t>(std::max(0, firstExperiment - 1)); e < experiments.size(); ++e) {
    if (experiments[e].value("fake", false)) continue;
    const auto& levels = experiments[e].at("levels");
    for (size_t i = 0; i < levels.size(); ++i) {
      LevelResult r;
      // The number is the place in the file, so a skipped entry still takes up its number, and the
      // level file names depend on that.
      r.experiment = static_cast<int>(e) + 1;
      r.index = static_cast<int>(i);
      r.name = fmt::format("level{}-{}_config", r.experiment, r.index + 1);
      const LevelUnderTest level{r.experiment, r.index, levels[i], read(dataDir / "levels" / (r.name + ".json"))};
      // Stays at -1 when the plans hold no experiment, level or rate to match.
      double plan = -1;
      for (const ExperimentPlan& p : campaign.experiments)
        if (p.number == r.experiment && i < p.levels.size() && p.levels[i].rate) plan = *p.levels[i].rate;
      r.measured = measureShipped(level, options, plan);
      r.report = fmt::format("{}-{} {}", r.experiment, r.index + 1, measuredLine(r));
      std::fprintf(stderr, "%s\n", r.report.c_str());
      out.push_back(std::move(r));
    }
  }
  return out;
}

std::string measuredLine(const LevelResult& level) {
  // An unmeasured level gives an empty text. The two shares after "three" are parts of the wins,
  // first the player-like bot's, then the strong bot's.
  if (!level.measured) return "";
  const Measured& m = *level.measured;
  std::string stars;
  for (size_t i = 0; i < m.stars.size(); ++i) stars += (i ? "/" : "") + std::to_string(m.stars[i]);
  return fmt::format("{} {} plan {} player {:.0f}% strong {:.0f}% shots {} stars {} three {:.0f}%/{:.0f}%", m.task,
                     m.limit, m.plan < 0 ? std::string("-") : fmt::format("{:.0f}%", m.plan * 100), m.player * 100,
                     m.strong * 100, m.medianShots, stars, m.playerThree * 100, m.strongThree * 100);
}

std::string experimentSummary(const std::vector<LevelResult>& levels) {
  // The map lists the experiments by number whatever the order of the levels. It keeps pointers
  // into the levels, which must therefore outlive it, as they do within this call.
  std::map<int, std::vector<const Measured*>> byExperiment;
  for (const LevelResult& l : levels)
    if (l.measured) byExperiment[l.experiment].push_back(&*l.measured);
  std::string text;
  for (const auto& [experiment, ms] : byExperiment) {
    std::vector<double> plan, player, strong;
    for (const Measured* m : ms) {
      // Levels without a planned rate are left out of the plan's median but count for both bots.
      // Planned rates of 0.4, 0.6 and 0.9 give 60%.
      if (m->plan >= 0) plan.push_back(m->plan);
      player.push_back(m->player);
      strong.push_back(m->strong);
    }
    text += fmt::format("experiment {}: plan {} player-like {:.0f}% strong {:.0f}%\n", experiment,
                        plan.empty() ? std::string("-") : fmt::format("{:.0f}%", median(plan) * 100),
                        median(player) * 100, median(strong) * 100);
  }
  return text;
}

}  // namespace pelloria::leveltool
