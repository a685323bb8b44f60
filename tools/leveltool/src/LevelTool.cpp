// The level tool: design, measure and write the campaign.
#include "LevelTool.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

namespace pelloria::leveltool {
namespace {

constexpr int W = SimField::W;

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const double pos = q * static_cast<double>(v.size() - 1);
  const size_t i = static_cast<size_t>(std::floor(pos));
  const size_t j = std::min(v.size() - 1, i + 1);
  return v[i] + (v[j] - v[i]) * (pos - static_cast<double>(i));
}

int round50(double v) { return std::max(50, static_cast<int>(std::lround(v / 50.0)) * 50); }
int floor50(double v) { return std::max(50, static_cast<int>(std::floor(v / 50.0)) * 50); }

std::string kindName(int kind) {
  switch (kind) {
    case K_STONE: return "stone";
    case K_METAL: return "metal";
    case K_DESATURATOR: return "desaturator";
    case K_SNOW: return "snow";
    case K_FIXED: return "fixed";
    case K_SPIKE: return "spike";
    case K_HARD: return "hard";
    case K_SHIELD: return "shield";
    case K_RAINBOW: return "rainbow";
    case K_CALTRAP: return "caltrap";
    case K_BALL8: return "ball8";
    case K_ICE: return "ice";
    case K_POISON: return "poison";
    default: return "";
  }
}

std::string itemName(int item) {
  switch (item) {
    case I_SPEED_UP: return "speedup";
    case I_CLOCK: return "clock";
    case I_KEY: return "key";
    case I_FLY: return "fly";
    case I_ADD_BALLS: return "addballs";
    case I_SLOWDOWN: return "slowdown";
    default: return "";
  }
}

// What a level shows of the elements that are introduced once.
std::set<std::string> elementsOf(const DesignedField& d, const LevelPlan& plan) {
  std::set<std::string> used;
  for (const auto& row : d.field.rows)
    for (const Cell& c : row) {
      if (c.empty()) continue;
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
  if (plan.scrollSpeed > 0) used.insert("lowering");
  return used;
}

// Elements that need no introduction of their own.
bool needsNoIntroduction(const std::string& e) { return e == "clock" || e == "addballs" || e == "slowdown"; }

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

SimRules rulesFor(const LevelPlan& plan, const DesignedField& d, const ToolOptions& options, int taskAmount,
                  int limitAmount, bool stopAtTask) {
  SimRules r;
  r.taskType = plan.task.type;
  r.taskAmount = taskAmount;
  r.limitType = plan.limit.type;
  r.limitAmount = limitAmount;
  r.scrollSpeed = plan.scrollSpeed;
  r.rainbowChance = plan.rainbowChance;
  r.firstBalls = d.firstBalls;
  r.stopAtTask = stopAtTask;
  r.secondsPerShot = options.secondsPerShot;
  r.laserRows = options.laserRows;
  return r;
}

std::vector<SimOutcome> runMany(const SimField& field, const SimRules& rules, int runs, uint64_t seed) {
  std::vector<SimOutcome> out;
  out.reserve(static_cast<size_t>(runs));
  for (int i = 0; i < runs; ++i) out.push_back(simulate(field, rules, seed * 1000003ULL + static_cast<uint64_t>(i)));
  return out;
}

double winRate(const std::vector<SimOutcome>& runs) {
  if (runs.empty()) return 0;
  const auto won = std::count_if(runs.begin(), runs.end(), [](const SimOutcome& o) { return o.won(); });
  return static_cast<double>(won) / static_cast<double>(runs.size());
}

const char* endName(SimEnd e) {
  switch (e) {
    case SimEnd::Won: return "won";
    case SimEnd::Laser: return "laser";
    case SimEnd::Balls: return "balls";
    case SimEnd::Time: return "time";
    case SimEnd::Poison: return "poison";
    case SimEnd::Goal: return "goal";
    case SimEnd::FlyFrozen: return "fly frozen";
    case SimEnd::Stuck: return "stuck";
  }
  return "?";
}

std::string lossSummary(const std::vector<SimOutcome>& runs) {
  std::map<std::string, int> losses;
  for (const auto& o : runs)
    if (!o.won()) ++losses[endName(o.end)];
  std::string text;
  for (const auto& [name, n] : losses) text += fmt::format(" {}:{}", name, n);
  return text;
}

void setPoisonCounters(SimField& f, int counter) {
  for (auto& row : f.rows)
    for (Cell& c : row)
      if (c.kind == K_POISON) c.counter = static_cast<int16_t>(counter);
}

}  // namespace

std::string levelFileText(const DesignedField& designed, const LevelPlan& plan) {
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
    j["color"] = c.isColor() ? c.color : 0;
    text += (i ? ", " : "") + j.dump();
  }
  text += "],\n";
  text += fmt::format("  \"scrollSpeed\": {},\n", nlohmann::json(plan.scrollSpeed).dump());
  if (plan.lightOut) text += "  \"lightOut\": true,\n";
  if (plan.rainbowChance > 0) text += fmt::format("  \"rainbowChance\": {},\n", plan.rainbowChance);
  text += "  \"ballsLimit\": -1\n}\n";
  return text;
}

