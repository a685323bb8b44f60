// The HTTP client: JSON POSTs and downloads that run alongside the game and complete on the
// frame thread, one poll per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

struct HttpRequest {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;             // http:// or https:// only
  std::string body;
  std::vector<std::string> headers;  // "Name: value"
  // The whole request, a backstop beyond the game's own expiry.
  long timeoutMs = 60000;
  long connectTimeoutMs = 20000;
  // A longer reply fails.
  std::size_t maxBytes = 32u << 20;
};

struct HttpResponse {
  bool ok = false;    // a 2xx reply arrived in full
  long status = 0;    // the HTTP status; 0 when no reply arrived
  std::string body;   // what arrived (also of a failed reply)
  std::string error;  // why it failed
  bool timedOut = false;
};

class HttpClient {
 public:
  using RequestId = uint64_t;
  using DoneCallback = std::function<void(const HttpResponse&)>;
  // Bytes so far and the announced total (0 when unknown).
  using ProgressCallback = std::function<void(uint64_t loaded, uint64_t total)>;

  // Sets `instance`.
  HttpClient();
  // Drops every pending request without calling back; clears `instance`.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;
  // The game's client, or none before it is made.
  static HttpClient* instance();

  // Starts a request. The callback runs once, from poll() (never from within send),
  // unless the request is cancelled.
  RequestId send(HttpRequest request, DoneCallback onDone, ProgressCallback onProgress = {});
  // POSTs the JSON text with "Content-Type: application/json".
  RequestId postJson(const std::string& url, const nlohmann::json& body, DoneCallback onDone, long timeoutMs = 60000);
  // GETs a file.
  RequestId download(const std::string& url, DoneCallback onDone, ProgressCallback onProgress = {},
                     std::size_t maxBytes = 32u << 20);
  // Drops a request; its callbacks are never called. Unknown ids are ignored.
  void cancel(RequestId id);

  // Once per frame: moves the transfers on and calls back, progress first, then the requests
  // that ended, in the order they were made.
  void poll();
  // Waits, up to maxMillis of real time, for the requests it has not waited for before; poll()
  // then calls them back. A headless run calls it each frame: a reply the server gives at once
  // arrives at the next frame however busy the machine is, and a stalled request holds it once.
  void settle(int maxMillis);
  std::size_t pendingCount() const;

  // True for "http://..." and "https://..." with a host.
  static bool isWebAddress(std::string_view url);

  struct Transfer;

 private:
  // Marks the ended transfers done and takes them off the multi handle.
  void collectFinished();

  void* multi_ = nullptr;
  RequestId nextId_ = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace platform
