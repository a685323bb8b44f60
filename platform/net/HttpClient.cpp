// The HTTP client over curl's multi interface: nothing blocks; poll() moves every transfer on.
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>

#include "platform/core/Trace.h"

namespace platform {

// Runs HTTP requests side by side on one curl multi handle. send() fills a Transfer and stores it
// in transfers_, curl delivers the reply into it through onBytes(), collectFinished() records the
// result and sets done, and poll() takes it out of the map and calls back. A refused request
// travels the same way, with done set at once and no easy handle. curl keeps raw pointers into the
// Transfer, so it sits on the heap and must outlive its easy handle. Ids rise and the map is
// sorted by them, which gives the order of the callbacks.
struct HttpClient::Transfer {
  RequestId id = 0;
  HttpRequest request;
  DoneCallback onDone;
  ProgressCallback onProgress;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  // The starting value is no possible count, so the first poll reports even 0 bytes.
  uint64_t reported = UINT64_MAX;  // bytes at the last progress call
  // Set by onBytes(), because curl itself reports only a write error when the callback stops a
  // transfer.
  bool tooLarge = false;
  bool done = false;     // ended; waiting to call back
  bool settled = false;  // settle() has waited for it once
  HttpResponse response;
  char errorText[CURL_ERROR_SIZE] = {0};
};

namespace {
HttpClient* gInstance = nullptr;
// Clients alive: the first sets curl up for the process and the last one cleans it up.
int gCurlUsers = 0;

size_t onBytes(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<HttpClient::Transfer*>(user);
  const size_t n = size * count;
  // With a limit of 10 and 8 bytes held, 2 more fit and 3 more end the transfer. The 8 stay in the
  // body.
  if (t->body.size() + n > t->request.maxBytes) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  return n;
}

// The scheme must be given in lower case, as only the address is lowered. An address that is
// nothing but the scheme fails.
bool hasScheme(std::string_view url, std::string_view scheme) {
  if (url.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  }
  return true;
}
}  // namespace

bool HttpClient::isWebAddress(std::string_view url) {
  std::string_view rest;
  if (hasScheme(url, "https://")) {
    rest = url.substr(8);
  } else if (hasScheme(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
  for (char c : url) {
    // The cast matters: where char is signed, bytes from 0x80 up are negative and would be refused
    // as control bytes.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;  // no spaces or control bytes
  }
  return true;
}

HttpClient::HttpClient() {
  if (gCurlUsers++ == 0) curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  gInstance = this;
}

HttpClient::~HttpClient() {
  for (auto& [id, t] : transfers_) {
    if (t->easy) {
      // Each easy handle leaves the multi handle before either is cleaned up, and its header list
      // is freed only after it.
      curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
      curl_easy_cleanup(t->easy);
    }
    curl_slist_free_all(t->headers);
  }
  transfers_.clear();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  if (--gCurlUsers == 0) curl_global_cleanup();
  // A client made later has taken over the instance and must keep it.
  if (gInstance == this) gInstance = nullptr;
}

HttpClient* HttpClient::instance() { return gInstance; }

HttpClient::RequestId HttpClient::send(HttpRequest request, DoneCallback onDone, ProgressCallback onProgress) {
  auto t = std::make_unique<Transfer>();
  t->id = nextId_++;
  t->request = std::move(request);
  t->onDone = std::move(onDone);
  t->onProgress = std::move(onProgress);
  const RequestId id = t->id;
  const HttpRequest& r = t->request;

  if (!isWebAddress(r.url) || (r.method != "GET" && r.method != "POST")) {
    // Not called back from here: the next poll() finds it done and reports it like any other
    // ending.
    t->done = true;
    t->response.error = isWebAddress(r.url) ? "unsupported method " + r.method : "refused address";
    transfers_.emplace(id, std::move(t));
    return id;
  }

  CURL* e = curl_easy_init();
  t->easy = e;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  // curl takes 0 as no limit at all, so at least 1 ms is passed.
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, r.timeoutMs));
  // Connecting never gets longer than the whole request: 20000 with a total of 5000 becomes 5000.
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, std::min(r.connectTimeoutMs, r.timeoutMs)));
  // Stops early when the announced length is too large; onBytes() catches replies that announce
  // none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Pelloria/1.1.4");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBytes);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (r.method == "POST") {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // curl does not copy the body. It reads from t->request, which stays in place when the pointer
    // moves into the map.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    // Redirects are followed for GET only; a POST answered with 302 ends as the error "HTTP 302".
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  }
  // No "Expect: 100-continue" wait before a body.
  t->headers = curl_slist_append(t->headers, "Expect:");
  for (const auto& h : r.headers) {
    // A line break inside a header would start another header line, so such an entry is left out.
    if (h.find('\r') == std::string::npos && h.find('\n') == std::string::npos) {
      t->headers = curl_slist_append(t->headers, h.c_str());
    }
  }
  // The list is not copied either, so it is freed only after the easy handle.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
  transfers_.emplace(id, std::move(t));
  return id;
}

