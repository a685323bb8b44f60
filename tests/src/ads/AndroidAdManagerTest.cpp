// The phone build's adverts over the scripted stand-ins: the two networks in turn, the rest
// after the start and after each close, the first network's loads and failures, the second's
// misses made up by the first, a close that never comes, and adverts switched off; every show
// ends in exactly one finish.
#include "ads/AndroidAdManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "system/ServicesSettings.h"
#include "platform/core/Trace.h"
#include "platform/display/Ticker.h"
#include "platform/services/FirstAdNetworkStandIn.h"
#include "platform/services/OutsideServices.h"
#include "platform/services/SecondAdNetworkStandIn.h"
#include "platform/time/Clock.h"

namespace pelloria {
namespace {

using AdType = AndroidAdManager::AdType;

// Notes the moment of each finish instead of reaching for the level end popup.
class CountingAdManager : public AndroidAdManager {
 public:
  // Clock times in milliseconds, one entry per finish in the order they came. The tests use both
  // the size, as the count of finished shows, and a single entry, which the manager's
  // lastShownTime must equal.
  std::vector<int64_t> finishes;

 protected:
  void onAdFinished() override { finishes.push_back(platform::Clock::millis()); }
};

class AndroidAdManagerTest : public ::testing::Test {
 protected:
  // The clock is put on manual time at 0 before a manager exists, so the rest after the start is
  // counted from 0 and no real time passes in the tests.
  void SetUp() override {
    platform::Clock::useManualTime(0);
    platform::Ticker::reset();
    platform::Trace::startCapture();
  }
  // The manager goes first because it was built over the networks that the services reset takes
  // away.
  void TearDown() override {
    manager.reset();
    platform::OutsideServices::reset();
    ServicesSettings::reset();
    platform::Ticker::reset();
    platform::Trace::stopCapture();
  }

  // Replaces the manager and the services together. The install has to come before the
  // constructor, since the manager sets the networks up as it is made: those calls are already in
  // the journal when start returns. The function returns void because ASSERT_EQ can be used only
  // in such functions.
  void start(const nlohmann::json& adverts) {
    manager.reset();
    platform::OutsideServices::reset();
    ASSERT_EQ(platform::OutsideServices::install({{"adverts", adverts}}), "");
    manager = std::make_unique<CountingAdManager>();
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) platform::Ticker::tick();
  }
  // Runs whole ticks until the manual clock reaches ms, so it may stop slightly past it, and does
  // nothing when that moment has already gone by. It ends only because a tick moves the manual
  // clock forward.
  static void untilMs(int64_t ms) {
    while (platform::Clock::millis() < ms) platform::Ticker::tick();
  }
  // The networks asked to show, in order ("first", "second").
  static std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (const std::string& text : platform::OutsideServices::journal().lines("adverts")) {
      const auto line = nlohmann::json::parse(text);
      const std::string call = line.value("call", "");
      // Keeps the part before the dot, so "first.show" gives "first". Loads, set-up calls and the
      // rest of the journal are passed over.
      if (call == "first.show" || call == "second.show") out.push_back(call.substr(0, call.find('.')));
    }
    return out;
  }
  // Counts journal lines whose call name matches in full, whatever their arguments.
  static int count(const std::string& call) {
    int n = 0;
    for (const std::string& text : platform::OutsideServices::journal().lines("adverts"))
      if (nlohmann::json::parse(text).value("call", "") == call) ++n;
    return n;
  }

  // Null until start has run, so a test calls start before it touches the manager.
  std::unique_ptr<CountingAdManager> manager;
};

