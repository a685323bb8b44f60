// The game binary's start: a services fixture or a clock that cannot serve stops it with
// status 2 and a message that names the fault, before anything runs.
#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace pelloria {
namespace {

using test::ChildProcess;
using test::TempDir;

// Runs the built game as a child process with one faulty option at a time and checks its exit
// status and what it writes to stderr. The fixtures are written to a temporary directory first,
// each with a single fault: wrong top-level type, unknown section, unknown key, wrong value type
// or unknown setting. One good fixture with a good clock must end with status 0, which shows that
// the refusals come from the faults and not from the way the game is launched.
TEST(GameBinary, AFixtureOrClockThatCannotServeStopsItWithStatus2) {
  TempDir dir;
  TempDir::write(dir / "list.json", "[]");
  TempDir::write(dir / "section.json", R"({"adverts": {}, "shop": {}})");
  TempDir::write(dir / "key.json", R"({"social": {"sessionOpen": true, "session": 1}})");
  TempDir::write(dir / "type.json", R"({"billing": {"afterMs": "soon"}})");
  TempDir::write(dir / "setting.json", R"({"settings": {"storeKeys": "x"}})");
  TempDir::write(dir / "good.json", R"({"settings": {"rateURL": "https://rate.example/x"}})");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;  // in stderr
  };
  // Never written, so the path names a file that cannot be read.
  const std::string missing = (dir / "missing.json").string();
  const std::vector<Case> cases = {
      {{"--services", missing}, 2, "pelloria: cannot read the services fixture " + missing},
      {{"--services", (dir / "list.json").string()}, 2, "list.json is no JSON object"},
      {{"--services", (dir / "section.json").string()}, 2, "services fixture: unknown section \"shop\""},
      {{"--services", (dir / "key.json").string()}, 2, "services fixture: social has an unknown key \"session\""},
      {{"--services", (dir / "type.json").string()},
       2,
       "services fixture: billing.afterMs must be a whole number of 0 or more"},
      {{"--services", (dir / "setting.json").string()},
       2,
       "services fixture: settings has an unknown key \"storeKeys\""},
      {{"--clock", "tomorrow"}, 2, "--clock needs an ISO 8601 date"},
      {{"--services", (dir / "good.json").string(), "--clock", "2015-04-01T09:00:00Z"}, 0, ""},
  };
  for (const auto& c : cases) {
    // Each case needs at least two arguments, because the trace label reads the first two.
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    // Headless with one frame, so the good case ends by itself instead of running on.
    std::vector<std::string> argv = {PELLORIA_BUILD_DIR "/pelloria", "--headless", "--frames", "1", "--data-dir",
                                     (dir / "data").string()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const auto r = ChildProcess::run(argv);
    EXPECT_EQ(r.status, c.status) << r.err;
    // An empty message is found at position 0, so the good case is judged by its status alone.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // The clock value is one that the good case accepts, so the missing headless option is the only
  // reason to refuse. The run needs no frame limit because it stops before the game starts.
  const auto windowed = ChildProcess::run({PELLORIA_BUILD_DIR "/pelloria", "--clock", "2015-04-01T09:00:00Z"});
  EXPECT_EQ(windowed.status, 2);
  EXPECT_NE(windowed.err.find("--clock needs --headless"), std::string::npos) << windowed.err;
}

}  // namespace
}  // namespace pelloria
