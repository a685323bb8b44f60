// The HTTP client against the loopback server: round trips, failures, timeouts, cancelling.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/core/Trace.h"
#include "platform/net/HttpClient.h"
#include "support/LoopbackHttpServer.h"

using pelloria::test::LoopbackHttpServer;
using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResponse;
using Reply = LoopbackHttpServer::Reply;

namespace {

// Fills in just the method, the address and the body. The limits, such as maxBytes and timeoutMs,
// keep the values HttpRequest starts with, and a test that wants its own writes it into the
// returned request before sending.
HttpRequest req(const std::string& method, const std::string& url, const std::string& body = "") {
  HttpRequest r;
  r.method = method;
  r.url = url;
  r.body = body;
  return r;
}

// Polls like the frame loop until the condition holds (or 10 seconds pass).
template <class Pred>
bool pumpUntil(HttpClient& client, Pred done) {
  // The steady clock keeps the limit at 10 seconds even if the wall clock is set meanwhile. The
  // condition is tested ahead of the deadline, so a reply delivered by the last poll still counts,
  // and a condition that already holds returns true without a poll.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    client.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Each test gets its own server and client, so routes and seen requests don't carry over. The
// server is declared before the client because members are destroyed in reverse order: the client
// goes first, while the server its requests talk to still exists. Trace capture ends in TearDown,
// before either is destroyed.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Trace::startCapture(); }
  void TearDown() override { platform::Trace::stopCapture(); }
  // Sends and waits for the one reply.
  HttpResponse fetch(HttpRequest request) {
    std::optional<HttpResponse> got;
    client.send(std::move(request), [&](const HttpResponse& r) { got = r; });
    // EXPECT and not ASSERT, since gtest's fatal checks can't be used in a method that returns a
    // value. A wait that runs out is recorded as a failure, and the caller gets an empty response.
    EXPECT_TRUE(pumpUntil(client, [&] { return got.has_value(); }));
    return got.value_or(HttpResponse{});
  }
  LoopbackHttpServer server;
  HttpClient client;
};

TEST_F(HttpClientTest, JsonPostRoundTrip) {
  // The request's body is spliced into the answer as it stands, so it has to be valid JSON itself
  // or the parse below throws.
  server.route("POST", "/rest/services/echo", [](const LoopbackHttpServer::Seen& seen) {
    return Reply::json("{\"status\":{\"success\":true},\"echo\":" + seen.body + "}");
  });
  EXPECT_EQ(HttpClient::instance(), &client);
  std::optional<HttpResponse> got;
  // True for as long as postJson runs. A handler called from inside that call would see it and
  // fail the test, which pins the rule that handlers run later, from poll.
  bool inSend = true;
  client.postJson(server.url("/rest/services/echo"), {{"metadata", {{"id", 7}}}, {"name", "Хомяк"}},
                  [&](const HttpResponse& r) {
                    EXPECT_FALSE(inSend);
                    got = r;
                  });
  inSend = false;
  ASSERT_TRUE(pumpUntil(client, [&] { return got.has_value(); }));
  EXPECT_TRUE(got->ok);
  EXPECT_EQ(got->status, 200);
  auto reply = nlohmann::json::parse(got->body);
  EXPECT_EQ(reply["echo"]["metadata"]["id"], 7);
  EXPECT_EQ(reply["echo"]["name"], "Хомяк");

  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].headers["content-type"], "application/json");
  // An Expect header lets an HTTP client hold its body back until the server agrees; the post has
  // to go out without it.
  EXPECT_EQ(seen[0].headers.count("expect"), 0u);
  EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, DownloadReportsItsBytes) {
  const std::string file(300000, 'x');
  server.route("GET", "/assets/level_screen.zip", Reply::bytes(file, "application/zip"));
  std::vector<std::pair<uint64_t, uint64_t>> progress;
  std::optional<HttpResponse> got;
  client.download(
      server.url("/assets/level_screen.zip?ver=1.1.4"), [&](const HttpResponse& r) { got = r; },
      [&](uint64_t loaded, uint64_t total) { progress.emplace_back(loaded, total); });
  ASSERT_TRUE(pumpUntil(client, [&] { return got.has_value(); }));
  EXPECT_TRUE(got->ok);
  EXPECT_EQ(got->body, file);
  ASSERT_FALSE(progress.empty());
  // Strictly greater, so a repeated count fails as well as a falling one. With a single report the
  // loop doesn't run, and the next check alone judges it.
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i].first, progress[i - 1].first);
  EXPECT_EQ(progress.back(), std::make_pair(uint64_t{file.size()}, uint64_t{file.size()}));
  // The route was registered without a query and still matched, so the server compares the path
  // alone and keeps "ver=1.1.4" apart.
  EXPECT_EQ(server.requests().at(0).query, "ver=1.1.4");
}

