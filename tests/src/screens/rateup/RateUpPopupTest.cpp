// The rate-the-game popup in the real game: when a won level offers it, what rating and closing
// leave behind in this run and the next.
#include "screens/rateup/RateUpPopup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/DataTypes.h"
#include "data/level/LevelProgress.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/LevelManager.h"
#include "platform/display/Clip.h"
#include "platform/services/OutsideServices.h"
#include "platform/store/LocalStore.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "screens/start/ScreenStartEnd.h"
#include "screens/trophy/TrophyPopup.h"
#include "support/ForcedWin.h"
#include "support/GameFixture.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/GraphicsHelper.h"

namespace pelloria::test {
namespace {

namespace fs = std::filesystem;

// Plays the real game up to a won level and checks whether the popup asking for a rating comes,
// and what it leaves behind. The fixture prepares the player's progress, then reaches a win either
// by playing the first level or by showing the win popup directly. Two flags decide about later
// offers: one on the user, kept in the stored profile, and one on DataTypes, which lasts for the
// run. Restarting the game tells them apart.
constexpr const char* kRateURL = "https://rate.example/apps/pelloria";
// Levels are numbered from 0, so the eighth one is 7.
constexpr int kEighthLevel = 7;

GameFixture::Options options() {
  GameFixture::Options o;
  o.renderer = true;
  // The address arrives through the settings service, so the test can tell that the page opened is
  // the configured one.
  o.services = {{"settings", {{"rateURL", kRateURL}}}};
  o.embeddedFiles["level1-1_config"] = oneShotLevel();
  return o;
}

std::vector<std::string> pagesOpened() {
  std::vector<std::string> out;
  // A journal line is JSON whose "args" array begins with the page address: {"args":["x"]} adds
  // "x" to the result.
  for (const std::string& text : platform::OutsideServices::journal().lines("pages"))
    out.push_back(nlohmann::json::parse(text)["args"][0].get<std::string>());
  return out;
}

// The members are public because the lambdas in the table reach them through a RateUpPopupTest&,
// and C++ gives a derived test class no protected access through a reference to its base.
class RateUpPopupTest : public ::testing::Test {
 public:
  ScreenManager& screens() { return *game.screens(); }
  User& user() { return *ProfileManager::currentUser; }
  LevelProgress& eighth() { return *user().getLevelProgress(0, kEighthLevel); }

  void run() {
    game.start();
    ASSERT_TRUE(game.runToPlay());
  }
  // The player's marker stands at that level of the first experiment, the ones before passed.
  void markerAt(int levelNumber) {
    // markerAt(7) unlocks levels 0 to 7 and gives 0 to 6 a score. markerAt(6) locks level 7 and
    // scores 0 to 5. Scores already set on later levels are left as they are.
    for (int l = 0; l <= kEighthLevel; ++l) {
      LevelProgress* level = user().getLevelProgress(0, l);
      level->setLocked(l > levelNumber);
      if (l < levelNumber) level->setScores(100);
    }
    // Has to follow the loop, since the current level is worked out from the locks and scores set
    // there.
    user().updateCurrentLevel();
  }
  bool rateShown() {
    const auto on = screens().popupsOnStage();
    // The popup may not have been built, as in one row of the table, so the pointer is tested
    // before the search.
    return screens().ratePopup && std::find(on.begin(), on.end(), screens().ratePopup) != on.end();
  }
  // While the rate popup is open the win sequence goes on running, so waiting for the sequence
  // alone would time out. Either sign ends the wait.
  bool winSettled() {
    const auto& popup = screens().screenStart;
    return popup && popup->shown() && popup->screenType() == ScreenStartEnd::SCREEN_END_WIN &&
           (rateShown() || !popup->isWinSequenceRunning());
  }
  // The first level played again and won through the level controller; true when the rate
  // popup came.
  bool winTheFirstLevel() {
    screens().startLevel(*user().getLevelProgress(0, 0));
    if (!game.stepUntil([&] { return screens().screenStart && screens().screenStart->shown(); }, 240)) return false;
    game.step(40);
    auto start = tarnquill::GraphicsHelper::findDescendant(*screens().screenStart->viewComponent, "startButton");
    game.tapOn(start);
    if (!game.stepUntil([&] { return screens().currentScreen() == screens().gameScreen; }, 240)) return false;
    game.step(60);
    // The level's tutorial page, then the goal popup, each closed by a tap.
    for (int i = 0; i < 3 && !screens().popupsOnStage().empty(); ++i) {
      const auto top = screens().popupsOnStage().front();
      // A popup without an okButton is closed by a tap at a fixed point instead. The loop makes at
      // most three passes, so one that will not close cannot hold the test up.
      auto ok = tarnquill::GraphicsHelper::findDescendant(*top->popupView(), "okButton");
      if (ok) {
        game.tapOn(ok);
      } else {
        game.tap(400, 700);
      }
      game.step(60);
    }
    LevelManager* level = LevelManager::instance;
    if (!game.stepUntil([&] { return level->state == LevelManager::STATE_WAITING_FOR_USER_ACTION; }, 1800))
      return false;
    level->scoresManager.setScores(1000);
    (level->*WinStep::step)();
    // Each trophy the win earns shows its popup first: the back key closes it.
    const auto& trophy = screens().trophyWonPopup;
    // This condition also acts: it presses back while a trophy popup is in front. The check on the
    // front popup matters, since the same key would otherwise close the rate popup the test is
    // waiting for.
    const auto settled = [&] {
      const auto on = screens().popupsOnStage();
      if (trophy && trophy->shown() && !on.empty() && on.front() == trophy) game.back();
      return winSettled();
    };
    if (!game.stepUntil(settled, 1800)) return false;
    game.step(30);  // the rate popup's show animation
    return rateShown();
  }
  // A win popup of the level shown again, as after a win; true when the rate popup came.
  bool winShownAgain() {
    screens().showWinScreen(eighth());
    // EXPECT and not ASSERT, because a fatal assertion returns void and cannot be used in a
    // function that returns bool.
    EXPECT_TRUE(game.stepUntil([&] { return winSettled(); }, 1800));
    game.step(30);
    return rateShown();
  }
  bool hideRate(const std::shared_ptr<tarnquill::CustomButton>& button) {
    game.tapOn(button->skin());
    return game.stepUntil([&] { return !rateShown(); }, 240);
  }
  void shot(const std::string& name) {
    const fs::path dir = fs::path(PELLORIA_BUILD_DIR) / "roads" / "rate_popup_game";
    fs::create_directories(dir);
    EXPECT_TRUE(game.screenshot((dir / (name + ".png")).string()));
  }
  // The cast is to a reference, so it throws if the popup is of another type; ratePopup must not
  // be null here.
  RateUpPopup& rate() { return dynamic_cast<RateUpPopup&>(*screens().ratePopup); }

