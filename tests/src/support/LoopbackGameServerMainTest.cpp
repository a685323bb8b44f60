// The seeded loopback server program as a process: its fixture's accounts, mail, files and
// faults answer the game's requests, every request becomes a journal line, and a fixture that
// cannot serve stops it with status 2 and the fault.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/HttpClient.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/TestPictures.h"

namespace pelloria {
namespace {

using nlohmann::json;
using test::ChildProcess;
using test::TempDir;

// Runs the server program as a child process and talks to it with the game's own HTTP client.
// start writes the fixture, launches the program and takes the base address from the line it
// prints; post and get need that address, so they come after a successful start. Both hand their
// pending reply to wait, which drives the client until the answer arrives, and object unwraps the
// part of a reply that the tests compare. One test walks through a fully seeded server, the other
// feeds the program fixtures it must refuse.
const std::string kProgram = PELLORIA_BUILD_DIR "/tests/pelloria_loopback_server";
// Goes before the service name in a post. Paths given to get are used as they stand.
const std::string kServices = "/Pelloria.Server.WS/rest/services/";

class SeededServerTest : public ::testing::Test {
 protected:
  // Starts the program on the fixture; false when it gave no address.
  bool start(const json& fixture) {
    // The program gets the fixture as a path, so the file has to exist before the process is
    // launched.
    TempDir::write(dir / "fixture.json", fixture.dump());
    server = std::make_unique<ChildProcess>(std::vector<std::string>{
        kProgram, "--fixture", (dir / "fixture.json").string(), "--journal", (dir / "server.jsonl").string()});
    auto url = server->waitForLine("serverURL ");
    // What follows the prefix on that line becomes the base address. Without such a line base
    // stays empty and start returns false.
    if (url) base = *url;
    return url.has_value();
  }
  // Takes the caller's optional by reference because the request's callback fills it while this
  // loop polls. After 5 seconds without an answer it returns a default response, so a stalled
  // server shows up as a failed expectation and not as a hanging test.
  platform::HttpResponse wait(std::optional<platform::HttpResponse>& reply) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!reply && std::chrono::steady_clock::now() < deadline) {
      http.poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return reply.value_or(platform::HttpResponse{});
  }
  platform::HttpResponse post(const std::string& service, const json& body) {
    std::optional<platform::HttpResponse> reply;
    http.postJson(base + kServices + service, body, [&](const platform::HttpResponse& r) { reply = r; });
    return wait(reply);
  }
  platform::HttpResponse get(const std::string& path) {
    std::optional<platform::HttpResponse> reply;
    http.download(base + path, [&](const platform::HttpResponse& r) { reply = r; });
    return wait(reply);
  }
  // Parsing is told not to throw: a body that is not JSON gives a null value, which then fails the
  // caller's comparison.
  static json object(const platform::HttpResponse& reply) {
    const json parsed = json::parse(reply.body, nullptr, false);
    return parsed.is_discarded() ? json() : parsed["status"]["object"];
  }

