// The frame, step, search and memory goals in one run, printed as one table with each figure
// beside its goal:
//   - the real play screen of a busy level over a scripted sequence of shots: each frame drawn
//     whole and drawn by what changed, and a hand-written cairo frame of the same scene, in
//     the same run;
//   - the game step of each of those frames, and the level step where a shot lands, the level
//     bot playing busy levels;
//   - the group search and the hanging test of every colour landing the level bot judges over
//     the 125 levels of the campaign;
//   - a shot on a field of 2000 rows beside one on a field of 30;
//   - the start-up, its compute beside the game time its animations take;
//   - resident memory over an hour of game time, in a child process of its own.
// Options: --quick (fewer repeats, ten minutes of memory), --minutes N (memory run length),
// --no-memory, --no-campaign.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <cairo.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "data/EmbeddedFiles.h"

#include "data/level/LevelProgress.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/LevelManager.h"
#include "game/balls/color/ColorBall.h"
#include "game/gamefield/GameField.h"
#include "game/gamefield/GameFieldView.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/display/Graphic.h"
#include "platform/display/Stage.h"
#include "platform/display/SvgSource.h"
#include "platform/core/Trace.h"
#include "platform/display/Ticker.h"
#include "platform/render/Renderer.h"
#include "platform/render/SvgArt.h"
#include "platform/time/Random.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "screens/level/LevelTaskScreen.h"
#include "screens/profiles/ProfileScreen.h"
#include "support/GameFixture.h"
#include "support/LevelBot.h"
#include "support/LevelDriver.h"
#include "support/ShotPlayer.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace {

using Clock = std::chrono::steady_clock;
using pelloria::test::GameFixture;

double microsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  const double rank = p * static_cast<double>(values.size() - 1);
  const auto low = static_cast<size_t>(std::floor(rank));
  const size_t high = std::min(values.size() - 1, low + 1);
  return values[low] + (values[high] - values[low]) * (rank - static_cast<double>(low));
}

double median(const std::vector<double>& values) { return percentile(values, 0.5); }

struct Options {
  bool quick = false;
  bool memory = true;
  bool campaign = true;
  int minutes = 60;
};

// ---- One row of the table ----

struct Row {
  std::string name;
  double value = NAN;
  std::string unit;
  double goal = NAN;  // at most; none for figures without a goal
  std::string note;
};

std::string number(double v) {
  if (std::isnan(v)) return "-";
  if (std::abs(v) >= 100) return fmt::format("{:.0f}", v);
  if (std::abs(v) >= 10) return fmt::format("{:.1f}", v);
  return fmt::format("{:.2f}", v);
}

void printTable(const std::vector<Row>& rows) {
  std::printf("\n%-52s %10s %10s  %-6s %s\n", "goal", "figure", "goal", "", "note");
  std::printf("%s\n", std::string(110, '-').c_str());
  for (const Row& r : rows) {
    std::string verdict;
    if (!std::isnan(r.goal) && !std::isnan(r.value)) {
      verdict = r.value <= r.goal ? "met" : fmt::format("+{:.0f}%", (r.value / r.goal - 1) * 100);
    }
    const std::string figure = number(r.value) + " " + r.unit;
    const std::string goal = std::isnan(r.goal) ? "" : "<= " + number(r.goal);
    std::printf("%-52s %10s %10s  %-6s %s\n", r.name.c_str(), figure.c_str(), goal.c_str(), verdict.c_str(),
                r.note.c_str());
  }
  std::fflush(stdout);
}

using pelloria::test::ShotPlayer;
bool enterLevel(GameFixture& game, int experiment, int level) {
  return ShotPlayer::enterLevel(game, experiment, level);
}

// ---- A hand-written cairo frame of the same scene ----

// What the tree shows, flattened: each piece of art or bitmap at its place, the masked field
// clipped by its mask's box. Texts and shapes are left out (they are few).
struct FlatScene {
  struct Piece {
    cairo_surface_t* surface;
    double x, y, sx, sy;  // device placement of the raster's (0, 0) and its scale
    bool turned;
    cairo_matrix_t matrix;
    double alpha;
    int clip;  // index into clips, or -1
  };
  std::vector<Piece> pieces;
  std::vector<platform::Rect> clips;
  std::vector<std::shared_ptr<platform::BitmapData>> keep;

