// Reading the experiment plans.
#include "LevelPlan.h"

#include <stdexcept>

#include <fmt/format.h>

namespace pelloria::leveltool {
namespace {

// Turns the JSON of one experiment into an ExperimentPlan and throws std::runtime_error with the
// place of the fault when a value is not accepted. parsePlan reads the values of the whole
// experiment, lays each level over the shared defaults and hands the merged object to readLevel,
// which uses small readers for the task, the limit and the first balls. Names of kinds and items
// go through the two tables here, which kindByName and itemByName also serve to other code.
// readLevel does not know the experiment, so parsePlan fills in the index and the palette of a
// level afterwards.
const std::map<std::string, int> kKinds = {
    {"stone", K_STONE},     {"metal", K_METAL},   {"desaturator", K_DESATURATOR},
    {"snow", K_SNOW},       {"fixed", K_FIXED},   {"spike", K_SPIKE},
    {"hard", K_HARD},       {"shield", K_SHIELD}, {"rainbow", K_RAINBOW},
    {"caltrap", K_CALTRAP}, {"ball8", K_BALL8},   {"ice", K_ICE},
    {"poison", K_POISON},
};
const std::map<std::string, int> kItems = {
    {"speedup", I_SPEED_UP}, {"clock", I_CLOCK},        {"key", I_KEY},
    {"fly", I_FLY},          {"addballs", I_ADD_BALLS}, {"slowdown", I_SLOWDOWN},
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw std::runtime_error(fmt::format("{}: {}", where, what));
}

TaskPlan readTask(const nlohmann::json& j, const std::string& where) {
  TaskPlan t;
  // A plan may write a bare string or an object: "score" and {"type": "score"} give the same task.
  // An object without a type means clear. The amount can come from an object alone, so the string
  // form leaves it at 0, to be worked out later.
  const std::string name = j.is_string() ? j.get<std::string>() : j.value("type", std::string("clear"));
  if (name == "flies") {
    t.type = 1;
  } else if (name == "score") {
    t.type = 2;
  } else if (name == "clear") {
    t.type = 3;
  } else {
    fail(where, "unknown task " + name);
  }
  if (j.is_object()) t.amount = j.value("amount", 0);
  return t;
}

LimitPlan readLimit(const nlohmann::json& j, const std::string& where) {
  LimitPlan l;
  // Takes the same two forms as readTask; an object without a type means the laser limit.
  const std::string name = j.is_string() ? j.get<std::string>() : j.value("type", std::string("laser"));
  if (name == "laser") {
    l.type = 0;
  } else if (name == "balls") {
    l.type = 1;
  } else if (name == "time") {
    l.type = 2;
  } else {
    fail(where, "unknown limit " + name);
  }
  if (j.is_object()) l.amount = j.value("amount", 0);
  return l;
}

Cell readBall(const nlohmann::json& j, const std::string& where) {
  const int type = j.value("type", 0);
  if (type == K_COLOR) return Cell::colored(j.value("color", 0));
  if (type == K_RAINBOW) return Cell::special(K_RAINBOW);
  fail(where, fmt::format("a first ball must be a colour or rainbow ball, not kind {}", type));
}

LevelPlan readLevel(const nlohmann::json& j, const std::string& where) {
  LevelPlan p;
  p.descr = j.value("descr", std::string());
  // From here on the fallback is mostly the member's own initial value, so the defaults live in
  // the LevelPlan struct: a level that names no rows gets 6. Changing an initialiser there changes
  // the plans that leave the field out.
  p.shape = j.value("shape", p.shape);
  p.rows = j.value("rows", p.rows);
  p.colors = j.value("colors", p.colors);
  p.coloring = j.value("coloring", p.coloring);
  p.difficulty = j.value("difficulty", p.difficulty);
  p.mirror = j.value("mirror", false);
  if (j.contains("map")) p.map = j.at("map").get<std::vector<std::string>>();
  if (j.contains("kinds")) {
    for (const auto& [name, count] : j.at("kinds").items()) {
      const int kind = kindByName(name);
      if (kind < 0) fail(where, "unknown kind " + name);
      p.kinds[kind] = count.get<int>();
    }
  }
  if (j.contains("items")) {
    for (const auto& [name, count] : j.at("items").items()) {
      const int item = itemByName(name);
      if (item < 0) fail(where, "unknown item " + name);
      p.items[item] = count.get<int>();
    }
  }
  // These two shorthands come after the items table, so a positive one replaces the count given
  // there: items with "key": 2 and keys 3 give 3 keys. Zero or a missing field leaves the table's
  // count as it is.
  if (j.value("keys", 0) > 0) p.items[I_KEY] = j.at("keys").get<int>();
  if (j.value("flyItems", 0) > 0) p.items[I_FLY] = j.at("flyItems").get<int>();
  p.poisonCounter = j.value("poisonCounter", 0);
  p.scrollSpeed = j.value("scrollSpeed", 0.0);
  p.lightOut = j.value("lightOut", false);
  p.rainbowChance = j.value("rainbowChance", 0);
  if (j.contains("firstBalls")) {
    for (const auto& b : j.at("firstBalls")) p.firstBalls.push_back(readBall(b, where));
  }
  p.firstColors = j.value("firstColors", 0);
  p.firstRainbows = j.value("firstRainbows", 0);
  if (j.contains("task")) p.task = readTask(j.at("task"), where);
  if (j.contains("limit")) p.limit = readLimit(j.at("limit"), where);
  if (j.contains("scoresNeeded")) p.scoresNeeded = j.at("scoresNeeded").get<std::vector<int>>();
  // The two booster lists are optional so that an empty list in the plan stays different from
  // none: campaignEntry writes the field whenever the plan has it.
  if (j.contains("boosters")) p.boosters = j.at("boosters").get<std::vector<int>>();
  if (j.contains("freeBoosters")) p.freeBoosters = j.at("freeBoosters").get<std::vector<int>>();
  p.bonusHamster = j.value("bonusHamster", -1);
  p.margin = j.value("margin", p.margin);
  p.tuneField = j.value("tuneField", false);
  if (j.contains("introduce")) p.introduce = j.at("introduce").get<std::vector<std::string>>();
  // A drawn map brings its own rows, so a row count below 1 is accepted with a map and refused
  // without one.
  if (p.rows < 1 && p.map.empty()) fail(where, "a field needs rows");
  if (p.scrollSpeed < 0 || p.scrollSpeed > 0.005) fail(where, "scrollSpeed must lie within 0..0.005");
  return p;
}

}  // namespace

int kindByName(const std::string& name) {
  auto it = kKinds.find(name);
  return it == kKinds.end() ? -1 : it->second;
}

int itemByName(const std::string& name) {
  auto it = kItems.find(name);
  return it == kItems.end() ? -1 : it->second;
}

ExperimentPlan parsePlan(const nlohmann::json& json) {
  ExperimentPlan e;
  e.number = json.value("experiment", 1);
  const std::string where = fmt::format("experiment {}", e.number);
  e.title = json.value("title", std::to_string(e.number));
  e.descr = json.value("descr", std::string());
  e.flyId = json.value("flyId", 0);
  e.comicsStartClip = json.value("comicsStartClip", std::string());
  e.comicsEndClip = json.value("comicsEndClip", std::string());
  // Without a seed the experiment number serves, so a plan draws the same fields on each run and
  // differs from its neighbours.
  e.seed = json.value("seed", static_cast<uint64_t>(e.number));
  if (!json.contains("palette")) fail(where, "no palette");
  e.palette = json.at("palette").get<std::vector<int>>();
  for (int c : e.palette)
    if (c < 2 || c > 10) fail(where, fmt::format("palette colour {} is not a ball colour", c));
  const nlohmann::json defaults = json.value("defaults", nlohmann::json::object());
  if (!json.contains("levels") || !json.at("levels").is_array()) fail(where, "no levels");
  int index = 0;
  for (const auto& level : json.at("levels")) {
    nlohmann::json merged = defaults;
    // The merge is shallow: a key of the level replaces the whole default under that key. Defaults
    // with kinds {"stone": 2} and a level with kinds {"ice": 1} give one ice ball and no stone.
    // The defaults are copied afresh for each level, so nothing carries over to the next one.
    merged.update(level);
    LevelPlan p = readLevel(merged, fmt::format("{} level {}", where, index + 1));
    p.index = index++;
    // Keeps the assign below within the experiment's palette: with a palette of 5 colours, a level
    // asking for 3 gets the first three and one asking for 6 is refused.
    if (p.colors < 1 || p.colors > static_cast<int>(e.palette.size())) {
      fail(where,
           fmt::format("level {} asks for {} colours of a palette of {}", p.index + 1, p.colors, e.palette.size()));
    }
    p.palette.assign(e.palette.begin(), e.palette.begin() + p.colors);
    e.levels.push_back(std::move(p));
  }
  return e;
}

}  // namespace pelloria::leveltool
