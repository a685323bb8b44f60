// The first advert network's stand-in: loads and shows as scripted, every report in a later
// frame than its call, a held advert closed by the test.
#include "platform/services/FirstAdNetworkStandIn.h"

#include "platform/display/Shape.h"
#include "tests/platform/services/StandInFixture.h"

namespace platform {
namespace {

using nlohmann::json;
using testing::StandInTest;

// Plays an advert's life from load through show to close against scripted sections, then checks
// the same states through direct calls. A load must be reported before a show has anything to
// display, and a show uses the loaded advert up. Reports wait for a later frame even when the call
// is made inside a frame. Steps and callbacks are noted with their frame numbers, and the journal
// is compared separately, so a call that gets no answer still leaves its entry there.
struct FirstAdCase {
  const char* what;
  json section;
  std::vector<std::string> steps;
  std::vector<std::string> reports;  // "frame > action" and "frame report"
  std::vector<std::string> journal;
};

TEST_F(StandInTest, FirstAdNetworkAnswersAsScripted) {
  // Times count from the call, not from the start: a show in frame 1 that closes after 500 ms ends
  // in frame 31, as 500 ms is 30 frames. Scripted loads are used up in order, so with failed then
  // loaded, the third load gets loaded again. A load due in frame 6 and dropped in frame 1 is
  // still silent in frame 11.
  const std::vector<FirstAdCase> cases = {
      {"default: loaded in the next frame, a show closes in the next frame",
       json::object(),
       {"load", "tick", "show", "tick 3"},
       {"0 > load", "1 loaded", "1 > show", "2 closed"},
       {"call first.load", "report first.loaded", "call first.show", "report first.closed"}},
      {"a failed load after 100 ms with its text",
       {{"loads", {{{"result", "failed"}, {"text", "no fill"}, {"afterMs", 100}}}}},
       {"load", "tick 5", "tick"},
       {"0 > load", "6 failed no fill"},
       {"call first.load", "report first.failedToLoad [\"no fill\"]"}},
      {"loads in turn, the last repeats; a drop forgets the loaded one",
       {{"loads", {{{"result", "failed"}}, {{"result", "loaded"}}}}},
       {"load", "tick", "load", "tick", "drop", "load", "tick"},
       {"0 > load", "1 failed ", "1 > load", "2 loaded", "2 > drop", "2 > load", "3 loaded"},
       {"call first.load", "report first.failedToLoad [\"\"]", "call first.load", "report first.loaded",
        "call first.drop", "call first.load", "report first.loaded"}},
      {"a drop cancels a load on its way",
       {{"loads", {{{"afterMs", 100}}}}},
       {"load", "tick", "drop", "tick 10"},
       {"0 > load", "1 > drop"},
       {"call first.load", "call first.drop"}},
      {"a show closes after its time",
       {{"shows", {{{"closeAfterMs", 500}}}}},
       {"load", "tick", "show", "tick 40"},
       {"0 > load", "1 loaded", "1 > show", "31 closed"},
       {"call first.load", "report first.loaded", "call first.show", "report first.closed"}},
      {"a held show stays open until the test closes it",
       {{"shows", {{{"hold", true}}}}},
       {"load", "tick", "show", "tick 600", "closeHeld", "tick 2"},
       {"0 > load", "1 loaded", "1 > show", "601 > closeHeld", "602 closed"},
       {"call first.load", "report first.loaded", "call first.show", "report first.closed"}},
      {"nothing loaded: a show reports nothing", json::object(), {"show", "tick 3"}, {"0 > show"}, {"call first.show"}},
      {"unsupported: a load answers nothing",
       {{"supported", false}},
       {"load", "tick 3"},
       {"0 > load"},
       {"call first.load"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The expected frame numbers start at 0 in each case, so the clock and the notes must start
    // afresh too.
    startCase();
    FirstAdNetworkStandIn ad(script<FirstAdNetworkStandIn>(c.section), journal);
    // The callbacks go by position: loaded, failed with its text, closed.
    ad.setListener({[this] { note("loaded"); }, [this](const std::string& text) { note("failed " + text); },
                    [this] { note("closed"); }});
    // closeHeld checks its own result, so a case that uses it also fails if no show was being
    // held.
    run(c.steps, {{"load", [&] { ad.loadInterstitial(); }},
                  {"show", [&] { ad.showInterstitial(); }},
                  {"drop", [&] { ad.dropInterstitial(); }},
                  {"closeHeld", [&] { EXPECT_TRUE(ad.closeHeld()); }}});
    EXPECT_EQ(reports, c.reports);
    EXPECT_EQ(brief("adverts"), c.journal);
  }
}

TEST_F(StandInTest, FirstAdNetworkSwitchesAreJournaledAndTheLoadedTestFollowsTheReports) {
  // No listener is set, so the loaded and showing states and the journal have to move on without
  // one.
  FirstAdNetworkStandIn ad(FirstAdNetworkStandIn::Script{}, journal);
  ad.setLoggingEnabled(true);
  ad.setLiveMode(true);
  ad.setUnitId("unit-7");
  EXPECT_FALSE(ad.isInterstitialLoaded());
  ad.loadInterstitial();
  EXPECT_FALSE(ad.isInterstitialLoaded()) << "loaded only with its report";
  ticks(1);
  EXPECT_TRUE(ad.isInterstitialLoaded());
  // Holding is switched on before the show; otherwise the default script would close it in the
  // next frame, long before the 100 ticks below are over.
  ad.holdShows(true);
  ad.showInterstitial();
  EXPECT_FALSE(ad.isInterstitialLoaded()) << "a shown interstitial is used up";
  ticks(100);
  EXPECT_TRUE(ad.isShowing());
  // Closing a held show only asks for the close. The advert stops showing when the report comes a
  // frame later, yet a second request is already refused.
  EXPECT_TRUE(ad.closeHeld());
  EXPECT_FALSE(ad.closeHeld()) << "only one to close";
  ticks(1);
  EXPECT_FALSE(ad.isShowing());
  EXPECT_EQ(brief("adverts"),
            (std::vector<std::string>{"call first.logging [true]", "call first.liveMode [true]",
                                      "call first.unitId [\"unit-7\"]", "call first.load", "report first.loaded",
                                      "call first.show", "report first.closed"}));
}

TEST_F(StandInTest, AnAnswerAskedDuringAFrameComesInALaterFrame) {
  FirstAdNetworkStandIn ad(FirstAdNetworkStandIn::Script{}, journal);
  // The failed and closed callbacks are left empty, as the default script loads and nothing is
  // shown here.
  ad.setListener({[this] { note("loaded"); }, nullptr, nullptr});
  auto listener = std::make_shared<Shape>();
  // The handler refers to ad by reference, so ad must live as long as frames can still reach the
  // handler.
  listener->addEventListener(Event::ENTER_FRAME, ListenerId{nullptr, "load"}, [&](Event&) {
    // Asks once, in frame 1; without the test each frame would start another load and add reports.
    if (Clock::frame() == 1) ad.loadInterstitial();
  });
  ticks(3);
  // The request comes in frame 1 and the answer in frame 2. The third tick would reveal a repeated
  // report.
  EXPECT_EQ(reports, (std::vector<std::string>{"2 loaded"})) << "the frame's own calls have run already";
}

TEST_F(StandInTest, FirstAdNetworkSectionFaultsNameTheKey) {
  // Near misses such as load for loads and holds for hold are refused, not ignored, so a mistyped
  // script cannot quietly run with defaults. An empty loads list is refused as well, since there
  // would be no last entry to repeat.
  const std::vector<std::pair<json, std::string>> cases = {
      {{{"load", json::array()}}, "services fixture: section has an unknown key \"load\""},
      {{{"supported", "yes"}}, "services fixture: section.supported must be true or false"},
      {{{"loads", {{{"result", "maybe"}}}}},
       "services fixture: section.loads[0].result must be one of \"loaded\", \"failed\""},
      {{{"loads", json::array()}}, "services fixture: section.loads must not be empty"},
      {{{"shows", {{{"closeAfterMs", -1}}}}},
       "services fixture: section.shows[0].closeAfterMs must be a whole number of 0 or more"},
      {{{"shows", {{{"holds", true}}}}}, "services fixture: section.shows[0] has an unknown key \"holds\""},
  };
  for (const auto& [section, message] : cases) {
    SCOPED_TRACE(section.dump());
    EXPECT_EQ(fault<FirstAdNetworkStandIn>(section), message);
  }
}

}  // namespace
}  // namespace platform