  void collect(const platform::DisplayObject& o, const platform::Matrix& m, double alpha, int clip, double scale) {
    if (!o.visible() || o.maskedObject()) return;
    alpha *= o.alpha();
    if (alpha <= 0) return;
    if (o.mask()) {
      clips.push_back(o.mask()->getBounds(nullptr));
      clip = static_cast<int>(clips.size()) - 1;
    }
    if (auto* g = dynamic_cast<const platform::Graphic*>(&o)) {
      if (g->source()) {
        if (platform::SvgArt* art = platform::Renderer::artFor(*g->source())) {
          const auto& r = art->rasterAt(scale);
          add(r.bitmap, platform::Matrix::concat({1 / r.scale, 0, 0, 1 / r.scale, r.originX, r.originY}, m), alpha,
              clip);
        }
      }
    } else if (auto* b = dynamic_cast<const platform::Bitmap*>(&o)) {
      if (b->bitmapData() && b->bitmapData()->valid()) add(b->bitmapData(), m, alpha, clip);
    }
    if (auto* c = dynamic_cast<const platform::Container*>(&o)) {
      for (const auto& child : c->children())
        if (child) collect(*child, platform::Matrix::concat(child->matrix(), m), alpha, clip, scale);
    }
  }
  void add(const std::shared_ptr<platform::BitmapData>& bitmap, const platform::Matrix& pm, double alpha, int clip) {
    keep.push_back(bitmap);
    Piece p{bitmap->surface(), pm.tx, pm.ty, pm.a, pm.d, pm.b != 0 || pm.c != 0, {}, alpha, clip};
    cairo_matrix_init(&p.matrix, pm.a, pm.b, pm.c, pm.d, pm.tx, pm.ty);
    pieces.push_back(p);
  }
  void draw(cairo_t* cr) const {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    for (const Piece& p : pieces) {
      cairo_save(cr);
      if (p.clip >= 0) {
        const auto& r = clips[static_cast<size_t>(p.clip)];
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_clip(cr);
      }
      const bool unit = !p.turned && std::abs(p.sx - 1) < 1e-9 && std::abs(p.sy - 1) < 1e-9;
      if (unit) {
        cairo_set_source_surface(cr, p.surface, std::round(p.x), std::round(p.y));
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      } else {
        cairo_set_matrix(cr, &p.matrix);
        cairo_set_source_surface(cr, p.surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
      }
      if (p.alpha >= 1) {
        cairo_paint(cr);
      } else {
        cairo_paint_with_alpha(cr, p.alpha);
      }
      cairo_restore(cr);
    }
  }
};

// ---- The play frame and the game step ----

struct PlayFigures {
  std::vector<double> full, changed, reference, blit;  // per frame, us
  std::vector<double> steps;                           // per frame, us: min over the repeats
  int frames = 0;
  int shots = 0;
  bool ok = false;
};

void setChangedRedraw(platform::Renderer& renderer, bool on) { renderer.setRedrawChanged(on); }

PlayFigures playLevel(int experiment, int level, int shots, int repeats) {
  PlayFigures out;
  std::vector<std::vector<double>> stepRuns;
  for (int run = 0; run < repeats; ++run) {
    GameFixture game;
    if (!enterLevel(game, experiment, level)) {
      std::fprintf(stderr, "level %d-%d did not reach play\n", experiment + 1, level + 1);
      return out;
    }
    platform::Renderer full(800, 1280), changed(800, 1280);
    setChangedRedraw(full, false);
    setChangedRedraw(changed, true);
    full.render(game.stage());
    changed.render(game.stage());
    cairo_surface_t* refSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280);
    cairo_t* ref = cairo_create(refSurface);
    cairo_surface_t* blitSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280);
    ShotPlayer script(static_cast<uint64_t>(experiment * 100 + level));
    std::vector<double> steps;
    for (int frame = 0; frame < 20000; ++frame) {
      if (!script.input(game, shots)) break;
      auto t = Clock::now();
      game.step();
      steps.push_back(microsSince(t));
      // Both ways of drawing, first one then the other, and the reference.
      platform::Renderer* order[2] = {&full, &changed};
      if (frame % 2) std::swap(order[0], order[1]);
      double took[2];
      for (int i = 0; i < 2; ++i) {
        t = Clock::now();
        order[i]->render(game.stage());
        took[i] = microsSince(t);
      }
      out.full.push_back(order[0] == &full ? took[0] : took[1]);
      out.changed.push_back(order[0] == &changed ? took[0] : took[1]);
      if (frame % 4 == 0) {
        FlatScene scene;
        scene.collect(game.stage(), {}, 1, -1, 1);
        t = Clock::now();
        scene.draw(ref);
        cairo_surface_flush(refSurface);
        out.reference.push_back(microsSince(t));
        t = Clock::now();
        std::memcpy(cairo_image_surface_get_data(blitSurface), cairo_image_surface_get_data(refSurface),
                    static_cast<size_t>(cairo_image_surface_get_stride(refSurface)) * 1280);
        cairo_surface_mark_dirty(blitSurface);
        out.blit.push_back(microsSince(t));
      }
    }
    cairo_destroy(ref);
    cairo_surface_destroy(refSurface);
    cairo_surface_destroy(blitSurface);
    if (run == 0) out.shots = script.fired();
    stepRuns.push_back(std::move(steps));
    game.stop();
  }
  // The same frames in every run (one seed, one script): the least of each frame's steps.
  size_t frames = stepRuns.front().size();
  for (const auto& r : stepRuns) frames = std::min(frames, r.size());
  for (size_t f = 0; f < frames; ++f) {
    double least = stepRuns.front()[f];
    for (const auto& r : stepRuns) least = std::min(least, r[f]);
    out.steps.push_back(least);
  }
  out.frames = static_cast<int>(frames);
  out.ok = true;
  return out;
}

