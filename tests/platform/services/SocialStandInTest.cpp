// The social network's stand-in: sessions, graph replies and dialogs as scripted, each answer
// in a later frame than its call, and the journal lines in order.
#include "platform/services/SocialStandIn.h"

#include "tests/platform/services/StandInFixture.h"

namespace platform {
namespace {

using nlohmann::json;
using testing::StandInTest;

// Plays named steps against a scripted social network and compares the answers, stamped with their
// frame, and the journal entries with a table. Each answer is turned into a short text by one of
// two helpers, for session results and for graph or dialog replies, so the table can spell out a
// whole conversation. Answers arrive while frames pass, so a step without a later tick shows just
// its own call. Two further tests cover the journal's arguments and the messages for bad sections.
const json kAccount = {{"id", "100"}, {"firstName", "Ann"}};
// The ids are out of order on purpose of the checks: 5, 9, 7 must come back in this order, which a
// sorted list would not show.
const json kFriends = json::array(
    {{{"id", "5"}, {"firstName", "Bo"}}, {{"id", "9"}, {"firstName", "Cy"}}, {{"id", "7"}, {"firstName", "Di"}}});

struct SocialCase {
  const char* what;
  json section;
  std::vector<std::string> steps;
  std::vector<std::string> reports;
  std::vector<std::string> journal;  // names only
};

TEST_F(StandInTest, SocialAnswersAsScripted) {
  // Timing in the table: 100 ms of delay is 6 frames, so the delayed answers carry frame 6.
  // Opening at frame 0 answers at 1, and the "session opened" status follows at 2, ahead of the
  // answers to calls made at frame 1. Ids for posted objects count up from 1, and a refused one
  // uses none up: the story gets "2" after a trophy that was accepted, but "1" after one that was
  // refused.
  const std::vector<SocialCase> cases = {
      {"default: no open session, opening answers an error, the graph answers errors",
       json::object(),
       {"open", "tick", "me", "tick"},
       {"0 > open", "1 open error", "1 > me", "2 me error"},
       {"call openSession", "report openSession", "call graph", "report graph"}},
      {"an account whose session opens: publish, the player and the friends",
       {{"account", kAccount}, {"openSession", "success"}, {"friends", kFriends}},
       {"open", "tick", "publish", "me", "friends", "tick 2"},
       {"0 > open", "1 open success", "1 > publish", "1 > me", "1 > friends", "2 status session opened",
        "2 publish success", "2 me {\"first_name\":\"Ann\",\"id\":\"100\"}",
        "2 friends {\"data\":[{\"first_name\":\"Bo\",\"id\":\"5\"},{\"first_name\":\"Cy\",\"id\":\"9\"},"
        "{\"first_name\":\"Di\",\"id\":\"7\"}]}"},
       {"call openSession", "report openSession", "call requestPublish", "call graph", "call graph", "report status",
        "report requestPublish", "report graph", "report graph"}},
      {"a stored session answers after its delay; no friends is an empty list",
       {{"account", kAccount}, {"sessionOpen", true}, {"delayMs", 100}},
       {"me", "friends", "tick 6"},
       {"0 > me", "0 > friends", "6 me {\"first_name\":\"Ann\",\"id\":\"100\"}", "6 friends {\"data\":[]}"},
       {"call graph", "call graph", "report graph", "report graph"}},
      {"\"/me\" answers an error",
       {{"account", kAccount}, {"sessionOpen", true}, {"me", "error"}},
       {"me", "tick"},
       {"0 > me", "1 me error"},
       {"call graph", "report graph"}},
      {"a silent \"/me\" never answers",
       {{"account", kAccount}, {"sessionOpen", true}, {"me", "silent"}},
       {"me", "tick 600"},
       {"0 > me"},
       {"call graph"}},
      {"the player cancels",
       {{"openSession", "cancel"}},
       {"open", "tick", "publish", "tick"},
       {"0 > open", "1 open cancel", "1 > publish", "2 publish error"},
       {"call openSession", "report openSession", "call requestPublish", "report requestPublish"}},
      {"other paths: an unknown GET fails, a trophy object and a story get ids",
       {{"sessionOpen", true}},
       {"other", "trophy", "story", "tick"},
       {"0 > other", "0 > trophy", "0 > story", "1 other error", "1 trophy {\"id\":\"1\"}", "1 story {\"id\":\"2\"}"},
       {"call graph", "call graph", "call graph", "report graph", "report graph", "report graph"}},
      {"a refused trophy object",
       {{"sessionOpen", true}, {"trophyObject", "error"}},
       {"trophy", "story", "tick"},
       {"0 > trophy", "0 > story", "1 trophy error", "1 story {\"id\":\"1\"}"},
       {"call graph", "call graph", "report graph", "report graph"}},
      {"the several-friends dialog chooses all friends but the excluded; the one-friend form answers nothing",
       {{"sessionOpen", true}, {"friends", kFriends}},
       {"multi", "single", "tick 3"},
       {"0 > multi", "0 > single", "1 dialog {\"params\":\"to%5B0%5D=5&to%5B1%5D=7\"}"},
       {"call dialog", "call dialog", "report dialog"}},
      {"chosen ids never include an excluded one",
       {{"sessionOpen", true}, {"friends", kFriends}, {"requestDialog", {{"choose", {"9", 7}}}}},
       {"multi", "tick"},
       {"0 > multi", "1 dialog {\"params\":\"to%5B0%5D=7\"}"},
       {"call dialog", "report dialog"}},
      {"a cancelled dialog answers nothing; so does the share dialog",
       {{"sessionOpen", true}, {"friends", kFriends}, {"requestDialog", "cancel"}},
       {"multi", "share", "tick 3"},
       {"0 > multi", "0 > share"},
       {"call dialog", "call dialog"}},
      {"closing the session: the graph fails from then on",
       {{"account", kAccount}, {"sessionOpen", true}},
       {"close", "me", "tick"},
       {"0 > close", "0 > me", "1 status session closed", "1 me error"},
       {"call closeSession", "call graph", "report status", "report graph"}},
      {"unsupported: opening fails",
       {{"supported", false}, {"openSession", "success"}},
       {"open", "tick"},
       {"0 > open", "1 open error"},
       {"call openSession", "report openSession"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startCase();
    SocialStandIn social(script<SocialStandIn>(c.section), journal);
    // Status texts go into the same list as the answers, which lets the table check that a status
    // comes before or after a given answer.
    social.setListener({[this](const std::string& text) { note("status " + text); }});
    // Makes a session callback labelled with the step's word. The label is kept as a bare pointer
    // until a later frame, so it must be a string literal, as in the calls below.
    auto session = [this](const char* what) {
      return SocialClient::SessionAnswer([this, what](SocialClient::SessionResult result, const std::string&) {
        note(fmt::format("{} {}", what, sessionResultName(result)));
      });
    };
    // Shortens any error to the word "error", so the table doesn't depend on error texts. Other
    // answers are dumped whole; nlohmann::json sorts object keys, which is why "first_name" stands
    // before "id" in the expected text.
    auto reply = [this](const char* what) {
      return SocialClient::ReplyAnswer([this, what](const json& answer) {
        note(fmt::format("{} {}", what, answer.contains("error") ? "error" : answer.dump()));
      });
    };
    const json fields = {{"fields", "id, first_name"}};
    // The actions capture the local objects by reference. That holds because the ticks that
    // deliver answers run inside this call, while social and the helpers are still alive.
    run(c.steps,
        {{"open", [&] { social.openSessionWithReadPermissions({"user_friends"}, session("open")); }},
         {"publish", [&] { social.requestPublishPermissions({"publish_actions"}, session("publish")); }},
         {"close", [&] { social.closeSessionAndClearToken(); }},
         {"me", [&] { social.graphRequest("/me", fields, "GET", reply("me")); }},
         {"friends", [&] { social.graphRequest("/me/friends", fields, "GET", reply("friends")); }},
         {"other", [&] { social.graphRequest("/me/photos", json::object(), "GET", reply("other")); }},
         {"trophy",
          [&] {
            // The posted paths have no leading slash, unlike the "/me" requests above, and must be
            // recognised in that form.
            social.graphRequest("me/objects/pelloria:trophy", {{"object", "{}"}}, "POST", reply("trophy"));
          }},
         {"story",
          [&] {
            social.graphRequest("me/pelloria:complete", {{"level", "{}"}}, "POST", reply("story"));
          }},
         {"multi",
          [&] {
            // The exclusion decides the answer. Of the friends 5, 9 and 7, the 9 is left out and
            // the rest are numbered anew, giving to[0]=5 and to[1]=7 with the brackets
            // percent-encoded. When the script chooses 9 and 7, the 9 is still dropped and 7
            // becomes to[0]. That script also gives 7 as a number, so ids are accepted as text or
            // number.
            social.dialog("apprequests",
                          {{"method", "apprequests"},
                           {"title", "A life"},
                           {"message", "Help"},
                           {"frictionless", true},
                           {"exclude_ids", {"9"}}},
                          reply("dialog"));
          }},
         {"single",
          [&] {
            // A "to" field makes this the one-friend form. It is journaled as a call but gets no
            // answer, even when the script has friends to choose from.
            social.dialog("apprequests", {{"method", "apprequests"}, {"message", "Hi"}, {"to", "5"}}, reply("dialog"));
          }},
         {"share", [&] {
            // Shares the "dialog" label with the request dialogs, so an unexpected answer here
            // would show up as an extra "dialog" entry.
            social.dialog("share_open_graph", {{"method", "share_open_graph"}}, reply("dialog"));
          }}});
    EXPECT_EQ(reports, c.reports);
    // Compares names without arguments to keep the table readable; the next test checks the
    // arguments themselves.
    EXPECT_EQ(names("social"), c.journal);
  }
}

TEST_F(StandInTest, SocialJournalLinesCarryTheArgumentsInOrder) {
  SocialStandIn social(script<SocialStandIn>({{"account", kAccount}, {"sessionOpen", true}}), journal);
  EXPECT_TRUE(social.isSupported());
  // A session stored in the script is open from construction, so no tick is needed before asking.
  EXPECT_TRUE(social.isSessionOpen()) << "answered at once";
  social.init("123456789");
  // No callback is given, yet the answer must still be journaled, as the last expected line shows.
  social.graphRequest("/me", {{"fields", "id, first_name"}}, "GET", nullptr);
  // The keys are passed as "to", "message" but expected as "message", "to", because the JSON
  // object sorts them. "In order" is about the position of the arguments, not the keys inside one.
  social.dialog("apprequests", {{"to", "5"}, {"message", "Hi"}});
  // One frame is enough for the graph answer; the dialog has a "to" field and so adds no report.
  ticks(1);
  EXPECT_EQ(brief("social"),
            (std::vector<std::string>{"call init [\"123456789\"]",
                                      "call graph [\"/me\",{\"fields\":\"id, first_name\"},\"GET\"]",
                                      "call dialog [\"apprequests\",{\"message\":\"Hi\",\"to\":\"5\"}]",
                                      "report graph [\"/me\",{\"first_name\":\"Ann\",\"id\":\"100\"}]"}));
}

TEST_F(StandInTest, SocialSectionFaultsNameTheKey) {
  // Each message gives the full path to the fault, down to the list index in "section.friends[0]",
  // so a wrong script can be corrected from the message alone. An account without an id is a
  // fault, while one without an id's digits is a different one.
  const std::vector<std::pair<json, std::string>> cases = {
      {{{"account", {{"id", "12a"}}}}, "services fixture: section.account.id must be decimal digits"},
      {{{"account", {{"firstName", "Ann"}}}}, "services fixture: section.account.id is missing"},
      {{{"me", "loud"}}, "services fixture: section.me must be one of \"account\", \"error\", \"silent\""},
      {{{"friends", {{{"id", "1"}, {"name", "x"}}}}},
       "services fixture: section.friends[0] has an unknown key \"name\""},
      {{{"requestDialog", {{"choose", "5"}}}}, "services fixture: section.requestDialog.choose must be a list of ids"},
      {{{"requestDialog", "some"}}, "services fixture: section.requestDialog must be one of \"all\", \"cancel\""},
      {{{"delayMs", "soon"}}, "services fixture: section.delayMs must be a whole number of 0 or more"},
  };
  for (const auto& [section, message] : cases) {
    // The rows have no names, so the section itself is printed to tell which one failed.
    SCOPED_TRACE(section.dump());
    EXPECT_EQ(fault<SocialStandIn>(section), message);
  }
}

}  // namespace
}  // namespace platform