HttpClient::RequestId HttpClient::postJson(const std::string& url, const nlohmann::json& body, DoneCallback onDone,
                                           long timeoutMs) {
  HttpRequest r;
  r.method = "POST";
  r.url = url;
  // Text that is not valid UTF-8 gets replacement characters; by default dump() would throw.
  r.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  r.headers = {"Content-Type: application/json", "Accept: application/json"};
  r.timeoutMs = timeoutMs;
  return send(std::move(r), std::move(onDone));
}

HttpClient::RequestId HttpClient::download(const std::string& url, DoneCallback onDone, ProgressCallback onProgress,
                                           std::size_t maxBytes) {
  HttpRequest r;
  r.url = url;
  r.maxBytes = maxBytes;
  return send(std::move(r), std::move(onDone), std::move(onProgress));
}

// May be called from a progress or done callback: poll() looks each id up again before using it.
void HttpClient::cancel(RequestId id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  Transfer& t = *it->second;
  if (t.easy) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    curl_easy_cleanup(t.easy);
  }
  curl_slist_free_all(t.headers);
  transfers_.erase(it);
}

std::size_t HttpClient::pendingCount() const { return transfers_.size(); }

void HttpClient::collectFinished() {
  auto* multi = static_cast<CURLM*>(multi_);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    // Leads from curl's handle back to the Transfer that send() stored with it.
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    if (!t) continue;
    const CURLcode code = msg->data.result;
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    HttpResponse& res = t->response;
    res.status = status;
    if (code == CURLE_OK) {
      // For curl a 404 is a completed exchange, so the status decides here. Such a reply keeps its
      // body and gets the error "HTTP 404".
      res.ok = status >= 200 && status < 300;
      if (!res.ok) res.error = "HTTP " + std::to_string(status);
    } else if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      res.error = "reply larger than " + std::to_string(t->request.maxBytes) + " bytes";
    } else {
      res.timedOut = code == CURLE_OPERATION_TIMEDOUT;
      // The buffer holds the more detailed text but can be empty; then the general text for the
      // code is used.
      res.error = t->errorText[0] ? t->errorText : curl_easy_strerror(code);
    }
    t->done = true;
    // msg is no longer valid after this, which is why its result was copied above. The easy handle
    // itself stays until poll() has asked it for the length.
    curl_multi_remove_handle(multi, t->easy);
  }
}

void HttpClient::settle(int maxMillis) {
  auto* multi = static_cast<CURLM*>(multi_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMillis);
  auto waiting = [&] {
    return std::any_of(transfers_.begin(), transfers_.end(),
                       [](const auto& entry) { return !entry.second->done && !entry.second->settled; });
  };
  while (waiting() && std::chrono::steady_clock::now() < deadline) {
    int running = 0;
    curl_multi_perform(multi, &running);
    collectFinished();
    // Sleeps until a socket stirs or 5 ms pass instead of spinning, so the deadline can be overrun
    // by about that much.
    if (waiting()) curl_multi_poll(multi, nullptr, 0, 5, nullptr);
  }
  // Also marks those still running, so a stalled request is not waited for again, while one sent
  // later is.
  for (auto& entry : transfers_) entry.second->settled = true;
}

void HttpClient::poll() {
  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  collectFinished();

  // Progress of everything that moved, then the ends, each in the order the requests were made.
  std::vector<RequestId> ids;
  ids.reserve(transfers_.size());
  // Callbacks may send or cancel and so change the map; the loops therefore walk a copy of the
  // ids. Requests made meanwhile wait for the next poll.
  for (const auto& [id, t] : transfers_) ids.push_back(id);
  for (RequestId id : ids) {
    auto it = transfers_.find(id);
    if (it == transfers_.end() || !it->second->easy || !it->second->onProgress) continue;
    Transfer& t = *it->second;
    // An ended transfer still has its easy handle here, so its last bytes are reported before its
    // end.
    const uint64_t loaded = t.body.size();
    if (loaded == t.reported) continue;
    curl_off_t total = -1;
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    t.reported = loaded;
    auto progress = t.onProgress;  // the callback may cancel this request
    // curl gives -1 for an unknown length, which is passed on as 0.
    progress(loaded, total > 0 ? static_cast<uint64_t>(total) : 0);
  }
  for (RequestId id : ids) {
    auto it = transfers_.find(id);
    if (it == transfers_.end() || !it->second->done) continue;
    std::unique_ptr<Transfer> t = std::move(it->second);
    // Out of the map before its callback runs, so cancelling its own id there does nothing and the
    // response stays valid until the callback returns.
    transfers_.erase(it);
    if (t->easy) curl_easy_cleanup(t->easy);
    curl_slist_free_all(t->headers);
    t->response.body = std::move(t->body);
    if (!t->response.ok) {
      // The query may carry tokens: it stays out of the log.
      const std::string where = t->request.url.substr(0, t->request.url.find('?'));
      trace("http: {} {} failed: {}", t->request.method, where, t->response.error);
    }
    if (t->onDone) t->onDone(t->response);
  }
}

}  // namespace platform