// ---- The level step where a shot lands ----

// The level bot plays busy levels through the headless level driver, each three times on one
// seed (the same frames each time); a frame's step is the least of its three times. A shot
// lands in the frame where the flying ball comes to rest; its pops, drops and bursts start
// there and in the frame after.
struct LandingFigures {
  std::vector<double> landings;  // us per landing: the dearer of its two frames
  std::vector<double> steps;     // us per frame
};

LandingFigures landingSteps(int repeats) {
  using namespace pelloria;
  using namespace pelloria::test;
  LandingFigures out;
  for (auto [e, l] : {std::pair{6, 12}, std::pair{8, 14}, std::pair{4, 9}, std::pair{2, 7}, std::pair{7, 3}}) {
    std::vector<std::vector<double>> runs;
    std::vector<int> landed;
    for (int run = 0; run < repeats; ++run) {
      auto driver = LevelDriver::realCampaign(static_cast<uint64_t>(e * 1000 + l * 10 + 1));
      if (!driver->startCampaignLevel(e, l)) break;
      LevelManager& level = driver->controller();
      std::vector<double> times;
      driver->runFrame = [&](void (*tick)()) {
        const bool flying = level.shotBall() != nullptr && level.checkState() == LevelManager::CHECKSTATE_NONE;
        const auto t = Clock::now();
        tick();
        times.push_back(microsSince(t));
        if (run == 0 && flying && level.checkState() != LevelManager::CHECKSTATE_NONE)
          landed.push_back(static_cast<int>(times.size()) - 1);
      };
      LevelBot bot(*driver);
      bot.addOwnedGadgets();
      bot.play(60);
      driver->runFrame = nullptr;
      runs.push_back(std::move(times));
    }
    if (runs.empty()) continue;
    size_t frames = runs.front().size();
    for (const auto& r : runs) frames = std::min(frames, r.size());
    std::vector<double> least(frames);
    for (size_t f = 0; f < frames; ++f) {
      least[f] = runs.front()[f];
      for (const auto& r : runs) least[f] = std::min(least[f], r[f]);
    }
    out.steps.insert(out.steps.end(), least.begin(), least.end());
    for (int f : landed) {
      if (static_cast<size_t>(f) + 1 < frames) out.landings.push_back(std::max(least[f], least[f + 1]));
    }
  }
  return out;
}

// ---- Group search and hanging test over the campaign ----

struct SearchFigures {
  std::vector<double> perLanding;  // group + hanging, us, least of five
  int levels = 0;
};