namespace {

LevelResult buildAttempt(const ExperimentPlan& experiment, const LevelPlan& plan, const ToolOptions& options,
                         Introduced& introduced, int attempt) {
  LevelResult result;
  result.attempt = attempt;
  result.name = fmt::format("level{}-{}_config", experiment.number, plan.index + 1);
  const std::string where = fmt::format("level {}-{}", experiment.number, plan.index + 1);
  ToolRandom rng(experiment.seed + options.seedOffset);
  for (int i = 0; i <= plan.index; ++i) rng.nextBits();
  ToolRandom designRng = rng.fork(static_cast<uint64_t>(plan.index + 1 + 1000 * attempt));
  DesignedField designed;
  try {
    designed = designField(plan, designRng);
  } catch (const std::exception& e) {
    throw std::runtime_error(where + ": " + e.what());
  }

  // Elements: introduced here or before, and each introduction really shown here.
  const auto used = elementsOf(designed, plan);
  for (const std::string& name : plan.introduce) {
    if (!used.count(name)) throw std::runtime_error(fmt::format("{}: introduces {} but does not show it", where, name));
    introduced.insert(name);
  }
  for (const std::string& name : used) {
    if (!needsNoIntroduction(name) && !introduced.count(name)) {
      throw std::runtime_error(fmt::format("{}: uses {} before it is introduced", where, name));
    }
  }
  const bool hasClock = used.count("clock") > 0, hasAddBalls = used.count("addballs") > 0;
  if (hasClock && plan.limit.type != LIMIT_TIME) throw std::runtime_error(where + ": clock items need a time limit");
  if (hasAddBalls && plan.limit.type != LIMIT_BALLS) throw std::runtime_error(where + ": extra-shot items need a shots limit");
  if (used.count("slowdown") && plan.scrollSpeed <= 0) throw std::runtime_error(where + ": slow-down items on a still field");

  const uint64_t simSeed = rng.nextBits();
  SimField& field = designed.field;
  const int flyItems = field.count([](const Cell& c) { return c.item == I_FLY; });
  result.keys = field.count([](const Cell& c) { return c.item == I_KEY; });
  if (plan.task.type == TASK_FLIES && flyItems == 0) throw std::runtime_error(where + ": a fly task without fly items");

  // Poison: counters long enough for the player to bring every poison ball down.
  const bool hasPoison = field.count([](const Cell& c) { return c.kind == K_POISON; }) > 0;
  int poisonCounter = plan.poisonCounter;
  if (hasPoison && poisonCounter <= 0) {
    setPoisonCounters(field, 999);
    const auto runs = runMany(field, rulesFor(plan, designed, options, plan.task.type == TASK_FLIES ? flyItems : 0, 0, false),
                              options.runs, simSeed + 1);
    std::vector<double> needed;
    for (const auto& o : runs) needed.push_back(o.poisonClearedShot >= 0 ? o.poisonClearedShot : o.shots);
    poisonCounter = std::max(8, static_cast<int>(std::ceil(quantile(needed, 0.95) * plan.margin)) + 4);
  }
  if (hasPoison) setPoisonCounters(field, poisonCounter);

  // Task amount.
  int taskAmount = plan.task.amount;
  if (plan.task.type == TASK_FLIES && taskAmount <= 0) taskAmount = flyItems;
  if (plan.task.type == TASK_SCORES && taskAmount <= 0) {
    const auto runs = runMany(field, rulesFor(plan, designed, options, 0, 0, false), options.runs, simSeed + 2);
    // Only plays that got through the whole field tell what the field holds.
    std::vector<double> finals;
    for (const auto& o : runs)
      if (o.won()) finals.push_back(o.score);
    if (finals.size() * 2 < runs.size()) {
      result.warnings.push_back(fmt::format("{}: only {} of {} plays got through the field{}", where, finals.size(), runs.size(),
                                            lossSummary(runs)));
      for (const auto& o : runs)
        if (!o.won()) finals.push_back(o.score);
    }
    taskAmount = floor50(quantile(finals, 0.3) * 0.7);
  }

  // Limit amount.
  int limitAmount = plan.limit.amount;
  if (plan.limit.type != LIMIT_LASER && limitAmount <= 0) {
    const auto runs = runMany(field, rulesFor(plan, designed, options, taskAmount, 0, true), options.runs, simSeed + 3);
    std::vector<double> shots, seconds;
    for (const auto& o : runs)
      if (o.won()) {
        shots.push_back(o.taskShot);
        seconds.push_back(o.seconds);
      }
    if (winRate(runs) < options.winRateWanted) {
      result.warnings.push_back(fmt::format("{}: won {:.0f}% of plays even without a limit{}", where, winRate(runs) * 100,
                                            lossSummary(runs)));
    }
    if (shots.empty()) {
      for (const auto& o : runs) {
        shots.push_back(o.shots);
        seconds.push_back(o.seconds);
      }
    }
    if (plan.limit.type == LIMIT_BALLS) {
      limitAmount = static_cast<int>(std::ceil(quantile(shots, 0.9) * plan.margin)) + 1;
    } else {
      limitAmount = static_cast<int>(std::ceil(quantile(seconds, 0.9) * plan.margin / 5.0)) * 5;
    }
  }

  // The level as shipped, played again.
  result.rules = rulesFor(plan, designed, options, taskAmount, limitAmount, true);
  const auto runs = runMany(field, result.rules, options.runs, simSeed + 4);
  result.winRate = winRate(runs);
  std::vector<double> finals, shots;
  double keysGot = 0;
  for (const auto& o : runs)
    if (o.won()) {
      finals.push_back(o.score);
      shots.push_back(o.shots);
      keysGot += o.keys;
    }
  std::vector<int> scores = plan.scoresNeeded;
  if (scores.empty()) {
    if (finals.empty()) {
      for (const auto& o : runs) finals.push_back(o.score);
    }
    const int s1 = plan.task.type == TASK_SCORES ? taskAmount : floor50(quantile(finals, 0.2) * 0.85);
    const int s2 = std::max(s1 + 50, round50(quantile(finals, 0.5)));
    const int s3 = std::max(s2 + 50, round50(quantile(finals, 0.85)));
    scores = {s1, s2, s3};
  }
  if (result.winRate < options.winRateWanted) {
    result.warnings.push_back(fmt::format("{}: won {:.0f}% of plays{}", where, result.winRate * 100, lossSummary(runs)));
  }
  if (plan.task.type == TASK_SCORES && !scores.empty() && scores.front() != taskAmount) {
    result.warnings.push_back(fmt::format("{}: the score task {} is not the first star {}", where, taskAmount, scores.front()));
  }
  const double keysAverage = finals.empty() ? 0 : keysGot / static_cast<double>(finals.size());
  auto starShare = [&](size_t i) {
    if (i >= scores.size() || finals.empty()) return 0.0;
    const auto n = std::count_if(finals.begin(), finals.end(), [&](double f) { return f >= scores[i]; });
    return 100.0 * static_cast<double>(n) / static_cast<double>(runs.size());
  };

  // The campaign entry.
  nlohmann::ordered_json entry;
  entry["title"] = std::to_string(plan.index + 1);
  nlohmann::ordered_json task{{"type", plan.task.type}};
  if (plan.task.type != TASK_CLEAR) task["amount"] = taskAmount;
  entry["task"] = task;
  nlohmann::ordered_json limit{{"type", plan.limit.type}};
  if (plan.limit.type != LIMIT_LASER) limit["amount"] = limitAmount;
  entry["restriction"] = limit;
  entry["scoresNeeded"] = scores;
  entry["keys"] = result.keys;
  if (plan.boosters) entry["boosters"] = *plan.boosters;
  if (plan.freeBoosters) entry["freeBoosters"] = *plan.freeBoosters;
  if (plan.bonusHamster >= 0) entry["bonusHamster"] = plan.bonusHamster;
  result.campaignEntry = entry;

  result.fileText = levelFileText(designed, plan);
  result.designed = designed;
  static const char* taskNames[] = {"", "flies", "score", "clear"};
  static const char* limitNames[] = {"laser", "shots", "time"};
  result.report = fmt::format(
      "{:<6} rows {:>2} balls {:>3} col {} {:<5} {:>4} {:<5} {:>3} speed {:.4f} win {:>3.0f}% shots {:>3.0f}/{:>3.0f} "
      "stars {}/{}/{} score {:>5.0f} got {:>3.0f}/{:>3.0f}/{:>3.0f}% keys {:.1f}/{}{}",
      fmt::format("{}-{}", experiment.number, plan.index + 1), field.height(), field.ballCount(), plan.palette.size(),
      taskNames[plan.task.type], plan.task.type == TASK_CLEAR ? std::string() : std::to_string(taskAmount),
      limitNames[plan.limit.type], plan.limit.type == LIMIT_LASER ? std::string() : std::to_string(limitAmount),
      plan.scrollSpeed, result.winRate * 100, quantile(shots, 0.5), quantile(shots, 0.9), scores.front(),
      scores.size() > 1 ? scores[1] : 0, scores.size() > 2 ? scores[2] : 0, quantile(finals, 0.5), starShare(0),
      starShare(1), starShare(2), keysAverage, result.keys,
      hasPoison ? fmt::format(" poison {}", poisonCounter) : std::string());
  if (attempt > 0) result.report += fmt::format(" (design {})", attempt + 1);
  return result;
}

}  // namespace