TEST_F(HttpClientTest, FailuresAreReportedAsFailures) {
  server.route("POST", "/fail", Reply::error(500));
  server.route("GET", "/cut", Reply::cutOff(std::string(5000, 'y')));
  server.route("GET", "/big", Reply::bytes(std::string(5000, 'z'), "application/octet-stream"));
  server.route("GET", "/stall", Reply::stall());
  // One way to fail and what the reply must then say. Status 0 stands for a request that ended
  // without an HTTP status. An empty error text accepts whatever wording comes, since find("")
  // succeeds at position 0; the check for a non-empty error still applies.
  struct Row {
    const char* what;
    HttpRequest request;
    long status;
    bool timedOut;
    const char* error;
  };
  HttpRequest small = req("GET", server.url("/big"));
  // The body has 5000 bytes, so this limit is passed after the status has come in: the row expects
  // 200 together with ok being false.
  small.maxBytes = 1000;
  HttpRequest slow = req("GET", server.url("/stall"));
  // Far below the 10 seconds of pumpUntil, so the request's own timeout ends it and not the
  // helper's.
  slow.timeoutMs = 300;
  const Row rows[] = {
      {"server error", req("POST", server.url("/fail"), "{}"), 500, false, "HTTP 500"},
      {"no route", req("GET", server.url("/nothing")), 404, false, "HTTP 404"},
      {"cut off", req("GET", server.url("/cut")), 200, false, ""},
      {"too large", small, 200, false, "larger than 1000"},
      {"timeout", slow, 0, true, ""},
      {"nobody listening", req("GET", "http://127.0.0.1:1/x"), 0, false, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    HttpResponse got = fetch(r.request);
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.status, r.status);
    EXPECT_EQ(got.timedOut, r.timedOut);
    EXPECT_FALSE(got.error.empty());
    EXPECT_NE(got.error.find(r.error), std::string::npos) << got.error;
  }
  // A failed request still hands over the body that came with the 500.
  EXPECT_EQ(fetch(req("POST", server.url("/fail"), "{}")).body, "{\"error\":\"server\"}");
}

// A headless frame waits for the replies of new requests, so the next poll calls them back
// however slow the server is to answer; a stalled request holds one settle only, to its bound.
TEST_F(HttpClientTest, SettleWaitsOnceForEachNewRequest) {
  Reply slow = Reply::bytes("late", "text/plain");
  slow.delayMs = 150;
  server.route("GET", "/late", slow);
  server.route("GET", "/stall", Reply::stall());
  std::optional<HttpResponse> late, stalled;
  client.send(req("GET", server.url("/late")), [&](const HttpResponse& r) { late = r; });
  client.send(req("GET", server.url("/stall")), [&](const HttpResponse& r) { stalled = r; });
  const auto start = std::chrono::steady_clock::now();
  client.settle(600);
  const auto waited = std::chrono::steady_clock::now() - start;
  client.poll();
  ASSERT_TRUE(late.has_value());
  EXPECT_EQ(late->body, "late");
  EXPECT_FALSE(stalled.has_value());
  // The late reply alone would have ended the wait after about 150 ms, so reaching 550 shows that
  // the stalled request held it. The 50 ms below the bound of 600 leave room for coarse timers.
  EXPECT_GE(waited, std::chrono::milliseconds(550)) << "the stall was waited for up to the bound";

  // The stalled request has used up its one wait. The limit of 300 ms is half the bound, which
  // tells a quick return from a second full wait even on a busy machine.
  const auto again = std::chrono::steady_clock::now();
  client.settle(600);
  EXPECT_LT(std::chrono::steady_clock::now() - again, std::chrono::milliseconds(300)) << "not a second time";
  EXPECT_FALSE(stalled.has_value());
  server.releaseStalls();
  EXPECT_TRUE(pumpUntil(client, [&] { return stalled.has_value(); }));
}

