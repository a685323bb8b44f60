// The road runner with a seeded server: a road whose expectation fails ends red, prints the
// failed line, and leaves no server behind; header lines reach the game.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace pelloria {
namespace {

using test::ChildProcess;
using test::TempDir;

const std::string kRunner = PELLORIA_SOURCE_DIR "/tests/scripts/run_road.sh";
const std::string kGame = PELLORIA_BUILD_DIR "/pelloria";
const std::string kServer = PELLORIA_BUILD_DIR "/tests/pelloria_loopback_server";

// Whether something still listens on the loopback port.
bool listening(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

int portOf(const std::string& log) {
  const auto at = log.find("port ");
  return at == std::string::npos ? 0 : std::stoi(log.substr(at + 5));
}

TEST(RunRoadTest, AFailedExpectationEndsTheRoadRedAndTheServerIsStopped) {
  TempDir dir;
  TempDir::write(dir / "server.json", R"({"serverTime": "2015-04-01T09:00:00Z"})");
  TempDir::write(dir / "road.json", R"({"settings": {"rateURL": "@SERVER@/rate"}})");
  TempDir::write(dir / "good.txt",
                 "#@ data first\n#@ services road.json\n#@ args --clock 2015-04-01T09:00:00Z\n"
                 "# A run that reaches the server.\nwait 6000\nexpect journal server full_synchronization\n");
  TempDir::write(dir / "bad.txt", "#@ data first\nwait 100\nexpect screen MainScreen\nwait 100\n");
  const auto out = dir / "road";
  const auto r = ChildProcess::run({kRunner, kGame, out.string(), "--server", kServer, (dir / "server.json").string(),
                                    (dir / "good.txt").string(), (dir / "bad.txt").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("bad.txt: line 3: expected screen MainScreen, found screen SplashScreen"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("bad.txt: the game ended with status 3 (an expect line failed), not 0"), std::string::npos)
      << r.err;

  // The header lines reached the first run: its data folder, the copied fixture with the
  // server's address, and the server's journal linked into its journals.
  const std::string log = TempDir::read(out / "server.log");
  const int port = portOf(log);
  ASSERT_GT(port, 0) << log;
  EXPECT_EQ(TempDir::read(out / "good.services.json"),
            "{\"settings\": {\"rateURL\": \"http://127.0.0.1:" + std::to_string(port) + "/rate\"}}");
  EXPECT_TRUE(std::filesystem::is_symlink(out / "first/journals/server.jsonl"));
  EXPECT_FALSE(std::filesystem::exists(out / "data/journals")) << "the shared folder was not used";
  EXPECT_FALSE(listening(port)) << "the server was stopped with the road";
}

}  // namespace
}  // namespace pelloria
