// A small HTTP server on 127.0.0.1 for tests: canned or computed replies by route, plus the
// misbehaviours a real server shows (a stall, an error status, junk, a connection cut off).
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace pelloria::test {

class LoopbackHttpServer {
 public:
  struct Reply {
    enum class Kind {
      Normal,  // status, content type and body as given
      Stall,   // answers nothing until released (or the server stops)
      CutOff,  // announces the body's length, sends part of it and closes the connection
    };
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    Kind kind = Kind::Normal;
    int delayMs = 0;  // waits this long before answering

    static Reply json(std::string body, int status = 200) { return Reply{status, std::move(body)}; }
    static Reply bytes(std::string body, std::string contentType) {
      return Reply{200, std::move(body), std::move(contentType)};
    }
    static Reply error(int status = 500) { return Reply{status, "{\"error\":\"server\"}"}; }
    static Reply junk() { return Reply{200, std::string("\x1f\x8b<html>not what you asked for", 31), "text/html"}; }
    static Reply stall() { return Reply{200, "", "text/plain", Kind::Stall}; }
    static Reply cutOff(std::string body) {
      return Reply{200, std::move(body), "application/octet-stream", Kind::CutOff};
    }
  };

  struct Seen {
    std::string method;
    std::string path;   // without the query
    std::string query;  // "a=1&b=2", sorted by name; empty when none
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
  };

  using Handler = std::function<Reply(const Seen&)>;

  // Listens on a free port of 127.0.0.1 at once.
  LoopbackHttpServer();
  // Releases any stall and stops.
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by the path.
  std::string url(const std::string& path = "/") const;

  // Answers METHOD PATH (exact path, any query) with the reply; unknown routes give 404.
  void route(const std::string& method, const std::string& path, Reply reply);
  void route(const std::string& method, const std::string& path, Handler handler);
  // Every request heard, in order of arrival.
  std::vector<Seen> requests() const;
  // Lets stalled requests end (they then answer 503); later stalls no longer wait.
  void releaseStalls();

 private:
  Reply answer(const Seen& seen);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stallCv_;
  bool released_ = false;
  std::map<std::string, Handler> routes_;  // "METHOD PATH"
  std::vector<Seen> seen_;
};

}  // namespace pelloria::test