TEST_F(AndroidAdManagerTest, TheNetworksTakeTurnsAfterEachRestAndEveryShowFinishesOnce) {
  struct Row {
    const char* name;
    nlohmann::json adverts;
    // "at MS" steps the clock to MS; "wait MS" steps MS more; "frames N"; "preload"; "show";
    // "closeFirst" and "closeSecond" close a held advert; "disable"; "finished N" checks the
    // finishes so far.
    std::vector<std::string> steps;
    std::vector<std::string> shown;
    // Whose turn it is once the steps are done, which is not always the other network: a miss by
    // the second leaves the turn with it.
    AdType turn;
    // The moment of that finish (counted from 1) is lastShownTime; 0: lastShownTime stays 0.
    int lastShownAtFinish;
    // A line the capture must contain; null leaves the capture unchecked.
    const char* trace = nullptr;
  };
  // With no results scripted, loads succeed and shows open and close by themselves within the
  // frames a row gives them.
  const nlohmann::json filled = nlohmann::json::object();
  // The times sit on either side of the 120000 ms rest. At 121000 the start rest is over and the
  // first network shows. Its close falls within the next 30 frames, so "wait 120100" from there
  // clears the second rest, while "wait 100000" falls short and that show finishes with no network
  // asked. A refused show still counts as finished but does not move lastShownTime, which is why
  // that row expects finish 1 and not 2.
  const std::vector<Row> rows = {
      {"a show within 120000 ms of the start",
       filled,
       {"preload", "at 119000", "show", "frames 30"},
       {},
       AdType::First,
       0},
      {"both networks filled over two level ends",
       filled,
       {"preload", "at 121000", "show", "frames 30", "preload", "wait 120100", "show", "frames 30"},
       {"first", "second"},
       AdType::First,
       2},
      {"a second show within 120000 ms of the first close",
       filled,
       {"preload", "at 121000", "show", "frames 30", "preload", "wait 100000", "show", "frames 30"},
       {"first"},
       AdType::Second,
       1},
      {"the second network's miss made up by the first",
       {{"second", {{"shows", {{{"result", "notFound"}}}}}}},
       {"preload", "at 121000", "show", "frames 30", "preload", "wait 120100", "show", "frames 30"},
       {"first", "second", "first"},
       AdType::Second,
       2},
      {"the second network's miss with nothing loaded keeps its turn",
       {{"second", {{"shows", {{{"result", "notFound"}}}}}}},
       {"preload", "at 121000", "show", "frames 30", "wait 120100", "show", "frames 30"},
       {"first", "second"},
       AdType::Second,
       1},
      {"a failed first load hands the turn to the second",
       {{"first", {{"loads", {{{"result", "failed"}, {"text", "no fill"}}}}}}},
       {"preload", "frames 5", "at 121000", "show", "frames 30"},
       {"second"},
       AdType::First,
       1,
       "adverts: first network failed to load: no fill"},
      {"the first network's turn with nothing loaded",
       filled,
       {"at 121000", "show", "frames 30"},
       {},
       AdType::First,
       0},
      {"a close never sent is taken after 60 s and a late close ignored",
       {{"first", {{"shows", {{{"hold", true}}}}}}},
       {"preload", "at 121000", "show", "wait 59000", "finished 0", "wait 1100", "finished 1", "closeFirst",
        "frames 30"},
       {"first"},
       AdType::Second,
       1,
       "adverts: no close after 60 s, taken as closed"},
      {"a found second advert whose close never comes",
       {{"second", {{"shows", {{{"hold", true}}}}}}},
       {"preload", "at 121000", "show", "frames 30", "preload", "wait 120100", "show", "wait 59000", "finished 1",
        "wait 1100", "finished 2", "closeSecond", "frames 30"},
       {"first", "second"},
       AdType::First,
       2,
       "adverts: no close after 60 s, taken as closed"},
      {"adverts switched off", filled, {"disable", "preload", "at 121000", "show", "frames 30"}, {}, AdType::First, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share one fixture, so the clock has to go back to 0 for each. Otherwise "at 121000"
    // would already be past in the second row and its steps would run without any waiting.
    platform::Clock::useManualTime(0);
    platform::Ticker::reset();
    platform::Trace::startCapture();
    start(row.adverts);
    // Shows asked for in this row, refused ones included; the finishes are measured against it
    // after each step and at the end.
    int shows = 0;
    // Built anew for each row because "show" captures that row's counter by reference. Verbs that
    // need no number ignore the one they are handed.
    const std::map<std::string, std::function<void(int64_t)>> actions = {
        {"at", [](int64_t ms) { untilMs(ms); }},
        {"wait", [](int64_t ms) { untilMs(platform::Clock::millis() + ms); }},
        {"frames", [](int64_t n) { frames(static_cast<int>(n)); }},
        {"preload", [&](int64_t) { manager->preloadInterstitialAd(); }},
        {"show",
         [&](int64_t) {
           ++shows;
           manager->showInterstitialAd();
         }},
        {"closeFirst",
         [](int64_t) {
           // The cast to a reference throws std::bad_cast if another kind of network is installed,
           // so a wrong set-up shows as a failure here.
           auto& first = dynamic_cast<platform::FirstAdNetworkStandIn&>(platform::OutsideServices::firstAdNetwork());
           first.closeHeld();
         }},
        {"closeSecond",
         [](int64_t) {
           auto& second = dynamic_cast<platform::SecondAdNetworkStandIn&>(platform::OutsideServices::secondAdNetwork());
           second.closeHeld();
         }},
        {"disable", [&](int64_t) { manager->disableAd(); }},
        {"finished", [&](int64_t n) { EXPECT_EQ(manager->finishes.size(), static_cast<size_t>(n)); }},
    };
    for (const std::string& step : row.steps) {
      std::istringstream words(step);
      std::string verb;
      // A step such as "show" has no number, and the value then stays 0; "at 121000" gives the
      // verb "at" and 121000.
      int64_t value = 0;
      words >> verb >> value;
      // A misspelt verb stops the test with the step's text instead of an exception from the map's
      // at.
      ASSERT_TRUE(actions.count(verb)) << step;
      actions.at(verb)(value);
      // No show ever finishes twice, nor before it was asked for.
      EXPECT_LE(manager->finishes.size(), static_cast<size_t>(shows)) << step;
    }
    EXPECT_EQ(shown(), row.shown);
    // Together with the check after each step this gives exactly one finish per show: never more
    // on the way, and none missing at the end.
    EXPECT_EQ(manager->finishes.size(), static_cast<size_t>(shows));
    EXPECT_FALSE(manager->isShowing());
    EXPECT_EQ(manager->currentAdType(), row.turn);
    // The row counts finishes from 1 and the vector from 0, so 2 reads finishes[1]. Using at makes
    // a missing finish throw rather than read past the end.
    const int64_t expected = row.lastShownAtFinish == 0 ? 0 : manager->finishes.at(row.lastShownAtFinish - 1);
    EXPECT_EQ(manager->lastShownTime(), expected);
    if (row.trace) {
      EXPECT_TRUE(platform::Trace::capturedContains(row.trace));
    }
  }
}

TEST_F(AndroidAdManagerTest, ALoadIsAskedOnlyWhileNoneRunsAndNothingIsLoaded) {
  // The load takes 500 ms, so the second preload comes while the first is still running, and the
  // one after 1000 ms comes when an advert is ready. Both must leave the count at one.
  start({{"first", {{"loads", {{{"afterMs", 500}}}}}}});
  manager->preloadInterstitialAd();
  manager->preloadInterstitialAd();
  EXPECT_TRUE(manager->isCreatingAd());
  untilMs(1000);
  manager->preloadInterstitialAd();
  EXPECT_EQ(count("first.load"), 1) << "one load under way, then one loaded";
  // Past the 120000 ms rest after the start, so the show really uses up the loaded advert and the
  // next preload has reason to load again.
  untilMs(121000);
  manager->showInterstitialAd();
  frames(2);
  EXPECT_FALSE(manager->isCreatingAd()) << "the close clears it";
  manager->preloadInterstitialAd();
  EXPECT_EQ(count("first.load"), 2);
}

TEST_F(AndroidAdManagerTest, TheNetworksAreSetUpLiveWithTheUnitIdOfTheSettings) {
  start(nlohmann::json::object());
  const auto lines = platform::OutsideServices::journal().lines("adverts");
  std::vector<std::string> calls;
  for (const auto& text : lines) {
    const auto line = nlohmann::json::parse(text);
    // Joins the name and its arguments as JSON text, as in "first.liveMode [true]"; a call without
    // arguments, such as "second.start", is left as the bare name.
    calls.push_back(line.value("call", "") + (line["args"].empty() ? "" : " " + line["args"].dump()));
  }
  // The whole list is compared, so an extra call or a changed order fails too. The unit id goes
  // through JSON to get the same quotes and escapes as the dumped arguments.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"first.logging [true]", "first.liveMode [true]",
                                      "first.unitId [" + nlohmann::json(ServicesSettings::get().adUnitId).dump() + "]",
                                      "first.drop", "second.start"}));
}

}  // namespace
}  // namespace pelloria
