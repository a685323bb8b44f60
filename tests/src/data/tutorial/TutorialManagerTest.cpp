// Tutorials: which one is due and when, the states after a full synchronisation, the guided
// first upgrade, the store of their flags, and their shades.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "../RecordFixture.h"
#include "data/tutorial/TutorialManager.h"
#include "platform/timeline/ClassRegistry.h"

using namespace pelloria;
using nlohmann::json;
using pelloria::testing::RecordFixture;

namespace {

// The base fixture supplies the player and the stores. This class adds a tutorial manager that
// each test makes itself, because several tests must first put flags in the store or move the
// player.
class TutorialsTest : public RecordFixture {
 protected:
  void SetUp() override {
    RecordFixture::SetUp();
    // The flag is static and outlives a test. Left on, it would make the next manager run a full
    // synchronisation as soon as it is made.
    TutorialManager::needUpdateTutorials = false;
    TutorialManager::linkToRecord();
  }
  void TearDown() override {
    // The manager goes first and the base fixture last, the reverse of the order in which they
    // came up.
    tutorialManager.reset();
    TutorialManager::needUpdateTutorials = false;
    RecordFixture::TearDown();
  }

 public:  // the rows of the tables below set the player up through these
  using RecordFixture::user;

  TutorialManager& makeTutorials() {
    // The old manager has to be gone before the new one is constructed, since a second manager
    // beside a living first one stays empty. Assigning alone would construct the new one while the
    // old still exists.
    tutorialManager.reset();
    tutorialManager = std::make_unique<TutorialManager>();
    return *tutorialManager;
  }
  TutorialManager& tutorialsOf() { return *tutorialManager; }
  // The result is dereferenced unchecked, so the id must be one the manager holds.
  Tutorial& tutorial(int id) { return *tutorialManager->getTutorial(id); }
  LevelProgress& level(int experiment, int number) { return *user().getLevelProgress(experiment, number); }
  // Passes the first `count` levels of an experiment (opening it first).
  void pass(int experiment, int count) {
    ExperimentProgress& e = *user().experimentProgress()[static_cast<size_t>(experiment)];
    if (!e.unlocked()) e.unlock();
    for (int i = 0; i < count; ++i) {
      LevelProgress& l = *e.levelProgresses()[static_cast<size_t>(i)];
      l.setLocked(false);
      // Reaching the first target score is enough for a level to count as passed.
      l.setScores(l.targetScores().front());
    }
    // The position follows from the scores only once it is worked out again. After pass(0, 10) and
    // pass(1, 3) the player stands at the fourth level of the second experiment.
    user().updateUserParams();
    user().updateCurrentLevel();
  }
  std::shared_ptr<platform::LocalStore> tutorialStore() {
    return platform::LocalStore::getLocal(TutorialManager::STORE_NAME);
  }
  // Ids of the tutorials with both flags on.
  std::set<int> shownAndSeen() {
    std::set<int> ids;
    // Both flags are needed: a tutorial that is active but not yet seen is left out, so tests that
    // care about one flag check it separately.
    for (const auto& t : tutorialsOf().tutorials())
      if (t->active() && t->seen()) ids.insert(t->id());
    return ids;
  }

