// The real game headless for the cutscene tests, with a screen manager that notes where the
// cutscenes lead (and then goes there), and helpers to play a cutscene through.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Pelloria.h"
#include "data/EmbeddedFiles.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/hamster/Hamster.h"
#include "data/level/LevelProgress.h"
#include "data/level/LevelResources.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/store/LocalStore.h"
#include "screens/AbstractPopupScreen.h"
#include "screens/ScreenManager.h"
#include "screens/cutscenes/AbstractCutscene.h"
#include "screens/level/LevelScreen.h"
#include "screens/main/MainScreen.h"
#include "screens/start/ScreenStartEnd.h"
#include "screens/trophy/TrophyPopup.h"
#include "support/GameFixture.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria::test {

class CutsceneScreens : public ScreenManager {
 public:
  using ScreenManager::ScreenManager;
  static std::string name(const LevelProgress& level) {
    return std::to_string(level.experiment()) + "-" + std::to_string(level.levelNumber());
  }
  void showMainScreen(bool centre) override {
    calls.push_back(centre ? "map centred" : "map");
    ScreenManager::showMainScreen(centre);
  }
  void showGameScreen(LevelProgress& level) override {
    calls.push_back("play " + name(level));
    ScreenManager::showGameScreen(level);
  }
  void showStartLevelScreen(LevelProgress& level) override {
    calls.push_back("start popup " + name(level));
    ScreenManager::showStartLevelScreen(level);
  }
  void startLevel(LevelProgress& level) override {
    calls.push_back("startLevel " + name(level));
    ScreenManager::startLevel(level);
  }
  void showLevelTransition(LevelProgress& level, bool autostart) override {
    calls.push_back("walk " + name(level));
    ScreenManager::showLevelTransition(level, autostart);
  }
  std::shared_ptr<AbstractViewManager> showExperimentComicsStart(ExperimentProgress& experiment) override {
    calls.push_back("comics start " + std::to_string(experiment.type()));
    return ScreenManager::showExperimentComicsStart(experiment);
  }

  int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
  std::vector<std::string> calls;
};

class CutscenesGame : public Pelloria {
 public:
  using Pelloria::Pelloria;

 protected:
  void createScreenManager() override { own(std::make_unique<CutsceneScreens>(applicationStage(), renderer_)); }
};

class CutscenesTest : public ::testing::Test {
 public:
  void TearDown() override { game.stop(); }

  // The game up to Play on a fresh profile.
  void start() {
    game.start<CutscenesGame>();
    ASSERT_TRUE(game.runToPlay());
  }
  // The runs of this test read the campaign file as `change` leaves it.
  void changeCampaign(const std::function<void(nlohmann::json&)>& change) {
    auto campaign = nlohmann::json::parse(std::string(*EmbeddedFiles::find(LevelResources::CAMPAIGN_FILE)));
    change(campaign);
    game.options().embeddedFiles[LevelResources::CAMPAIGN_FILE] = campaign.dump();
  }
  CutsceneScreens& screens() { return static_cast<CutsceneScreens&>(*game.screens()); }
  User& user() { return *ProfileManager::currentUser; }
  ExperimentProgress& experiment(int e) { return *user().getExperimentProgress(e); }
  LevelProgress& level(int e, int n) { return *user().getLevelProgress(e, n); }
  // Every level before (e, n) passed, its experiments opened, as the map would leave them.
  void passUpTo(int e, int n) {
    for (int x = 0; x <= e; ++x) {
      if (x > 0) experiment(x).setUnlocked(true);
      const int last = x < e ? static_cast<int>(experiment(x).levelProgresses().size()) : n;
      for (int l = 0; l < last; ++l) level(x, l).setScores(5000);
      experiment(x).setComicsSeen(true);
    }
    user().updateUserParams();
    user().updateCurrentLevel();
  }
  std::shared_ptr<AbstractCutscene> cutscene() {
    return std::dynamic_pointer_cast<AbstractCutscene>(screens().currentScreen());
  }
  // Each trophy a win earns shows its popup on top: the back key closes it.
  void closeTrophy() {
    const auto& trophy = screens().trophyWonPopup;
    const auto on = screens().popupsOnStage();
    if (trophy && trophy->shown() && !on.empty() && on.front() == trophy) game.back();
  }
  // The win popup of a won level, its sequence over, then its Next: the cutscene that follows,
  // or none. The calls before the tap are forgotten.
  std::shared_ptr<AbstractCutscene> winThenNext(LevelProgress& won) {
    screens().showWinScreen(won);
    auto& popup = *screens().screenStart;
    const auto rateShown = [&] { return screens().ratePopup && screens().ratePopup->popupView()->stage(); };
    if (!game.stepUntil(
            [&] {
              closeTrophy();
              return popup.shown() && (!popup.isWinSequenceRunning() || rateShown());
            },
            1800))
      return nullptr;
    if (rateShown()) {
      // A win with the eighth level played offers the rate popup first: closed.
      game.step(30);
      game.tapOn(screens().ratePopup->getCloseButton()->skin());
      if (!game.stepUntil(
              [&] {
                closeTrophy();
                return !popup.isWinSequenceRunning();
              },
              600))
        return nullptr;
    }
    game.step(30);
    screens().calls.clear();
    game.tapOn(popup.nextButton()->skin());
    game.stepUntil([&] { return cutscene() != nullptr; }, 600);
    return cutscene();
  }
  // Steps until the art stops its timeline (at a panel, or at its end).
  bool runToStop(AbstractCutscene& shown, int maxFrames = 900) {
    return game.stepUntil([&] { return !shown.viewComponent->isPlaying(); }, maxFrames);
  }
  // Taps at every panel until the cutscene has finished; the number of taps it took.
  int tapThrough(AbstractCutscene& shown, int maxTaps = 12) {
    int taps = 0;
    while (!shown.finished() && taps < maxTaps) {
      if (!runToStop(shown) || shown.finished()) break;
      game.tap(400, 640);
      ++taps;
      game.step();
    }
    return taps;
  }
  // The stored record's entry of an experiment.
  nlohmann::json storedExperiment(int e) {
    auto profile = platform::LocalStore::getLocal(ProfileManager::STORE_NAME)->get(ProfileManager::PROFILE_KEY);
    return profile.is_object() && profile.contains("experiments") ? profile["experiments"][e] : nlohmann::json();
  }
  static int tracesWith(const std::string& text) {
    const auto& lines = platform::Trace::captured();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }

  GameFixture game;
};

}  // namespace pelloria::test
