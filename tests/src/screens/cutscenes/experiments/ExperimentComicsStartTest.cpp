// The start comics' end in the real game: into 1-1 for a new player, the opening of an
// experiment still locked, or back to the map; each marks the comics seen and saves with a
// synchronisation. Without a life the first level's start popup comes instead, and without its
// art an experiment just opened by its safe is still opened and kept.
#include <gtest/gtest.h>

#include <functional>

#include "data/EmbeddedFiles.h"
#include "data/level/LevelResources.h"
#include "platform/services/OutsideServices.h"
#include "screens/cutscenes/experiments/ExperimentComicsStart.h"
#include "screens/main/MainScreen.h"
#include "screens/main/MapScreen.h"
#include "screens/start/ScreenStartEnd.h"
#include "src/screens/cutscenes/CutscenesFixture.h"

namespace pelloria::test {
namespace {

// Counts journal lines of the analytics service that hold both the logEvent call and the name
// inside quotes. The closing quote keeps a longer event name that merely starts the same from
// matching. The count covers the whole journal, so a caller takes it before and after a step and
// compares the difference.
int analyticsEvents(const std::string& name) {
  int n = 0;
  for (const auto& line : platform::OutsideServices::journal().lines("analytics"))
    if (line.find("\"logEvent\"") != std::string::npos && line.find("\"" + name + "\"") != std::string::npos) ++n;
  return n;
}

using ExperimentComicsStartTest = CutscenesTest;

TEST_F(ExperimentComicsStartTest, ItsEndMarksTheComicsSeenSavesWithASyncAndRoutesByTheFirstLevel) {
  struct Row {
    const char* what;
    int experiment;
    // Runs after start() and before the comics are shown, so it shapes the progress of a game that
    // is already loaded.
    std::function<void(ExperimentComicsStartTest&)> setUp;
    std::vector<std::string> routing;
    bool firstComicsLogged;
  };
  const Row rows[] = {
      {"a new player: 1-1 on the play screen, no start popup",
       0,
       [](ExperimentComicsStartTest&) {},
       {"play 0-0"},
       false},
      {"an opened experiment whose first level is locked: opened, the map's opening, no centring",
       1,
       [](ExperimentComicsStartTest& t) {
         t.passUpTo(0, 10);
         // Opened experiment and locked first level together select the opening route; the row
         // expects the comics' end to undo the lock.
         t.experiment(1).setUnlocked(true);
         t.level(1, 0).setLocked(true);
       },
       {"map"},
       false},
      {"the card of a passed first experiment: the map centred on the last level",
       0,
       [](ExperimentComicsStartTest& t) { t.passUpTo(0, 10); },
       {"map centred"},
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    start();
    row.setUp(*this);
    // The experiment is looked up again for each row, after that row's start(), so no reference
    // from an earlier game is used.
    ASSERT_TRUE(screens().showExperimentComicsStart(experiment(row.experiment)));
    auto comics = std::dynamic_pointer_cast<ExperimentComicsStart>(cutscene());
    ASSERT_TRUE(comics);
    // Drops what the start and the showing recorded, so the comparison below sees only the calls
    // made by the comics' end.
    screens().calls.clear();
    // The start may already have synchronised, so the count before the taps is the baseline and
    // only a rise proves the save.
    const int syncs = tracesWith("full_synchronization");
    const int logged = analyticsEvents("Comics Before 1lvl");
    tapThrough(*comics);
    ASSERT_TRUE(comics->finished());
    // The routing is checked two frames after the comics report their end, not at the moment of
    // the last tap.
    game.step(2);
    EXPECT_EQ(screens().calls, row.routing);
    EXPECT_TRUE(experiment(row.experiment).comicsSeen());
    // Reads the stored copy, not the one in memory. The default of false makes a missing field
    // fail like an unset one.
    EXPECT_EQ(storedExperiment(row.experiment).value("comicsSeen", false), true);
    EXPECT_GT(tracesWith("full_synchronization"), syncs) << "saved with a synchronisation";
    // Only the row with a passed first experiment expects the event, and exactly once; the new
    // player and the locked experiment must add none.
    EXPECT_EQ(analyticsEvents("Comics Before 1lvl") - logged, row.firstComicsLogged ? 1 : 0);
    if (row.routing[0] == "play 0-0") {
      EXPECT_EQ(screens().currentScreen(), screens().gameScreen);
      EXPECT_NE(screens().currentPopupScreen(), screens().screenStart);
    }
    // Showing the comics must leave three marks here: the first level unlocked in memory, the
    // experiment stored as open, and the map in its opening.
    if (row.experiment == 1) {
      EXPECT_FALSE(level(1, 0).locked());
      EXPECT_EQ(storedExperiment(1).value("unlocked", false), true);
      EXPECT_TRUE(screens().mainScreen->mapScreen()->isTransitionMode()) << "the map plays the opening";
    }
    // Ends this row's game so that the next row's start() begins with a new one and takes over no
    // progress or screen.
    game.stop();
  }
}

TEST_F(ExperimentComicsStartTest, WithoutALifeTheFirstComicsLeadToTheStartPopupOf11) {
  start();
  // Having no lives is the only difference from the new player's row above, which goes straight to
  // play.
  user().setLives(0);
  screens().showExperimentComicsStart(experiment(0));
  auto comics = cutscene();
  ASSERT_TRUE(comics);
  screens().calls.clear();
  game.step(10);
  // Skipping must lead through the same end as tapping through the pictures, so the popup is
  // expected here too.
  comics->skip();
  game.step(60);
  // Comparing the whole list also proves that level 0-0 was not started before or besides the
  // popup.
  EXPECT_EQ(screens().calls, (std::vector<std::string>{"start popup 0-0"}));
  EXPECT_EQ(screens().currentPopupScreen(), screens().screenStart);
  EXPECT_EQ(screens().screenStart->screenType(), ScreenStartEnd::SCREEN_START);
}

// A campaign whose second experiment names start comics that no library has.
class MissingComicsTest : public CutscenesTest {
 protected:
  void SetUp() override {
    // The campaign is changed here, before the test calls start(), so the game loads the altered
    // clip name.
    changeCampaign(
        [](nlohmann::json& campaign) { campaign["experiments"][1]["comicsStartClip"] = "cutsceneComicsNowhere"; });
  }
};

TEST_F(MissingComicsTest, AnExperimentJustOpenedByItsSafeIsSavedOpenAndPlaysTheMapsOpening) {
  start();
  passUpTo(0, 10);
  screens().showMainScreen(false);
  // Opened by keys, which saves nothing by itself.
  experiment(1).unlock();
  // The branch under test depends on this mark: the experiment is open in memory but its opening
  // has not been played yet.
  ASSERT_TRUE(experiment(1).justUnlocked());
  const int syncs = tracesWith("full_synchronization");
  // The clip cannot be made, so the call reports false, yet it must still do the work the comics'
  // end would have done: save, synchronise and start the opening.
  EXPECT_FALSE(screens().showExperimentComicsStart(experiment(1)));
  EXPECT_EQ(screens().currentScreen(), screens().mainScreen) << "no comics: the map stays";
  // The mark must be used up, otherwise the same experiment would still count as freshly opened at
  // a later showing.
  EXPECT_FALSE(experiment(1).justUnlocked());
  EXPECT_EQ(storedExperiment(1).value("unlocked", false), true);
  EXPECT_GT(tracesWith("full_synchronization"), syncs);
  EXPECT_TRUE(screens().mainScreen->mapScreen()->isTransitionMode());
}

}  // namespace
}  // namespace pelloria::test
