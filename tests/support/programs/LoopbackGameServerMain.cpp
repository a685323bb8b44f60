// The loopback game server as a program: prints its port, then one line per request, until it
// is interrupted (Ctrl-C or SIGTERM). Start the game against it with
// --serverURL=http://127.0.0.1:PORT. Given a record for a game id, the next full
// synchronisation of that game adopts it.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LoopbackGameServer.h"

namespace {
std::atomic<bool> gStop{false};
void onSignal(int) { gStop = true; }
}  // namespace

int main(int argc, char** argv) {
  // Records the server holds, each answered by the next full synchronisation of its game.
  std::vector<std::pair<int, nlohmann::json>> records;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::puts(
          "usage: pelloria_loopback_server [--record GAME_ID FILE]...\n"
          "Serves the game's protocol on 127.0.0.1 at a free port, printed as \"port N\",\n"
          "and prints one line per request. Stops on Ctrl-C or SIGTERM.\n"
          "  --record GAME_ID FILE  the server's record of that game (JSON, the server's form):\n"
          "                         the game's next full synchronisation adopts it");
      return 0;
    }
    if (std::strcmp(argv[i], "--record") == 0 && i + 2 < argc) {
      char* end = nullptr;
      const long id = std::strtol(argv[i + 1], &end, 10);
      std::ifstream in(argv[i + 2], std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      auto record = nlohmann::json::parse(text.str(), nullptr, false);
      if (!end || *end != '\0' || id <= 0 || !in || !record.is_object()) {
        std::fprintf(stderr, "pelloria_loopback_server: --record needs a game id above 0 and a file with a JSON record\n");
        return 2;
      }
      records.emplace_back(static_cast<int>(id), std::move(record));
      i += 2;
      continue;
    }
    std::fprintf(stderr, "pelloria_loopback_server: unknown option %s\n", argv[i]);
    return 2;
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);

  pelloria::test::LoopbackGameServer server;
  server.useSystemTime();
  for (auto& [id, record] : records) server.setRecord(id, std::move(record));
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
