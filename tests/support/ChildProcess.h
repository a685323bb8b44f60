// Runs a program of the build (the game binary, the loopback server) as a child process for a
// test, with its output captured, or starts one in the background and stops it by its id.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace pelloria::test {

class ChildProcess {
 public:
  // The program's exit status (-1 when it could not start or was killed) and its output.
  struct Result {
    int status = -1;
    std::string out;
    std::string err;
  };

  // Runs to its end; its stdin is /dev/null.
  static Result run(const std::vector<std::string>& argv) {
    ChildProcess child(argv);
    Result r;
    if (child.pid_ <= 0) return r;
    child.readSome(-1, false);
    r.status = child.wait();
    r.out = child.out;
    r.err = child.err;
    return r;
  }

  // Starts in the background.
  explicit ChildProcess(const std::vector<std::string>& argv) {
    int outPipe[2], errPipe[2];
    if (::pipe(outPipe) != 0) return;
    if (::pipe(errPipe) != 0) {
      ::close(outPipe[0]);
      ::close(outPipe[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    out_ = outPipe[0];
    err_ = errPipe[0];
  }
  ~ChildProcess() {
    stop();
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool started() const { return pid_ > 0; }

  // Reads the output until a stdout line starts with the prefix; gives the rest of that line.
  std::optional<std::string> waitForLine(const std::string& prefix, int timeoutMs = 10000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
      for (std::size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = out.substr(start, end - start);
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (!readSome(static_cast<int>(std::max<int64_t>(left.count(), 1)), true)) break;
    }
    return std::nullopt;
  }

  // Ends it with SIGTERM and collects it; the exit status, -1 when it was killed.
  int stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    readSome(-1, false);
    return wait();
  }

  std::string out;
  std::string err;

 private:
  // Reads what arrives on both pipes: until both have closed, or (once) for one round;
  // false after a timeout or once both are closed.
  bool readSome(int timeoutMs, bool once) {
    while (out_ >= 0 || err_ >= 0) {
      pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
      if (::poll(fds, 2, timeoutMs) <= 0) return false;
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0) continue;
        char buffer[4096];
        const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
        if (got > 0) {
          (i == 0 ? out : err).append(buffer, static_cast<std::size_t>(got));
        } else {
          ::close(fds[i].fd);
          (i == 0 ? out_ : err_) = -1;
        }
      }
      if (once) return true;
    }
    return false;
  }
  int wait() {
    int status = 0;
    const pid_t pid = pid_;
    pid_ = -1;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
};

}  // namespace pelloria::test