SearchFigures campaignSearches(int levelsPerExperiment) {
  using namespace pelloria;
  using namespace pelloria::test;
  constexpr int kLevels[] = {10, 10, 15, 15, 15, 15, 15, 15, 15};
  SearchFigures out;
  for (int e = 0; e < 9; ++e) {
    for (int l = 0; l < std::min(kLevels[e], levelsPerExperiment); ++l) {
      auto driver = LevelDriver::realCampaign(static_cast<uint64_t>(e * 1000 + l * 10 + 1));
      if (!driver->startCampaignLevel(e, l)) continue;
      ++out.levels;
      LevelBot bot(*driver);
      bot.addOwnedGadgets();
      double group = 0;
      bool haveGroup = false;
      bot.onLanded = [&](GameField& field, const ColorBallPtr& shot) {
        double best = 1e9;
        for (int i = 0; i < 5; ++i) {
          auto t = Clock::now();
          auto found = field.collectSameColorBalls(shot);
          best = std::min(best, microsSince(t));
          if (found.empty()) std::abort();
        }
        group = best;
        haveGroup = true;
      };
      bot.beforeDrop = [&](GameField& field) {
        if (!haveGroup) return;
        haveGroup = false;
        double best = 1e9;
        for (int i = 0; i < 5; ++i) {
          auto t = Clock::now();
          const auto& loose = field.collectDisconnectedFromPlankBalls();
          best = std::min(best, microsSince(t));
          if (loose.length > 100000) std::abort();
        }
        out.perLanding.push_back(group + best);
      };
      bot.play(400);
    }
  }
  return out;
}

// ---- A shot on a field of many rows ----

// Level 1-1 replaced by a field of `rows` rows of four colours in short runs.
std::string tallLevel(int rows) {
  nlohmann::json field = nlohmann::json::array();
  platform::RandomStream random(5);
  for (int y = 0; y < rows; ++y) {
    nlohmann::json row = nlohmann::json::array();
    for (int x = 0; x < pelloria::GameField::ROW_LENGTH; ++x) {
      const int colour = 2 + (x / 2 + y / 2 + random.nextInt(2)) % 4;
      row.push_back({{"type", 1}, {"color", colour}, {"item", 0}});
    }
    field.push_back(row);
  }
  return nlohmann::json{{"gameField", field}, {"scrollSpeed", 0.0}, {"ballsLimit", -1}}.dump();
}

// The game steps and the drawing of the frames of a shot, from the press to the next ball,
// on the real play screen of a level of `rows` rows; the median of six shots, us.
struct ShotCost {
  double stepUs = NAN;
  double drawUs = NAN;
};

ShotCost shotOnRows(int rows) {
  using namespace pelloria;
  EmbeddedFiles::setOverride("level1-1_config", tallLevel(rows));
  ShotCost cost;
  {
    GameFixture game;
    if (!enterLevel(game, 0, 0)) {
      std::fprintf(stderr, "the level of %d rows did not reach play\n", rows);
      EmbeddedFiles::clearOverrides();
      return cost;
    }
    platform::Renderer renderer(800, 1280);
    setChangedRedraw(renderer, true);
    renderer.render(game.stage());
    ShotPlayer script(3);
    std::vector<double> steps, draws;
    double step = 0, draw = 0;
    int fired = 0;
    for (int frame = 0; frame < 20000 && script.input(game, 6); ++frame) {
      if (script.fired() != fired) {
        if (fired > 0) {
          steps.push_back(step);
          draws.push_back(draw);
        }
        fired = script.fired();
        step = draw = 0;
      }
      auto t = Clock::now();
      game.step();
      step += microsSince(t);
      t = Clock::now();
      renderer.render(game.stage());
      draw += microsSince(t);
    }
    cost.stepUs = median(steps);
    cost.drawUs = median(draws);
    game.stop();
  }
  EmbeddedFiles::clearOverrides();
  return cost;
}

// ---- Start-up ----

struct StartupFigures {
  double computeSeconds = NAN;
  double gameSeconds = NAN;
};

StartupFigures startup(int repeats) {
  std::vector<double> compute;
  int frames = 0;
  for (int r = 0; r < repeats; ++r) {
    GameFixture game;
    platform::Renderer renderer(800, 1280);
    setChangedRedraw(renderer, true);
    auto t = Clock::now();
    game.start();
    int i = 0;
    for (; i < 3600 && !game.isPlayOffered(); ++i) {
      if (game.isLanguagePopupShown()) {
        game.runToPlay(1);
        continue;
      }
      game.step();
      renderer.render(game.stage());
    }
    compute.push_back(microsSince(t) / 1e6);
    frames = static_cast<int>(game.frame());
    game.stop();
  }
  return {median(compute), frames / 60.0};
}

// ---- Memory over an hour of play, in a child process ----

// A "Name:   N kB" line of the process's status (VmRSS: resident now, VmHWM: its peak).
long statusKb(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name, 0) == 0) return std::stol(line.substr(name.size()));
  }
  return 0;
}

