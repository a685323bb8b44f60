// The server link over HTTP.
#include "network/connectors/HttpConnector.h"

#include <cctype>

#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/net/HttpClient.h"

namespace pelloria {
namespace {

// Carries the connector's commands over the shared HTTP client and ends each request in onReply or
// onTransportError. sendRequest builds the POST or GET and gives it a local number, and onDone
// accepts an outcome only while that number is current. abandonRequest clears the number, so an
// outcome that still arrives afterwards is dropped.
std::string percentEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Works on single bytes, so a multi-byte character becomes several escapes. A space is byte 32:
  // 32 >> 4 is 2 and 32 & 15 is 0, giving %20.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

std::string dumpText(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The service name: the address's last path part (the query, which may carry ids, stays out).
std::string serviceOf(const std::string& url) {
  // With no '?' the whole text is kept. "x/get_friends_progress?a=1" yields
  // "get_friends_progress".
  const std::string path = url.substr(0, url.find('?'));
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

HttpConnector::HttpConnector(std::string baseUrl, std::string method)
    : NetworkConnector(std::move(baseUrl)), method_(std::move(method)) {}

// Done here because the base destructor could no longer reach this class's abandonRequest.
HttpConnector::~HttpConnector() {
  abandonRequest();
  platform::Tweener::killDelayedCallsOf(this);
}

void HttpConnector::sendRequest(const nlohmann::ordered_json& params, const std::string& url) {
  platform::HttpRequest request;
  request.timeoutMs = TRANSPORT_TIMEOUT_MS;
  request.headers = {"Accept: application/json"};
  if (method_ == METHOD_POST) {
    request.method = "POST";
    request.url = url;
    request.body = dumpText(params);
    request.headers.push_back("Content-Type: application/json");
  } else {
    request.method = "GET";
    request.url = url;
    // An address that already has a query is continued with '&'.
    char separator = url.find('?') == std::string::npos ? '?' : '&';
    if (params.is_object()) {
      for (auto it = params.begin(); it != params.end(); ++it) {
        // Texts go in without JSON quotes, other values as JSON: "a b" becomes a%20b and [1,2]
        // becomes %5B1%2C2%5D.
        const std::string value = it.value().is_string() ? it.value().get<std::string>() : dumpText(it.value());
        request.url += separator + percentEncode(it.key()) + "=" + percentEncode(value);
        separator = '&';
      }
    }
  }
  service_ = serviceOf(url);
  // Bodies may carry receipts or tokens: only the service and the size are traced.
  platform::trace("network: {} sent ({} bytes)", service_,
                  request.method == "POST" ? request.body.size() : request.url.size());

  const uint64_t id = nextLocalId_++;
  // Recorded on both paths below, since onDone drops an outcome whose number is not the current
  // one.
  requestId_ = id;
  platform::HttpClient* client = platform::HttpClient::instance();
  if (!client) {
    // Reported at the next frame, like any other transport failure.
    platform::Tweener::delayedCall(
        0, platform::ListenerId{this, "noHttpClient"}, [this, id] { onDone(id, 0, false, {}, "no HTTP client"); },
        lifeToken());
    return;
  }
  // The callback holds a bare `this`, so the token has to be checked before any member is touched.
  std::weak_ptr<void> alive = lifeToken();
  clientRequestId_ = client->send(std::move(request), [this, alive, id](const platform::HttpResponse& response) {
    if (alive.expired()) return;
    onDone(id, response.status, response.ok, response.body, response.error);
  });
}

// Covers both ways a request can be pending: a transfer in the client, or the delayed report that
// there is no client. Calling it with nothing in flight does nothing.
void HttpConnector::abandonRequest() {
  if (!requestId_) return;
  if (clientRequestId_) {
    if (platform::HttpClient* client = platform::HttpClient::instance()) client->cancel(*clientRequestId_);
  }
  platform::Tweener::killDelayedCallsTo(platform::ListenerId{this, "noHttpClient"});
  requestId_.reset();
  clientRequestId_.reset();
}

void HttpConnector::onDone(uint64_t requestId, long status, bool ok, const std::string& body,
                           const std::string& error) {
  if (!requestId_ || *requestId_ != requestId) {
    platform::trace("network: a late outcome of an abandoned request; dropped");
    return;
  }
  // Cleared before the outcome is reported: onReply and onTransportError finish the command and
  // may start the next request at once, whose numbers would be wiped by clearing later.
  requestId_.reset();
  clientRequestId_.reset();
  if (ok) {
    platform::trace("network: {} answered ({} bytes)", service_, body.size());
    onReply(body);
    return;
  }
  // An error status fails the command with it; a transfer that broke after a good status
  // fails with the HTTP layer's own reason.
  if (status != 0 && (status < 200 || status >= 300)) {
    platform::trace("network: {} HTTP Status: {}", service_, status);
    onTransportError("HTTP Status: " + std::to_string(status));
    return;
  }
  platform::trace("network: {} failed: {}", service_, error);
  // An empty reason is replaced, so the command is not failed with a blank text.
  onTransportError(error.empty() ? std::string("transport failure") : error);
}

}  // namespace pelloria