  GameFixture game{options()};
};

TEST_F(RateUpPopupTest, AWinOffersItOnlyWhenEveryConditionHolds) {
  const struct {
    const char* what;
    std::function<void(RateUpPopupTest&)> set;
    bool offered;
  } cases[] = {
      {"every condition holds", [](RateUpPopupTest&) {}, true},
      {"disabled", [](RateUpPopupTest&) { RateUpPopup::disabled = true; }, false},
      {"not built", [](RateUpPopupTest& t) { t.screens().ratePopup.reset(); }, false},
      {"the player has rated", [](RateUpPopupTest& t) { t.user().setRated(true); }, false},
      {"the eighth level not yet played", [](RateUpPopupTest& t) { t.markerAt(kEighthLevel - 1); }, false},
      {"offered earlier in the run", [](RateUpPopupTest&) { DataTypes::instance->rated = true; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game.stop();
    game.options() = options();
    run();
    markerAt(kEighthLevel);
    eighth().setScores(100);
    // The row's change comes last, so it can undo one part of a state in which every condition
    // holds: markerAt(6), for example, overrides the markerAt(7) above.
    c.set(*this);
    EXPECT_EQ(winShownAgain(), c.offered);
    if (!c.offered) {
      EXPECT_FALSE(screens().screenStart->isWinSequenceRunning());
      continue;
    }
    EXPECT_TRUE(DataTypes::instance->rated) << "noted as offered in this run";
    EXPECT_TRUE(screens().screenStart->isWinSequenceRunning()) << "the win popup waits for the rate popup";
    // Closing the rate popup releases the win popup, whose sequence ends within the next two
    // steps.
    ASSERT_TRUE(hideRate(rate().getCloseButton()));
    game.step(2);
    EXPECT_FALSE(screens().screenStart->isWinSequenceRunning());
  }
}

TEST_F(RateUpPopupTest, RatingOpensTheStorePageAndStoresTheFlagSoNoLaterWinAsks) {
  run();
  markerAt(kEighthLevel);
  ASSERT_TRUE(winTheFirstLevel()) << "the marker stands at the eighth level";
  shot("1-rate-popup");
  ASSERT_TRUE(rate().rateButton());
  ASSERT_TRUE(hideRate(rate().rateButton()));
  EXPECT_EQ(pagesOpened(), std::vector<std::string>{kRateURL});
  EXPECT_TRUE(user().rated());
  // Read from the disk and not from the user object, to show that the flag was written out at once
  // and not just held in memory.
  const auto stored = platform::LocalStore::readFromDisk(ProfileManager::STORE_NAME);
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)[ProfileManager::PROFILE_KEY].value("rated", false), true);

  // The first offer set this flag. Left on, it would block the next offer by itself and hide
  // whether the player's own flag works.
  DataTypes::instance->rated = false;  // only the player's flag stands in the way now
  EXPECT_FALSE(winShownAgain());
  game.restart();
  ASSERT_TRUE(game.runToPlay());
  EXPECT_TRUE(user().rated()) << "kept in the stored profile";
  markerAt(kEighthLevel);
  EXPECT_FALSE(winShownAgain());
  // Still the one page from the first rating: neither the later wins nor the restart opened
  // another.
  EXPECT_EQ(pagesOpened().size(), 1u);
}

TEST_F(RateUpPopupTest, ClosingAsksAgainOnlyInALaterRun) {
  run();
  markerAt(kEighthLevel);
  eighth().setScores(100);
  ASSERT_TRUE(winShownAgain());
  game.back();  // the back key closes it as its close button does
  ASSERT_TRUE(game.stepUntil([&] { return !rateShown(); }, 240));
  EXPECT_FALSE(user().rated());
  EXPECT_TRUE(pagesOpened().empty());
  EXPECT_FALSE(winShownAgain()) << "not again in this run";

  // The flag for the run does not outlast the restart, and closing never set the player's own
  // flag, so the same progress brings the offer back.
  game.restart();
  ASSERT_TRUE(game.runToPlay());
  markerAt(kEighthLevel);
  eighth().setScores(100);
  EXPECT_TRUE(winShownAgain()) << "asked again after a win in a later run";
}

}  // namespace
}  // namespace pelloria::test