  // Declared first and so destroyed last, after the process object whose fixture and journal lie
  // in this folder.
  TempDir dir;
  std::unique_ptr<ChildProcess> server;
  std::string base;
  platform::HttpClient http;
};

TEST_F(SeededServerTest, ItsSeedAnswersAndEveryRequestIsAJournalLine) {
  // Both faults carry times 1, so each spoils the first matching request and lets the second
  // through. The requests below are made in pairs for that reason.
  const json fixture = {
      {"serverTime", "2015-04-01T09:00:00Z"},
      {"accounts",
       {{{"id", "200"},
         {"record", {{"highest_experiment_card", 1}, {"highest_level", 4}}},
         {"dailyGift", {{"start", "2015-03-31T09:00:00Z"}, {"cycle", 2}}}}}},
      {"messages", {{{"to", "100"}, {"from", "200"}, {"type", 1}, {"item", 1}}}},
      {"files",
       {{{"path", "/pictures/200.png"}, {"png", {{"width", 3}, {"height", 2}, {"color", "#ff8800"}}}},
        {{"path", "/catalogue/version.bin"}, {"base64", "AAEC"}}}},
      {"faults",
       {{{"service", "get_friends_highscores"}, {"fault", "httpError"}, {"status", 503}, {"times", 1}},
        {{"path", "/catalogue/version.bin"}, {"fault", "refuse"}, {"times", 1}}}}};
  ASSERT_TRUE(start(fixture)) << server->err;

  const auto progress = post("get_friends_progress", {{"friends_progress", {{{"account_id", "200"}}}}});
  // The record's highest_experiment_card comes back under the name highest_experiment, still with
  // the value 1.
  EXPECT_EQ(object(progress)["friends_progress"],
            json::parse(R"([{"account_id": "200", "highest_experiment": 1, "highest_level": 4}])"));
  EXPECT_EQ(json::parse(progress.body)["server_time"], "2015-04-01T09:00:00.000+00:00") << "a fixed clock";
  const json inbox = object(post("get_account_messages", {{"account_id", "100"}}));
  // Stops here when the inbox is empty, because the next line indexes its first message.
  ASSERT_EQ(inbox["messages"].size(), 1u);
  EXPECT_EQ(inbox["messages"][0]["account_id_from"], "200");

  const auto picture = get("/pictures/200.png");
  EXPECT_TRUE(picture.ok);
  // The fixture's colour has no alpha; the expected picture adds ff as the last byte, fully
  // opaque.
  EXPECT_EQ(picture.body, test::solidPng(3, 2, 0xff8800ff)) << "the picture's own bytes";

  const json scores = {{"experiment", 0}, {"level", 0}, {"friends_highscores", json::array()}};
  EXPECT_EQ(post("get_friends_highscores", scores).status, 503) << "the first request meets the fault";
  EXPECT_TRUE(post("get_friends_highscores", scores).ok) << "the second does not";
  // A refused request still gets a JSON body, with success false and a null object, in place of
  // the file.
  EXPECT_EQ(get("/catalogue/version.bin").body, R"({"status": {"success": false, "object": null}})");
  // The length is passed explicitly because the first byte is zero: built from the bare literal,
  // the string would be empty.
  EXPECT_EQ(get("/catalogue/version.bin").body, std::string("\x00\x01\x02", 3));

  const json sync = object(post("full_synchronization", {{"game", {{"account_id", "200"}}}}));
  EXPECT_EQ(sync["cycle_number"], 2) << "the account's daily gift comes with its record";

  std::vector<std::string> calls;
  // The text ends with a newline, so the last getline gives an empty line, which is skipped before
  // parsing.
  for (std::istringstream lines(TempDir::read(dir / "server.jsonl")); !lines.eof();) {
    std::string line;
    std::getline(lines, line);
    if (line.empty()) continue;
    const json parsed = json::parse(line);
    EXPECT_EQ(parsed["service"], "server");
    // Folds a journal line into the call and its first argument, as in "get_account_messages
    // {...}". A download has no arguments and stays "GET /pictures/200.png".
    calls.push_back(parsed["call"].get<std::string>() + (parsed["args"].empty() ? "" : " " + parsed["args"][0].dump()));
  }
  // Requests that met a fault are listed like the others, so both pairs appear twice, in the order
  // they were sent.
  EXPECT_EQ(calls, (std::vector<std::string>{R"(get_friends_progress {"friends_progress":[{"account_id":"200"}]})",
                                             R"(get_account_messages {"account_id":"100"})", "GET /pictures/200.png",
                                             "get_friends_highscores " + scores.dump(),
                                             "get_friends_highscores " + scores.dump(), "GET /catalogue/version.bin",
                                             "GET /catalogue/version.bin",
                                             R"(full_synchronization {"game":{"account_id":"200"}})"}));
  EXPECT_EQ(server->stop(), 0);
}

TEST_F(SeededServerTest, AFixtureThatCannotServeStopsItWithStatus2) {
  // A file that does exist beside the fixture. The "../cat.bin" case is therefore refused for its
  // path, while "dog.bin" is a proper name with no file behind it.
  TempDir::write(dir / "cat.bin", "meow");
  // Each fixture has one thing wrong, and its message names the place by section, index and field,
  // as in files[0].png.color. The text is searched for within the error output, so an entry may
  // give just the beginning of a longer message.
  const std::vector<std::pair<json, std::string>> cases = {
      {{{"time", "system"}}, "server fixture: unknown section \"time\""},
      {{{"serverTime", "noon"}}, "server fixture: serverTime must be an ISO 8601 date or ms since the epoch"},
      {{{"accounts", {{{"record", json::object()}}}}}, "server fixture: accounts[0].id is missing"},
      {{{"messages", {{{"to", "1"}, {"from", "2"}, {"type", 1}}}}}, "server fixture: messages[0].item is missing"},
      {{{"files", {{{"path", "/a"}, {"file", "../cat.bin"}}}}},
       "server fixture: files[0].file must name a file beside the fixture"},
      {{{"files", {{{"path", "/a"}, {"file", "dog.bin"}}}}}, "server fixture: files[0].file cannot be read"},
      {{{"files", {{{"path", "/a"}, {"text", "x"}, {"base64", "eA=="}}}}},
       "server fixture: files[0].path needs one of text, base64, file or png"},
      {{{"files", {{{"path", "/a"}, {"png", {{"color", "orange"}}}}}}},
       "server fixture: files[0].png.color must be #RRGGBB"},
      {{{"faults", {{{"service", "full_sync"}, {"fault", "stall"}}}}},
       "server fixture: faults[0].service names no service"},
      {{{"faults", {{{"service", "full_synchronization"}, {"fault", "slow"}}}}},
       "server fixture: faults[0].fault must be one of"},
      {{{"faults", {{{"path", "/a"}, {"fault", "reply"}}}}}, "server fixture: faults[0].body goes with \"reply\""},
  };
  for (const auto& [fixture, message] : cases) {
    SCOPED_TRACE(fixture.dump());
    TempDir::write(dir / "bad.json", fixture.dump());
    // No journal is named here; the program can do without that option.
    const auto r = ChildProcess::run({kProgram, "--fixture", (dir / "bad.json").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
  // A fixture file that does not exist ends with the same status as a faulty one.
  EXPECT_EQ(ChildProcess::run({kProgram, "--fixture", (dir / "none.json").string()}).status, 2);
  TempDir::write(dir / "good.json", R"({"files": [{"path": "/cat", "file": "cat.bin"}]})");
  // The counterpart to the refusals: the plain name of a file beside the fixture is accepted, and
  // the server comes up and prints its address.
  ChildProcess good({kProgram, "--fixture", (dir / "good.json").string()});
  EXPECT_TRUE(good.waitForLine("serverURL ").has_value()) << good.err;
}

}  // namespace
}  // namespace pelloria