LevelResult buildLevel(const ExperimentPlan& experiment, const LevelPlan& plan, const ToolOptions& options,
                       Introduced& introduced) {
  // A design that the player does not win often enough is drawn again, a few times at most;
  // the best one is kept and reported.
  std::optional<LevelResult> best;
  Introduced bestIntroduced;
  for (int attempt = 0; attempt < options.designAttempts; ++attempt) {
    Introduced mine = introduced;
    LevelResult r = buildAttempt(experiment, plan, options, mine, attempt);
    const bool better = !best || r.warnings.size() < best->warnings.size() ||
                        (r.warnings.size() == best->warnings.size() && r.winRate > best->winRate);
    if (better) {
      best = std::move(r);
      bestIntroduced = std::move(mine);
    }
    if (best->warnings.empty()) break;
  }
  introduced = std::move(bestIntroduced);
  return std::move(*best);
}

std::string showLevel(const Campaign& campaign, const ToolOptions& options, const std::string& levelName) {
  Introduced introduced;
  for (const ExperimentPlan& exp : campaign.experiments)
    for (const LevelPlan& plan : exp.levels) {
      const LevelResult r = buildLevel(exp, plan, options, introduced);
      if (levelName != fmt::format("{}-{}", exp.number, plan.index + 1)) continue;
      std::string log = r.report + "\n" + fieldText(r.designed.field) + "\n";
      const auto o = simulate(r.designed.field, r.rules, 99, &log);
      return log + fmt::format("end: {} after {} shots, score {}\n", endName(o.end), o.shots, o.score);
    }
  throw std::runtime_error("no level " + levelName);
}

