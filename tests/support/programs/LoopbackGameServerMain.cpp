// The loopback game server as a program: prints its port, then one line per request, until it
// is interrupted (Ctrl-C or SIGTERM). Start the game against it with
// --serverURL=http://127.0.0.1:PORT.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "support/LoopbackGameServer.h"

namespace {
std::atomic<bool> gStop{false};
void onSignal(int) { gStop = true; }
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::puts(
          "usage: pelloria_loopback_server\n"
          "Serves the game's protocol on 127.0.0.1 at a free port, printed as \"port N\",\n"
          "and prints one line per request. Stops on Ctrl-C or SIGTERM.");
      return 0;
    }
    std::fprintf(stderr, "pelloria_loopback_server: unknown option %s\n", argv[i]);
    return 2;
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  pelloria::test::LoopbackGameServer server;
  server.useSystemTime();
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
