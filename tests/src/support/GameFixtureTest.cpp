// The headless game fixture: every static slot empty again after a restart, the services
// fixture with its journals as --services writes them, the starting clock, the focus and the
// recording page opener.
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include "system/ServicesSettings.h"
#include "data/achievements/AchievementsLinks.h"
#include "network/commands/GenericCommand.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/lifecycle/NativeApplication.h"
#include "platform/services/OutsideServices.h"
#include "platform/time/Clock.h"
#include "screens/start/LevelPopupHooks.h"
#include "support/TempDir.h"

namespace pelloria {
namespace {

using test::GameFixture;
using test::TempDir;

// Exercises the game fixture through the process-wide state it manages: static slots, recorded
// services, clocks and the stage. Each test builds a GameFixture, with any options filled in
// beforehand because the constructor takes them, then starts it and reads the result from the
// static accessors or from files in its data folder. SomeScreens is a stub that the restart test
// recognises by its address.
class SomeScreens final : public AchievementsScreens {
 public:
  tarnquill::CallbackEventDispatcher* trophyWonPopup() override { return nullptr; }
  void showTrophyWonPopup(Achievement&) override { ++shown; }
  int shown = 0;
};

TEST(GameFixtureTest, ARestartEmptiesTheSlotsTheLastRunFilled) {
  GameFixture game;
  game.start();
  SomeScreens screens;
  // Even a lambda that does nothing makes the slot test true, so a false slot after the restart
  // proves it was emptied.
  LevelPopupHooks::showInterstitialAd = [] {};
  AchievementsLinks::setScreens(&screens);
  GenericCommand::showMessageScreen = [](const std::string&, const std::string&) {};
  platform::NativeApplication::setScreenResolution(10, 10);
  platform::OutsideServices::setSocial(nullptr);
  game.restart();
  EXPECT_FALSE(LevelPopupHooks::showInterstitialAd);
  // The accessor returns a reference, so the check is by address. The stub is declared after the
  // game and destroyed before it; a pointer left in the slot would outlive it.
  EXPECT_NE(&AchievementsLinks::screens(), &screens);
  EXPECT_FALSE(GenericCommand::showMessageScreen);
  // 10 by 10 is only a marker, and the check is that the restart does not keep it.
  EXPECT_NE(platform::NativeApplication::screenResolution(), std::make_pair(10, 10));
}

TEST(GameFixtureTest, WithoutAServicesFixtureNoJournalIsWritten) {
  GameFixture game;
  game.start();
  platform::OutsideServices::analytics().logEvent("Level Won");
  // Proves that the event was recorded, so the absent folder below is not just the result of
  // nothing having been logged.
  EXPECT_EQ(platform::OutsideServices::journal().recorded("analytics").size(), 1u) << "the memory recorder runs";
  EXPECT_FALSE(std::filesystem::exists(game.dataDir() / "journals"));
}

TEST(GameFixtureTest, JournalsAppendAcrossTheRunsOfOneDataFolder) {
  GameFixture::Options options;
  // An empty object still counts as a services fixture: it overrides nothing, yet the journals are
  // written, unlike in the test above, which leaves the option unset.
  options.services = nlohmann::json::object();
  GameFixture game(options);
  game.start();
  platform::OutsideServices::analytics().logEvent("first run");
  game.restart();
  platform::OutsideServices::analytics().logEvent("second run");
  // The whole text is compared, so the order of the runs, the order of the keys and the newline
  // after each line are all fixed.
  EXPECT_EQ(TempDir::read(game.dataDir() / "journals/analytics.jsonl"),
            "{\"service\":\"analytics\",\"call\":\"logEvent\",\"args\":[\"first run\"]}\n"
            "{\"service\":\"analytics\",\"call\":\"logEvent\",\"args\":[\"second run\"]}\n");
}

TEST(GameFixtureTest, NoKeyAppearsInAJournalOrATraceLine) {
  GameFixture::Options options;
  // The store key is a word that can be searched for, and the purchase is set to fail so that the
  // lines of a failing call are searched too.
  options.services = {{"settings", {{"storeKey", "STOREKEYFROMTHEFIXTURE"}}}, {"billing", {{"purchase", "fail"}}}};
  GameFixture game(options);
  game.start();
  ASSERT_TRUE(game.runToPlay());
  const auto& settings = ServicesSettings::get();
  // If the override had not taken effect, the search for the word below would pass without meaning
  // anything.
  ASSERT_EQ(settings.storeKey, "STOREKEYFROMTHEFIXTURE");
  // Both keys are handed to services that journal their calls, which is where a raw argument would
  // show up.
  platform::OutsideServices::analytics().startSession(settings.analyticsKey);
  platform::OutsideServices::billing().init(settings.storeKey);
  platform::OutsideServices::billing().purchase("cheese5");
  game.step(2);
  std::vector<std::string> lines = platform::Trace::captured();
  for (const char* service : {"analytics", "billing"}) {
    const auto journal = platform::OutsideServices::journal().lines(service);
    // An empty journal would let the search pass with nothing to look at.
    EXPECT_FALSE(journal.empty()) << service;
    lines.insert(lines.end(), journal.begin(), journal.end());
  }
  for (const auto& line : lines) {
    EXPECT_EQ(line.find(settings.analyticsKey), std::string::npos) << line;
    EXPECT_EQ(line.find("STOREKEYFROMTHEFIXTURE"), std::string::npos) << line;
  }
  // The trace may name the setting that was replaced, but not its value.
  EXPECT_TRUE(platform::Trace::capturedContains("the setting storeKey is replaced for this run"));
}

TEST(GameFixtureTest, ARunStartsFromTheGivenWallClock) {
  GameFixture::Options options;
  options.wallStart = 1427878800000LL;
  GameFixture game(options);
  game.start();
  // 60 steps move both clocks on by 1000 ms. The wall clock counts from the given start, the other
  // one from 0.
  game.step(60);
  EXPECT_EQ(platform::Clock::wallMillis(), 1427878800000LL + 1000);
  EXPECT_EQ(platform::Clock::millis(), 1000);
}

TEST(GameFixtureTest, FocusReachesTheStageAndPagesAreJournaledNotOpened) {
  GameFixture game;
  game.start();
  std::vector<std::string> heard;
  for (const auto type : {platform::Event::DEACTIVATE, platform::Event::ACTIVATE}) {
    // The id pairs the list's address with the event type, so the two registrations do not share
    // an id.
    game.stage().addEventListener(type, platform::ListenerId{&heard, std::string(type)},
                                  [&heard](platform::Event& e) { heard.push_back(std::string(e.type())); });
  }
  game.focusOut();
  game.focusIn();
  EXPECT_EQ(heard, (std::vector<std::string>{"deactivate", "activate"}));

  EXPECT_TRUE(platform::NativeApplication::openWebPage("https://store.pelloria.example/apps/pelloria"));
  // An address with this scheme is refused and leaves no trace: the journal below holds the first
  // page alone.
  EXPECT_FALSE(platform::NativeApplication::openWebPage("ftp://store.pelloria.example/"));
  EXPECT_EQ(platform::OutsideServices::journal().lines("pages"),
            (std::vector<std::string>{
                R"({"service":"pages","call":"open","args":["https://store.pelloria.example/apps/pelloria"]})"}));
}

}  // namespace
}  // namespace pelloria