CampaignResult buildCampaign(const Campaign& campaign, const ToolOptions& options) {
  CampaignResult result;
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
    }
    nlohmann::ordered_json head;
    head["title"] = exp.title;
    head["descr"] = exp.descr;
    head["starsNeeded"] = e == 0 ? 0 : previousKeys;
    head["flyId"] = exp.flyId;
    head["comicsStartClip"] = exp.comicsStartClip;
    head["comicsEndClip"] = exp.comicsEndClip;
    text += "    {\n";
    for (const auto& [key, value] : head.items()) text += fmt::format("      \"{}\": {},\n", key, value.dump());
    text += "      \"levels\": [\n";
    for (size_t i = 0; i < levels.size(); ++i) {
      text += "        " + levels[i].campaignEntry.dump() + (i + 1 < levels.size() ? ",\n" : "\n");
    }
    text += "      ]\n    }";
    text += (e + 1 < campaign.experiments.size() || !campaign.fake.is_null()) ? ",\n" : "\n";
    previousKeys = keys;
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
    nlohmann::json j = nlohmann::json::parse(buffer.str(), nullptr, false, true);
    if (j.is_discarded()) throw std::runtime_error(path.string() + ": not JSON");
    return j;
  };
  const nlohmann::json index = readJson(planDir / "campaign.json");
  Campaign campaign;
  options.laserRows = index.value("laserRows", options.laserRows);
  options.secondsPerShot = index.value("secondsPerShot", options.secondsPerShot);
  options.runs = index.value("runs", options.runs);
  for (const auto& name : index.at("experiments")) {
    const auto path = planDir / name.get<std::string>();
    try {
      campaign.experiments.push_back(parsePlan(readJson(path)));
    } catch (const std::exception& e) {
      throw std::runtime_error(path.string() + ": " + e.what());
    }
  }
  if (index.contains("fake")) campaign.fake = index.at("fake");
  return campaign;
}

void writeCampaign(const CampaignResult& result, const std::filesystem::path& dataDir) {
  std::filesystem::create_directories(dataDir / "levels");
  auto write = [](const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
  };
  write(dataDir / "experiments_config.json", result.campaignText);
  for (const auto& level : result.levels) write(dataDir / "levels" / (level.name + ".json"), level.fileText);
}

}  // namespace pelloria::leveltool