long residentKb() { return statusKb("VmRSS:"); }
long peakKb() { return statusKb("VmHWM:"); }

// Plays the campaign's levels in turn from the map for `minutes` of game time, every frame
// drawn as the window draws it; prints "play", "peak" and "slope" lines.
int memoryChild(int minutes) {
  using namespace pelloria;
  GameFixture game;
  platform::Renderer renderer(800, 1280);
  setChangedRedraw(renderer, true);
  auto frame = [&] {
    game.step();
    renderer.render(game.stage());
  };
  game.start();
  for (int i = 0; i < 3600 && !game.isPlayOffered(); ++i) {
    if (game.isLanguagePopupShown()) {
      game.runToPlay(1);
      continue;
    }
    frame();
  }
  game.tapOn(game.profileScreen()->startButton()->skin());
  for (int i = 0; i < 120; ++i) frame();
  std::printf("play %.1f\n", residentKb() / 1024.0);
  const int64_t endFrame = game.frame() + static_cast<int64_t>(minutes) * 3600;
  std::vector<std::pair<double, double>> samples;  // minute, MB
  int64_t nextSample = game.frame();
  const int perExperiment[] = {10, 10, 15, 15, 15, 15, 15, 15, 15};
  int experiment = 0, index = 0;
  platform::RandomStream random(11);
  while (game.frame() < endFrame) {
    ScreenManager* screens = game.screens();
    LevelProgress* progress =
        ProfileManager::currentUser ? ProfileManager::currentUser->getLevelProgress(experiment, index) : nullptr;
    if (!screens || !progress) break;
    // The map, the level's start popup, the play screen and its goal popup.
    screens->showMainScreen();
    for (int i = 0; i < 120; ++i) frame();
    screens->startLevel(*progress);
    for (int i = 0; i < 60; ++i) frame();
    screens->showGameScreen(*progress);
    auto goal = screens->gameScreen ? screens->gameScreen->levelTaskScreen : nullptr;
    for (int i = 0; i < 1200 && goal && !goal->isWaiting(); ++i) frame();
    game.tap(400, 640);
    ShotPlayer script(random.nextInt(1 << 30));
    for (int i = 0; i < 60 * 60 * 4 && game.frame() < endFrame; ++i) {
      if (!script.input(game, 60)) break;
      frame();
      if (game.frame() >= nextSample) {
        samples.emplace_back(static_cast<double>(game.frame()) / 3600.0, residentKb() / 1024.0);
        nextSample += 3600;
      }
    }
    // The end popups play out.
    for (int i = 0; i < 360; ++i) frame();
    if (++index >= perExperiment[experiment]) {
      index = 0;
      experiment = (experiment + 1) % 9;
    }
  }
  std::printf("peak %.1f\n", peakKb() / 1024.0);
  // The slope of the second half of the run, MB per hour.
  std::vector<std::pair<double, double>> late(samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2),
                                              samples.end());
  double slope = NAN;
  if (late.size() >= 3) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (auto [x, y] : late) {
      sx += x;
      sy += y;
      sxx += x * x;
      sxy += x * y;
    }
    const double n = static_cast<double>(late.size());
    slope = (n * sxy - sx * sy) / (n * sxx - sx * sx) * 60;
  }
  std::printf("slope %.2f\n", slope);
  std::printf("minutes %.1f\n", samples.empty() ? 0 : samples.back().first - samples.front().first);
  game.stop();
  return 0;
}

