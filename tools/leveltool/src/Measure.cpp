// Measuring levels through the game: plays of the level bot, side by side in processes.
#include "Measure.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "data/level/LevelResources.h"
#include "data/restrictions/Restriction.h"
#include "data/restrictions/RestrictionType.h"
#include "game/LevelManager.h"
#include "game/gamefield/GameField.h"
#include "platform/display/Container.h"
#include "support/LevelBot.h"
#include "support/LevelDriver.h"

namespace pelloria::leveltool {

// The entry is copied into each slot up to the level's own, so the level keeps its real experiment
// and place. For experiment 3 and index 6, experiments 1 and 2 get one copy each and experiment 3
// gets seven. Only the last slot is played.
std::string campaignTextFor(const LevelUnderTest& level) {
  // Every experiment up to the level's, each holding copies of its entry up to its place.
  nlohmann::json experiments = nlohmann::json::array();
  for (int e = 1; e <= level.experiment; ++e) {
    nlohmann::json levels = nlohmann::json::array();
    const int count = e == level.experiment ? level.index + 1 : 1;
    for (int i = 0; i < count; ++i) levels.push_back(level.entry);
    experiments.push_back({{"title", std::to_string(e)}, {"starsNeeded", 0}, {"flyId", 0}, {"levels", levels}});
  }
  return nlohmann::json{{"experiments", experiments}}.dump();
}

// Plays one level in a driver fed from memory and notes, as the score rises, which base limit the
// play would have needed by then. Sampling runs on each frame and after each shot, and stops when
// the win begins.
Play playLevel(const LevelUnderTest& level, Bot bot, uint64_t seed) {
  Play play;
  bool playing = true;
  int worstShots = 0;  // the most shots (less their bonus) a limit test saw after a settled shot
  int worstMs = 0;     // the most milliseconds (less their bonus) the time limit saw
  const std::map<std::string, std::string> files{
      {LevelResources::CAMPAIGN_FILE, campaignTextFor(level)},
      {fmt::format("level{}-{}_config", level.experiment, level.index + 1), level.file}};
  // The experiment counts from 1 and the index from 0, while the driver takes both from 0. The
  // file name counts both from 1, so experiment 3 with index 6 is level3-7_config.
  auto driver = test::LevelDriver::withFiles(files, seed);
  if (!driver->startCampaignLevel(level.experiment - 1, level.index)) {
    play.end = "stuck";
    return play;
  }
  LevelManager& game = driver->controller();
  const Restriction* start = game.currentRestriction();
  // A level without a restriction is treated like a laser level, for which need() stays 0.
  const RestrictionType::Kind limitType = start ? start->type() : RestrictionType::TYPE_LASER;
  const bool poisoned = game.gameField && !game.gameField->poisonBalls().empty();

  // The base limit the play needs to have got this far.
  auto need = [&] {
    if (limitType == RestrictionType::TYPE_BALLS) return worstShots + 1;
    if (limitType == RestrictionType::TYPE_TIME) return worstMs / 1000 + 1;
    return 0;
  };
  auto inPlay = [&] {
    return playing && game.isGamePlaying && driver->outcome().kind == test::LevelDriver::Outcome::None &&
           game.state != LevelManager::STATE_WIN_SEQUENCE && game.state != LevelManager::STATE_GAME_FINISHED;
  };
  // A step is added only when the score passes its previous top. Scores therefore rise strictly
  // along the steps, and the needs never fall because the worst values only grow.
  auto sampleScore = [&] {
    const int score = driver->score();
    if (score > play.topScore) {
      play.topScore = score;
      play.steps.push_back({score, need()});
    }
  };
  auto sample = [&] {
    if (!inPlay()) return;
    const Restriction* r = game.currentRestriction();
    if (r && limitType == RestrictionType::TYPE_TIME) worstMs = std::max(worstMs, r->currentAmount() - r->bonusLimit());
    sampleScore();
  };
  // The win begins: the score and the limit of that moment.
  driver->screen().standInTask().onWinEffect = [&] {
    if (!playing) return;
    sampleScore();
    play.needToWin = need();
    playing = false;
  };
  driver->screen().clip->addEventListener("enterFrame", platform::ListenerId{&play, "Measure::sample"},
                                          [&](platform::Event&) { sample(); });

  test::LevelBot player(
      *driver, bot == Bot::Strong ? test::LevelBot::Policy::strong() : test::LevelBot::Policy::playerLike(), seed);
  player.addOwnedGadgets();
  int shots = 0;
  player.onShot([&] {
    ++shots;
    // Sampled before this shot is counted: with four shots on record, points from the fifth are
    // paired with a need of 5, not 6.
    sample();
    const Restriction* r = game.currentRestriction();
    if (inPlay() && r && limitType == RestrictionType::TYPE_BALLS) {
      worstShots = std::max(worstShots, r->currentAmount() - r->bonusLimit());
    }
    // Recorded once, and only for a level that started with poison, so a field without any keeps
    // the default.
    if (poisoned && play.poisonGoneShot < 0 && game.gameField && game.gameField->poisonBalls().empty()) {
      play.poisonGoneShot = shots;
    }
  });
  const test::LevelBot::Result result = player.play(400);
  // The listener and the win callback hold references to locals of this function, so both are
  // detached before it returns. Removal needs the same id pair as the registration.
  driver->screen().clip->removeEventListener("enterFrame", platform::ListenerId{&play, "Measure::sample"});
  driver->screen().standInTask().onWinEffect = nullptr;

  play.won = result.won;
  play.shots = result.shots;
  play.score = result.score;
  switch (result.outcome.kind) {
    case test::LevelDriver::Outcome::Won:
      play.end = "won";
      break;
    case test::LevelDriver::Outcome::Lost:
      play.end = fmt::format("lost {}", result.outcome.reason);
      break;
    case test::LevelDriver::Outcome::Offer:
      play.end = fmt::format("offer {}", result.outcome.reason);
      break;
    default:
      play.end = "stuck";
      break;
  }
  // The win callback may have set a need before the play ended otherwise; only a won play keeps
  // it.
  if (!play.won) play.needToWin = 0;
  return play;
}

// Seeds depend on the level's place and the attempt, not on the bot or the number of jobs. Plays
// come back in attempt order and travel as text because they may cross a process boundary.
std::vector<Play> measureLevel(const LevelUnderTest& level, Bot bot, int plays, int jobs) {
  const std::vector<std::string> lines = runSideBySide(plays, jobs, [&](int attempt) {
    return playText(playLevel(level, bot, test::LevelBot::attemptSeed(level.experiment - 1, level.index, attempt)));
  });
  std::vector<Play> out;
  out.reserve(lines.size());
  for (const std::string& line : lines) out.push_back(playFromText(line));
  return out;
}

// The dump has no indentation and escapes line breaks inside strings, so a play is exactly one
// line, as runSideBySide needs.
std::string playText(const Play& play) {
  nlohmann::json steps = nlohmann::json::array();
  for (const Play::Step& s : play.steps) steps.push_back({s.score, s.need});
  return nlohmann::json{{"won", play.won},        {"end", play.end},      {"shots", play.shots},
                        {"score", play.score},    {"top", play.topScore}, {"poison", play.poisonGoneShot},
                        {"need", play.needToWin}, {"steps", steps}}
      .dump();
}

Play playFromText(const std::string& text) {
  const nlohmann::json j = nlohmann::json::parse(text);
  Play play;
  play.won = j.at("won");
  play.end = j.at("end");
  play.shots = j.at("shots");
  play.score = j.at("score");
  play.topScore = j.at("top");
  play.poisonGoneShot = j.at("poison");
  play.needToWin = j.at("need");
  for (const auto& s : j.at("steps")) play.steps.push_back({s.at(0).get<int>(), s.at(1).get<int>()});
  return play;
}

// ---- Side by side -----------------------------------------------------------------------------

namespace {

// A pipe may accept only part of the text, so writing goes on from where it stopped. It runs in
// child processes only: on failure it ends the child with a nonzero status, which the parent
// reports.
void writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) _exit(3);
    done += static_cast<size_t>(n);
  }
}

}  // namespace

