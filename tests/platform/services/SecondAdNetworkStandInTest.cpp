// The second advert network's stand-in: found then closed in later frames, not found, held.
#include "platform/services/SecondAdNetworkStandIn.h"

#include "tests/platform/services/StandInFixture.h"

namespace platform {
namespace {

using nlohmann::json;
using testing::StandInTest;

// Drives a scripted advert service through short step lists and compares two records per case:
// what its listener heard, stamped with the frame, and what reached the journal. The listener is
// set before the steps run and is called while frames pass, so a show needs ticks after it before
// anything is reported. The other tests hold an advert by hand, let the listener's owner die while
// it is open, and check the messages for bad script sections.
struct SecondAdCase {
  const char* what;
  json section;
  std::vector<std::string> steps;
  // Steps and listener calls share one list, "0 > show" beside "1 found", so their order against
  // each other is checked too.
  std::vector<std::string> reports;
  std::vector<std::string> journal;
};

TEST_F(StandInTest, SecondAdNetworkAnswersAsScripted) {
  // In the case of three shows, 1000 ms is 60 frames: found at 2, closed at 62. The third show, at
  // frame 71, has no entry of its own and takes the second again, so it is found at 72 and closed
  // at 132.
  const std::vector<SecondAdCase> cases = {
      {"default: found, then closed, in the next frames",
       json::object(),
       {"start", "show", "tick 4"},
       {"0 > start", "0 > show", "1 found", "2 closed"},
       {"call second.start", "call second.show", "report second.found", "report second.closed"}},
      {"not found",
       {{"shows", {{{"result", "notFound"}}}}},
       {"show", "tick 3"},
       {"0 > show", "1 notFound"},
       {"call second.show", "report second.notFound"}},
      {"shows in turn, the last repeats; closed after its time",
       {{"shows", {{{"result", "notFound"}}, {{"closeAfterMs", 1000}}}}},
       {"show", "tick", "show", "tick 70", "show", "tick 70"},
       {"0 > show", "1 notFound", "1 > show", "2 found", "62 closed", "71 > show", "72 found", "132 closed"},
       {"call second.show", "report second.notFound", "call second.show", "report second.found", "report second.closed",
        "call second.show", "report second.found", "report second.closed"}},
      {"a held advert stays open until the test closes it",
       {{"shows", {{{"hold", true}}}}},
       {"show", "tick 300", "closeHeld", "tick"},
       {"0 > show", "1 found", "300 > closeHeld", "301 closed"},
       {"call second.show", "report second.found", "report second.closed"}},
      {"unsupported: nothing answers", {{"supported", false}}, {"show", "tick 3"}, {"0 > show"}, {"call second.show"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startCase();
    SecondAdNetworkStandIn ad(script<SecondAdNetworkStandIn>(c.section), journal);
    ad.setListener({[this] { note("found"); }, [this] { note("notFound"); }, [this] { note("closed"); }});
    run(c.steps, {{"start", [&] { ad.start(); }}, {"show", [&] { ad.showAd(); }}, {"closeHeld", [&] {
                                                                                     EXPECT_TRUE(ad.closeHeld());
                                                                                   }}});
    EXPECT_EQ(reports, c.reports);
    EXPECT_EQ(brief("adverts"), c.journal);
  }
}

TEST_F(StandInTest, SecondAdNetworkHeldByTheTestAndADeadListenerIsSkipped) {
  SecondAdNetworkStandIn ad(SecondAdNetworkStandIn::Script{}, journal);
  ad.holdShows(true);
  ad.showAd();
  ticks(10);
  EXPECT_TRUE(ad.isShowing());
  int closed = 0;
  {
    // The owner dies at the end of this block, before closeHeld, so its token has expired when the
    // close is reported.
    Lifetime owner;
    ad.setListener({nullptr, nullptr, {[&closed] { ++closed; }, owner.lifeToken()}});
  }
  EXPECT_TRUE(ad.closeHeld());
  // The close takes effect in a later frame, so one tick must pass before isShowing is checked.
  ticks(1);
  EXPECT_FALSE(ad.isShowing());
  EXPECT_EQ(closed, 0) << "the listener's owner is gone";
}

TEST_F(StandInTest, SecondAdNetworkSectionFaultsNameTheKey) {
  EXPECT_EQ(fault<SecondAdNetworkStandIn>({{"shows", {{{"result", "lost"}}}}}),
            "services fixture: section.shows[0].result must be one of \"found\", \"notFound\"");
  EXPECT_EQ(fault<SecondAdNetworkStandIn>({{"loads", json::array()}}),
            "services fixture: section has an unknown key \"loads\"");
}

}  // namespace
}  // namespace platform
