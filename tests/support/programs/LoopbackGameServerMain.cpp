// The loopback game server as a program: prints its port and its base address, then one line
// per request, until it is interrupted (Ctrl-C or SIGTERM). Start the game against it with
// --serverURL=http://127.0.0.1:PORT.
//
//   pelloria_loopback_server [--fixture FILE] [--journal FILE]
//
// A fixture seeds it (a JSON object; every section optional):
//   "serverTime": "2015-04-01T09:00:00Z", ms since the epoch, or "system" (the default)
//   "accounts": [{"id": "100", "record": {...the server's form...},
//                 "dailyGift": {"start": ISO text or ms, "cycle": N}}]
//   "games":    [{"id": 1, "record": {...}}]: the next full synchronisation of game 1 adopts it
//   "messages": [{"to": "100", "from": "200", "type": 1, "item": 1}]
//   "unprocessedTo": ["300"]   mail sent to these accounts is answered processed_status false
//   "files":    [{"path": "/pictures/100.png", and one of "text": "...", "base64": "...",
//                 "file": "name beside the fixture", "png": {"width", "height", "color": "#RRGGBB"}}]
//   "faults":   [{"service": NAME or "path": "/file", "fault": "httpError" ("status"), "stall",
//                 "cut", "junk", "reply" ("body") or "refuse", "times": N (default: every request)}]
// With --journal every request is appended to FILE as
// {"service": "server", "call": SERVICE or "GET /path", "args": [body]}, flushed at once.
// A fixture that cannot serve ends the program with status 2 and the fault.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include "support/LoopbackGameServer.h"

namespace {
std::atomic<bool> gStop{false};
void onSignal(int) { gStop = true; }

int fail(const std::string& message) {
  std::fprintf(stderr, "pelloria_loopback_server: %s\n", message.c_str());
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::string fixturePath, journalPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::puts(
          "usage: pelloria_loopback_server [--fixture FILE] [--journal FILE]\n"
          "Serves the game's protocol on 127.0.0.1 at a free port, printed as \"port N\" and\n"
          "\"serverURL http://127.0.0.1:N\", and prints one line per request. A fixture seeds\n"
          "the server's clock, accounts, mail, files and faults; a journal gets one JSON line\n"
          "per request. Stops on Ctrl-C or SIGTERM.");
      return 0;
    }
    if ((arg == "--fixture" || arg == "--journal") && i + 1 < argc && argv[i + 1][0] != '\0') {
      (arg == "--fixture" ? fixturePath : journalPath) = argv[++i];
      continue;
    }
    return fail("unknown option or missing value: " + arg);
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  pelloria::test::LoopbackGameServer server;
  server.useSystemTime();
  if (!fixturePath.empty()) {
    std::ifstream in(fixturePath, std::ios::binary);
    if (!in) return fail("cannot read the server fixture " + fixturePath);
    std::ostringstream text;
    text << in.rdbuf();
    const nlohmann::json fixture = nlohmann::json::parse(text.str(), nullptr, false);
    if (fixture.is_discarded() || !fixture.is_object())
      return fail("the server fixture " + fixturePath + " is no JSON object");
    const std::string error = server.loadFixture(fixture, std::filesystem::path(fixturePath).parent_path());
    if (!error.empty()) return fail(error);
  }
  if (!journalPath.empty() && !server.setJournal(journalPath)) return fail("cannot write the journal " + journalPath);

  std::mutex out;
  server.setLogger([&out](const std::string& line) {
    std::lock_guard lock(out);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
  {
    std::lock_guard lock(out);
    std::printf("port %d\nserverURL %s\n", server.port(), server.baseUrl().c_str());
    std::fflush(stdout);
  }
  while (!gStop) ::usleep(100000);
  return 0;
}