std::map<std::string, double> runMemoryChild(int minutes) {
  std::map<std::string, double> figures;
  int fd[2];
  if (pipe(fd) != 0) return figures;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    dup2(fd[1], 1);
    const std::string arg = std::to_string(minutes);
    execl("/proc/self/exe", "bench_goals", "--memory-child", arg.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fd[1]);
  std::string out;
  char buffer[512];
  ssize_t n;
  while ((n = read(fd[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::istringstream lines(out);
  std::string key;
  double value;
  while (lines >> key >> value) figures[key] = value;
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--memory-child" && i + 1 < argc) return memoryChild(std::atoi(argv[i + 1]));
    if (a == "--quick") {
      o.quick = true;
      o.minutes = 10;
    }
    if (a == "--minutes" && i + 1 < argc) o.minutes = std::atoi(argv[++i]);
    if (a == "--no-memory") o.memory = false;
    if (a == "--no-campaign") o.campaign = false;
  }
  platform::Trace::setQuiet(true);
  std::vector<Row> rows;
  const int repeats = o.quick ? 1 : 3;
  const int shots = o.quick ? 10 : 24;

  std::vector<double> full, changed, reference, blit, steps;
  int frames = 0, fired = 0;
  for (auto [e, l] : {std::pair{6, 12}, std::pair{8, 14}}) {
    std::fprintf(stderr, "play frames of level %d-%d...\n", e + 1, l + 1);
    PlayFigures f = playLevel(e, l, shots, repeats);
    if (!f.ok) continue;
    full.insert(full.end(), f.full.begin(), f.full.end());
    changed.insert(changed.end(), f.changed.begin(), f.changed.end());
    reference.insert(reference.end(), f.reference.begin(), f.reference.end());
    blit.insert(blit.end(), f.blit.begin(), f.blit.end());
    steps.insert(steps.end(), f.steps.begin(), f.steps.end());
    frames += f.frames;
    fired += f.shots;
  }
  const std::string scene = fmt::format("levels 7-13, 9-15: {} frames, {} shots", frames, fired);
  rows.push_back({"play frame, full redraw, p95", percentile(full, 0.95) / 1000, "ms", 1.2,
                  fmt::format("median {} ms; {}", number(median(full) / 1000), scene)});
  rows.push_back({"play frame, redraw what changed, median", median(changed) / 1000, "ms", 0.5,
                  fmt::format("p95 {} ms", number(percentile(changed, 0.95) / 1000))});
  rows.push_back({"hand-written cairo frame of the scene, median", median(reference) / 1000, "ms", NAN,
                  fmt::format("full redraw / cairo = {:.2f}; a full-frame copy {} ms", median(full) / median(reference),
                              number(median(blit) / 1000))});
  std::fprintf(stderr, "the level step where a shot lands...\n");
  const LandingFigures landed = landingSteps(o.quick ? 1 : 3);
  rows.push_back(
      {"worst level step at a shot landing",
       landed.landings.empty() ? NAN : *std::max_element(landed.landings.begin(), landed.landings.end()), "us", 100,
       fmt::format("{} landings of the bot on 5 levels: p95 {} us, median {} us; game step of a real play "
                   "frame: median {} us, p95 {} us",
                   landed.landings.size(), number(percentile(landed.landings, 0.95)), number(median(landed.landings)),
                   number(median(steps)), number(percentile(steps, 0.95)))});

  if (o.campaign) {
    std::fprintf(stderr, "group search and hanging test over the campaign...\n");
    SearchFigures s = campaignSearches(o.quick ? 2 : 15);
    rows.push_back({"group + hanging per landing, p95", percentile(s.perLanding, 0.95), "us", 2,
                    fmt::format("median {} us over {} landings of {} levels", number(median(s.perLanding)),
                                s.perLanding.size(), s.levels)});
  }

  std::fprintf(stderr, "a shot on 30 and on 2000 rows...\n");
  const ShotCost normal = shotOnRows(30), tall = shotOnRows(2000);
  rows.push_back(
      {"a shot on 2000 rows against one on 30 rows", (tall.stepUs + tall.drawUs) / (normal.stepUs + normal.drawUs), "x",
       NAN,
       fmt::format("step + draw per shot: {} ms on 30 rows, {} ms on 2000 rows",
                   number((normal.stepUs + normal.drawUs) / 1000), number((tall.stepUs + tall.drawUs) / 1000))});

  std::fprintf(stderr, "start-up...\n");
  const StartupFigures st = startup(o.quick ? 1 : 3);
  rows.push_back({"start-up to Play: compute", st.computeSeconds, "s", NAN,
                  fmt::format("the animations' game time {} s", number(st.gameSeconds))});

  if (o.memory) {
    std::fprintf(stderr, "memory over %d minutes of play...\n", o.minutes);
    auto m = runMemoryChild(o.minutes);
    auto get = [&](const char* k) { return m.count(k) ? m[k] : NAN; };
    rows.push_back({"resident memory at Play", get("play"), "MB", 120, ""});
    rows.push_back({fmt::format("peak resident memory over {} minutes of play", o.minutes), get("peak"), "MB", 150,
                    fmt::format("slope of the second half {} MB/h", number(get("slope")))});
  }
  printTable(rows);
  return 0;
}