  std::unique_ptr<TutorialManager> tutorialManager;
};

TEST_F(TutorialsTest, AFullSynchronisationMarksTheTutorialsBehindThePosition) {
  // 400 stands beside 4 because both belong to the fifth level: 4 is offered at its brief and 400
  // when play begins.
  const std::set<int> firstExperiment = {0, 1, 2, 3, 4, 400, 5, 6, 7, 8};
  // Filled by type from the manager's own list while the rows run, and compared only at the end,
  // so the last check depends on the loop having run.
  std::set<int> everyLevelTutorial;
  struct Row {
    const char* where;
    // Each row gets the test itself, which is why the helpers above are public.
    std::function<void(TutorialsTest&)> place;
    std::set<int> marked;
  };
  std::vector<Row> rows = {
      {"a new player at the first level", [](auto&) {}, {}},
      {"at the fourth level of the second experiment", [](auto& t) { t.pass(0, 10), t.pass(1, 3); },
       [&] {
         auto ids = firstExperiment;
         // Three levels of the second experiment are passed, yet only 9 and 10 are added; the set
         // is copied first so the other rows keep the plain one.
         ids.insert({9, 10});
         return ids;
       }()},
      // None of an experiment behind its closed safe has been played.
      {"at the safe of the second experiment", [](auto& t) { t.pass(0, 10); }, firstExperiment},
      {"Vozuv's aim bought at the third level",
       [](auto& t) { t.pass(0, 2), t.user().getUpgrade(0, 0, 1)->setIsBought(true); },
       {0, 1, 50}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.where);
    // Each row needs a new player. Otherwise the last row, with two levels passed, would still
    // stand where the row before it left off, with ten.
    makeManager();
    row.place(*this);
    makeTutorials().updateTutorialStates();
    EXPECT_EQ(shownAndSeen(), row.marked);
    for (const auto& t : tutorialsOf().tutorials()) {
      // Checked one by one because shownAndSeen would miss a tutorial that had only its active
      // flag turned on.
      EXPECT_EQ(t->active(), row.marked.count(t->id()) > 0) << t->id();
      if (t->type() == Tutorial::TYPE_LEVEL_START || t->type() == Tutorial::TYPE_LEVEL_START_CUSTOM)
        everyLevelTutorial.insert(t->id());
    }
    // Saved: a new run reads the same flags.
    tutorialManager.reset();
    // Closing the stores makes the next manager read the flags from disk and not from a store
    // still held in memory.
    platform::LocalStore::closeAll();
    makeTutorials();
    EXPECT_EQ(shownAndSeen(), row.marked);
    tutorialManager.reset();
    // Emptied so that the next row's manager does not load the flags this row saved.
    tutorialStore()->clear();
  }
  // No open experiment at all: the position is past every level.
  makeManager();
  // The first experiment was the only open one, so closing it leaves the player no level to stand
  // at.
  user().experimentProgress()[0]->setUnlocked(false);
  user().updateCurrentLevel();
  makeTutorials().updateTutorialStates();
  // Only the two level-start types are marked here. Tutorials of other types, such as the guided
  // purchase, keep both flags off even though the position is past every level.
  EXPECT_EQ(shownAndSeen(), everyLevelTutorial);
}

TEST_F(TutorialsTest, AFullSynchronisationBeforeTheManagerIsRunWhenItIsMade) {
  pass(0, 10);
  pass(1, 3);
  // Raised while no manager exists, as when a synchronisation ends early. The next manager finds
  // it, marks and saves the tutorials, and lowers it again.
  TutorialManager::needUpdateTutorials = true;
  makeTutorials();
  EXPECT_FALSE(TutorialManager::needUpdateTutorials);
  // The position is the same as in the second row of the test above, so 10 is behind the player
  // and 11 is not.
  EXPECT_TRUE(tutorial(10).seen());
  EXPECT_FALSE(tutorial(11).active());
  EXPECT_TRUE(tutorialStore()->has(TutorialManager::STORE_KEY));
}

TEST_F(TutorialsTest, AtTheBriefABoughtUpgradeComesFirstThenTheLevelsOwn) {
  makeTutorials();
  // Numbers count from 0, so level(0, 4) is the fifth level.
  LevelProgress& fifth = level(0, 4);
  // Each shown tutorial is marked by its popup; the brief asks again until none is left.
  auto brief = [&] {
    std::vector<int> shown;
    // The finder gives null once nothing is due, which ends the loop.
    while (Tutorial* due = tutorialsOf().findBriefTutorial(fifth)) {
      shown.push_back(due->id());
      // The active flag is what takes a tutorial out of the offers; without this line the same one
      // would be found each time round.
      due->setActive(true);
      // Stops after four finds, so a tutorial offered again and again fails the comparison instead
      // of hanging the test.
      if (shown.size() > 3) break;
    }
    return shown;
  };
  user().getUpgrade(0, 0, 1)->setIsBought(true);
  EXPECT_EQ(brief(), (std::vector<int>{50, 4}));
  EXPECT_EQ(brief(), (std::vector<int>{})) << "shown once, never offered again";
  // When play begins: the level's step-by-step tutorial, once.
  ASSERT_NE(tutorialsOf().findPlayStartTutorial(fifth), nullptr);
  EXPECT_EQ(tutorialsOf().findPlayStartTutorial(fifth)->id(), 400);
  tutorial(400).setActive(true);
  EXPECT_EQ(tutorialsOf().findPlayStartTutorial(fifth), nullptr);
  // The brief has already made tutorial 4 active. This finder looks only at the level and the
  // kind, so callers that must not show it twice have to check the flags themselves.
  EXPECT_EQ(tutorialsOf().findStartLevelTutorial(fifth)->id(), 4) << "found whatever its flags";

  // Each finder keeps to its own kind.
  EXPECT_EQ(tutorialsOf().findStartLevelTutorial(level(0, 0)), nullptr);
  // The first level has a custom start tutorial and the third a plain one, and each finder returns
  // null for the other's kind.
  EXPECT_EQ(tutorialsOf().findStartLevelCustomTutorial(level(0, 0))->id(), 0);
  EXPECT_EQ(tutorialsOf().findStartLevelTutorial(level(0, 2))->id(), 2);
  EXPECT_EQ(tutorialsOf().findStartLevelCustomTutorial(level(0, 2)), nullptr);
  EXPECT_EQ(tutorialsOf().findBriefTutorial(level(0, 8)), nullptr);  // a level without one
}

TEST_F(TutorialsTest, AHamstersTutorialIsDueWhileItTakesPartAndNeverWaitsInTheGuide) {
  makeTutorials();
  Hamster& runner = *user().getHamsterByType(1);
  EXPECT_EQ(tutorialsOf().findHamsterTutorial(1), nullptr) << "not owned, not lent";
  // A lent hamster takes part without being bought, and that alone makes its tutorial due.
  runner.bonusUnlock = true;
  ASSERT_NE(tutorialsOf().findHamsterTutorial(1), nullptr);
  EXPECT_EQ(tutorialsOf().findHamsterTutorial(1)->id(), 54);
  runner.bonusUnlock = false;
  runner.setIsBought(true);
  // The loan is over but the hamster is now owned, so the same tutorial stays due.
  EXPECT_EQ(tutorialsOf().findHamsterTutorial(1)->id(), 54);
  EXPECT_EQ(tutorialsOf().findHamsterTutorial(2), nullptr);
  EXPECT_EQ(tutorialsOf().findHamsterTutorial(0), nullptr) << "Vozuv has none";

  tutorial(54).setActive(true);
  // Two tutorials are now active, but only this one can wait unseen in the guide.
  tutorial(2).setActive(true);
  EXPECT_EQ(tutorialsOf().findHamsterTutorial(1), nullptr);
  EXPECT_TRUE(tutorial(54).seen());
  EXPECT_EQ(tutorialsOf().getUnseenTutorialsAmount(), 1) << "the hamster's tutorial raises no badge";
  // The stored flag is still false although seen() has just answered true: for a hamster's
  // tutorial the answer comes from its kind, and encode writes the flag itself.
  EXPECT_EQ(tutorial(54).encode(), (nlohmann::ordered_json{{"id", 54}, {"active", true}, {"seen", false}}));
  tutorial(2).setSeen(true);
  EXPECT_EQ(tutorialsOf().getUnseenTutorialsAmount(), 0);
}

TEST_F(TutorialsTest, TheGuidedPurchaseStartsOnlyAfterTheFirstLevelAndEndsWithThatUpgrade) {
  makeTutorials();
  // With no level passed yet the check must leave both the tutorial and its part of the interface
  // off.
  tutorialsOf().checkSpecificUpgradeTutorial();
  EXPECT_FALSE(tutorialsOf().specificTutorial()->active());
  EXPECT_FALSE(tutorialsOf().specificTutorialUiEnabled());

  pass(0, 1);
  tutorialsOf().checkSpecificUpgradeTutorial();
  EXPECT_TRUE(tutorialsOf().isSpecificUpgradeActive());
  EXPECT_TRUE(tutorialsOf().specificTutorialUiEnabled());
  EXPECT_FALSE(tutorialStore()->has(TutorialManager::STORE_KEY)) << "its popup saves, not the start";

  // Buying the swap through the player's record finishes it and saves.
  giveCheese(10);
  Upgrade& swap = *user().getUpgrade(0, 0, 0);
  // Nothing here calls the tutorials. The purchase reaches them through the link that linkToRecord
  // made in SetUp, and without that link the guided purchase would never finish.
  ASSERT_TRUE(swap.buy());
  EXPECT_TRUE(tutorialsOf().isSpecificUpgradeFinished());
  EXPECT_FALSE(tutorialsOf().isSpecificUpgradeActive());
  const json stored = tutorialStore()->get(TutorialManager::STORE_KEY);
  // The guided purchase is the last entry in the saved list, as it is in the manager's.
  EXPECT_EQ(stored.back(), (json{{"id", 100}, {"active", true}, {"seen", true}}));
  // Turned off by hand so that the next check has something to turn on again if it wrongly
  // restarts.
  tutorialsOf().setSpecificTutorialUiEnabled(false);
  tutorialsOf().checkSpecificUpgradeTutorial();
  EXPECT_FALSE(tutorialsOf().specificTutorialUiEnabled()) << "a finished one does not start again";

  // The swap bought before the first level was passed: it starts and ends at once.
  tutorialManager.reset();
  // Without this the new manager would load the guided purchase as already finished, and the last
  // check would prove nothing.
  tutorialStore()->clear();
  makeManager();
  // Set directly and before the manager exists, so no purchase is announced to it. The check
  // itself has to notice that the upgrade is already owned.
  user().getUpgrade(0, 0, 0)->setIsBought(true);
  makeTutorials();
  pass(0, 1);
  tutorialsOf().checkSpecificUpgradeTutorial();
  EXPECT_TRUE(tutorialsOf().isSpecificUpgradeFinished());
}

TEST_F(TutorialsTest, TheStoreKeepsEachTutorialsFlagsAndIgnoresWhatItDoesNotKnow) {
  // An entry counts only if its id is a number the manager knows, and a flag only if it is a real
  // boolean. The text "3" is not taken as id 3, and "yes" and 1 do not turn on the flags of
  // tutorial 6. A missing flag, as in the entry for 5, reads as off and does not spoil the other
  // one.
  tutorialStore()->set(TutorialManager::STORE_KEY, json::parse(R"([
      {"id": 2, "active": true, "seen": false},
      {"id": 999, "active": true, "seen": true},
      {"id": 54, "active": true, "seen": false},
      "junk",
      {"id": "3", "active": true},
      {"id": 5, "seen": true},
      {"id": 6, "active": "yes", "seen": 1}])"));
  makeTutorials();
  EXPECT_EQ(shownAndSeen(), (std::set<int>{54}));  // a hamster tutorial reads as seen
  EXPECT_TRUE(tutorial(2).active());
  EXPECT_FALSE(tutorial(2).seen());
  EXPECT_FALSE(tutorial(3).active());
  EXPECT_TRUE(tutorial(5).seen());
  EXPECT_FALSE(tutorial(5).active());
  EXPECT_FALSE(tutorial(6).active());
  EXPECT_FALSE(tutorial(6).seen());

  tutorialsOf().save();
  const json saved = tutorialStore()->get(TutorialManager::STORE_KEY);
  // Saving writes every tutorial the manager holds, in its order, and nothing else, so the unknown
  // id 999 and the junk entry are gone from the store.
  ASSERT_EQ(saved.size(), tutorialsOf().tutorials().size());
  for (size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(saved[i]["id"], tutorialsOf().tutorials()[i]->id());
  EXPECT_EQ(saved[0], (json{{"id", 0}, {"active", false}, {"seen", false}}));
  EXPECT_EQ(saved[2], (json{{"id", 2}, {"active", true}, {"seen", false}}));

  // A stored false leaves a flag as it is; a store without the list leaves every flag off.
  tutorial(7).setActive(true);
  tutorialsOf().load();
  EXPECT_TRUE(tutorial(7).active());
  tutorialManager.reset();
  tutorialStore()->remove(TutorialManager::STORE_KEY);
  makeTutorials();
  EXPECT_EQ(tutorialsOf().getUnseenTutorialsAmount(), 0);
  EXPECT_TRUE(shownAndSeen().empty());
}

TEST_F(TutorialsTest, ClearingForgetsTheFlagsInMemoryAndInTheStore) {
  // Before the manager exists, the store alone is emptied.
  tutorialStore()->set(TutorialManager::STORE_KEY, json::parse(R"([{"id": 2, "active": true, "seen": true}])"));
  // Written to disk first, so that clearing has a stored list to remove.
  tutorialStore()->flush();
  RecordLinks::tutorials().clear();
  EXPECT_FALSE(tutorialStore()->has(TutorialManager::STORE_KEY));

  makeTutorials();
  tutorial(2).setActive(true);
  tutorial(3).setSeen(true);
  tutorialsOf().save();
  // The save above stored both flags as true. With a manager in place, clearing turns every flag
  // off and leaves a full list of false entries in the store, where without one the list itself is
  // gone.
  RecordLinks::tutorials().clear();
  EXPECT_FALSE(tutorial(2).active());
  EXPECT_FALSE(tutorial(3).seen());
  for (const auto& entry : tutorialStore()->get(TutorialManager::STORE_KEY)) {
    EXPECT_EQ(entry["active"], false);
    EXPECT_EQ(entry["seen"], false);
  }
  // Only the first manager does anything.
  TutorialManager second;
  EXPECT_EQ(TutorialManager::instance, tutorialManager.get());
  EXPECT_TRUE(second.tutorials().empty());
}

TEST_F(TutorialsTest, AShadeClassIsLookedUpUntilFound) {
  platform::ClassRegistry art;
  ASSERT_EQ(art.registerSymbols("test", R"({"classes": [{"name": "shade"}]})", {}), 1);
  TutorialStartLevel tutorial(7, std::string("page"), "page_list", 0, 0);
  EXPECT_FALSE(tutorial.customShadeClass());
  // A name that no registered class carries gives null and not an error, and giving another name
  // afterwards starts a new search.
  tutorial.setCustomShade(std::string("nothing"));
  EXPECT_FALSE(tutorial.customShadeClass());
  tutorial.setCustomShade(std::string("shade"));
  ASSERT_TRUE(tutorial.customShadeClass());
  EXPECT_EQ(tutorial.customShadeClass()->name, "shade");
}

}  // namespace