TEST_F(HttpClientTest, OnlyWebAddressesAreFetched) {
  struct Row {
    const char* url;
    bool web;
  };
  const Row rows[] = {
      {"http://example.com/a.png", true},
      {"HTTPS://example.com/a.png", true},
      {"https://127.0.0.1:8080/x?y=1", true},
      {"file:///etc/passwd", false},
      {"ftp://example.com/a.png", false},
      {"javascript:alert(1)", false},
      {"http://", false},
      {"http:///etc/passwd", false},
      {"https://exa mple.com/", false},
      {"https://example.com/\nHost: evil", false},
      {"/local/file.png", false},
      {"", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.url);
    EXPECT_EQ(HttpClient::isWebAddress(r.url), r.web);
    // Addresses that pass are only classified and not fetched, so the test contacts no outside
    // host.
    if (r.web) continue;
    HttpResponse got = fetch(req("GET", r.url));
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.error, "refused address");
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
  server.route("GET", "/stall", Reply::stall());
  server.route("GET", "/ok", Reply::json("{}"));
  int calls = 0;
  auto stalled = client.download(server.url("/stall"), [&](const HttpResponse&) { ++calls; });
  // A reply whose handler cancels another request still on its way.
  HttpClient::RequestId second = 0;
  bool firstDone = false;
  // The handler captures second by reference and reads it when poll runs it, by which time the
  // download below has set it. Captured by value it would still be 0, and the other request would
  // call back.
  client.download(server.url("/ok"), [&](const HttpResponse&) {
    firstDone = true;
    client.cancel(second);
  });
  second = client.download(server.url("/stall"), [&](const HttpResponse&) { ++calls; });
  client.cancel(stalled);
  client.cancel(9999);  // unknown: ignored
  ASSERT_TRUE(pumpUntil(client, [&] { return firstDone; }));
  server.releaseStalls();
  // Gives the released replies time to reach the client, so that the next poll would deliver them
  // if cancelling had merely put them off.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  client.poll();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(client.pendingCount(), 0u);

  // Two that end in the same poll (refused at once): the first's handler cancels the second.
  HttpClient::RequestId later = 0;
  // Both results are already waiting when poll starts, so cancelling has to work on a finished
  // request too. The first handler runs before the second, and by then later holds its id.
  client.download("ftp://a", [&](const HttpResponse&) { client.cancel(later); });
  later = client.download("ftp://b", [&](const HttpResponse&) { ++calls; });
  client.poll();
  EXPECT_EQ(calls, 0);
}

TEST(HttpClientLife, DestroyingTheClientDropsItsRequests) {
  LoopbackHttpServer server;
  server.route("GET", "/stall", Reply::stall());
  int calls = 0;
  {
    // The inner scope ends the client with a request still open and its stall not released. The
    // server is declared outside, so it outlives the client.
    HttpClient client;
    client.download(server.url("/stall"), [&](const HttpResponse&) { ++calls; });
    client.poll();
  }
  EXPECT_EQ(HttpClient::instance(), nullptr);
  EXPECT_EQ(calls, 0);
}

}  // namespace
