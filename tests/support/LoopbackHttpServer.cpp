// A small HTTP server on 127.0.0.1 for tests.
#include "LoopbackHttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cctype>

namespace pelloria::test {

// Runs an httplib server on its own thread and feeds GET and POST requests through one handler.
// The handler copies the request into a Seen, answer() records it and finds the route by "METHOD
// PATH", and the reply's kind decides how it is delivered. Requests are handled off the caller's
// thread, so mutex_ guards the routes, the requests heard and the release flag. The port is bound
// before the thread starts, so port() and url() hold good once construction ends.
LoopbackHttpServer::LoopbackHttpServer() : server_(std::make_unique<httplib::Server>()) {
  // Without it every loopback request waits for the delayed acknowledgement.
  server_->set_tcp_nodelay(true);
  server_->set_keep_alive_timeout(1);
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    Seen seen;
    seen.method = req.method;
    seen.path = req.path;
    std::vector<std::string> pairs;
    for (const auto& [k, v] : req.params) pairs.push_back(k + "=" + v);
    // Sorted so that a test can compare the query as text: "b=2&a=1" is seen as "a=1&b=2".
    std::sort(pairs.begin(), pairs.end());
    for (const auto& p : pairs) seen.query += (seen.query.empty() ? "" : "&") + p;
    seen.body = req.body;
    for (const auto& [k, v] : req.headers) {
      std::string name = k;
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      // A header sent more than once keeps the value read last.
      seen.headers[name] = v;
    }
    Reply reply = answer(seen);
    if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
    switch (reply.kind) {
      case Reply::Kind::Stall: {
        std::unique_lock lock(mutex_);
        // The wait gives up the mutex, so other requests go on meanwhile. It ends after 20 seconds
        // even without a release.
        stallCv_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
        res.status = 503;
        return;
      }
      case Reply::Kind::CutOff: {
        const std::string body = reply.body;
        // Twice the real length is announced: a body of 10 bytes promises 20, and the second call,
        // at offset 10, ends it. The provider runs after this handler has returned, so it keeps
        // its own copy of the body.
        res.set_content_provider(body.size() * 2, reply.contentType,
                                 [body](size_t offset, size_t, httplib::DataSink& sink) {
                                   if (offset > 0) return false;  // drops the connection mid-body
                                   sink.write(body.data(), body.size());
                                   return true;
                                 });
        return;
      }
      case Reply::Kind::Normal:
        res.status = reply.status;
        res.set_content(reply.body, reply.contentType);
        return;
    }
  };
  server_->Get(".*", handle);
  server_->Post(".*", handle);
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Ready once it answers.
  for (int i = 0; i < 200 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // Comes before the stop, or a stalled request could hold up the shutdown until its wait ran out.
  releaseStalls();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string LoopbackHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::route(const std::string& method, const std::string& path, Reply reply) {
  route(method, path, [reply](const Seen&) { return reply; });
}

void LoopbackHttpServer::route(const std::string& method, const std::string& path, Handler handler) {
  std::lock_guard lock(mutex_);
  // A second route for the same method and path replaces the first.
  routes_[method + " " + path] = std::move(handler);
}

std::vector<LoopbackHttpServer::Seen> LoopbackHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

void LoopbackHttpServer::releaseStalls() {
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  stallCv_.notify_all();
}

LoopbackHttpServer::Reply LoopbackHttpServer::answer(const Seen& seen) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    seen_.push_back(seen);
    auto it = routes_.find(seen.method + " " + seen.path);
    if (it == routes_.end()) return Reply{404, "{\"error\":\"no route\"}"};
    handler = it->second;
  }
  // Runs on a copy and outside the lock, so a handler may itself call route() or requests().
  return handler(seen);
}

}  // namespace pelloria::test