// Answers are returned by index, whatever order they arrive in. A task's answer must not contain a
// line break, and changes it makes to memory may be lost with its child process.
std::vector<std::string> runSideBySide(int count, int jobs, const std::function<std::string(int)>& task) {
  std::vector<std::string> out(static_cast<size_t>(std::max(0, count)));
  if (jobs <= 1 || count <= 1) {
    for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)] = task(i);
    return out;
  }
  jobs = std::min(jobs, count);
  // Unwritten output would be copied into every child and could be printed twice.
  std::fflush(stdout);
  std::fflush(stderr);
  struct Child {
    pid_t pid;
    int fd;
    std::string buffer;
  };
  std::vector<Child> children;
  for (int j = 0; j < jobs; ++j) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
      ::close(fds[0]);
      for (const Child& c : children) ::close(c.fd);
      try {
        // Work is dealt in strides: for 10 tasks and 4 jobs, child 0 takes 0, 4 and 8, and child 3
        // takes 3 and 7.
        for (int i = j; i < count; i += jobs) writeAll(fds[1], fmt::format("{} {}\n", i, task(i)));
      } catch (const std::exception& e) {
        writeAll(fds[1], fmt::format("! {}\n", e.what()));
        _exit(1);
      }
      _exit(0);
    }
    ::close(fds[1]);
    // The parent's write end has to be closed by now, before the next fork; an open copy anywhere
    // would keep the end of this pipe from being seen.
    children.push_back({pid, fds[0], {}});
  }
  std::vector<bool> got(out.size(), false);
  std::string failure;
  auto take = [&](std::string& buffer) {
    // Only complete lines are taken; a tail cut off by the chunk size waits in the buffer for the
    // next read.
    for (size_t end; (end = buffer.find('\n')) != std::string::npos; buffer.erase(0, end + 1)) {
      const std::string line = buffer.substr(0, end);
      if (line.rfind("! ", 0) == 0) {
        failure = line.substr(2);
        continue;
      }
      const size_t space = line.find(' ');
      const int index = std::stoi(line.substr(0, space));
      if (index < 0 || index >= count) continue;
      out[static_cast<size_t>(index)] = line.substr(space + 1);
      // Kept apart from the text, since an empty answer is also an answer.
      got[static_cast<size_t>(index)] = true;
    }
  };
  size_t open = children.size();
  // All pipes are drained before any child is waited for. A child blocked on a full pipe would
  // otherwise never exit.
  while (open > 0) {
    std::vector<pollfd> polls;
    for (const Child& c : children)
      if (c.fd >= 0) polls.push_back({c.fd, POLLIN, 0});
    if (::poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
    }
    for (const pollfd& p : polls) {
      if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Child& c = *std::find_if(children.begin(), children.end(), [&](const Child& ch) { return ch.fd == p.fd; });
      char chunk[65536];
      const ssize_t n = ::read(c.fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      // End of file and a read error both retire the pipe; answers lost that way show up in the
      // final check.
      if (n > 0) {
        c.buffer.append(chunk, static_cast<size_t>(n));
        take(c.buffer);
      } else {
        ::close(c.fd);
        c.fd = -1;
        --open;
      }
    }
  }
  for (const Child& c : children) {
    int status = 0;
    ::waitpid(c.pid, &status, 0);
    // A message sent by a child takes precedence over this general one.
    if (failure.empty() && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) failure = "a measuring process failed";
  }
  if (!failure.empty()) throw std::runtime_error(failure);
  if (std::find(got.begin(), got.end(), false) != got.end())
    throw std::runtime_error("a measuring process gave no answer");
  return out;
}

}  // namespace pelloria::leveltool
