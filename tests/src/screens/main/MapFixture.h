// The map over a small campaign: every packed library with the fonts and the English texts, the
// rules and a fresh record, and a screen manager that records what the map asks of it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/EmbeddedFiles.h"
#include "system/PlatformHooks.h"
#include "system/SystemProperties.h"
#include "data/DataHooks.h"
#include "data/DataTypeFBClasses.h"
#include "data/DataTypes.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/level/LevelProgress.h"
#include "data/level/LevelResources.h"
#include "data/level/LevelsData.h"
#include "data/user/ProfileManager.h"
#include "data/user/RecordLinks.h"
#include "data/user/User.h"
#include "fonts/FontsManager.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/display/Ticker.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Clock.h"
#include "platform/timeline/ClassRegistry.h"
#include "resources/StringsLibrary.h"
#include "resources/StringsManager.h"
#include "resources/TranslationStrings.h"
#include "screens/ScreenManager.h"
#include "screens/experiment/UnlockExperimentScreen.h"
#include "screens/main/ExperimentMapView.h"
#include "screens/main/LevelCard.h"
#include "screens/main/MainScreen.h"
#include "screens/main/MapScreen.h"
#include "screens/main/SafeView.h"
#include "GameStatics.h"
#include "support/ArtCheck.h"
#include "support/TempDir.h"
#include "tarnquill/utils/view/ViewScroller.h"
#include "ztBitmapFont/ZtBitmapFont.h"

namespace pelloria::test {

// The map's way on to other screens, recorded; the map's own popups are really shown.
class MapScreens : public ScreenManager {
 public:
  using ScreenManager::ScreenManager;

  // Joins the two numbers as the level gives them, with nothing added, so the recorded text uses
  // the record's own counting.
  static std::string name(const LevelProgress& level) {
    return std::to_string(level.experiment()) + "-" + std::to_string(level.levelNumber());
  }
  // Recorded and not passed on, so the map stays the current screen and the test can go on with
  // it.
  void startLevel(LevelProgress& level) override { calls.push_back("startLevel " + name(level)); }
  // The call is noted before the base class runs, so anything the popup asks for in turn comes
  // later in calls. A null safe, or one with no experiment, is noted as -1.
  void showUnlockExperimentScreen(const std::shared_ptr<SafeView>& safe) override {
    calls.push_back("unlockPopup " + std::to_string(safe && safe->experiment() ? safe->experiment()->type() : -1));
    ScreenManager::showUnlockExperimentScreen(safe);
  }
  std::shared_ptr<AbstractViewManager> showExperimentComicsStart(ExperimentProgress& experiment) override {
    calls.push_back("comicsStart " + std::to_string(experiment.type()));
    return ScreenManager::showExperimentComicsStart(experiment);
  }
  void showNoCheeseScreen(const std::shared_ptr<AbstractViewManager>&) override { calls.push_back("noCheese"); }
  void showConnectPopup(int type) override { calls.push_back("connect " + std::to_string(type)); }
  // The third argument is left out of the record, so a test cannot check it through calls.
  void showFriendScreen(int type, int item, std::optional<std::vector<std::string>>) override {
    calls.push_back("friends " + std::to_string(type) + " " + std::to_string(item));
  }
  void showShopScreen(const std::shared_ptr<AbstractViewManager>&) override { calls.push_back("shop"); }
  void showBuyLivesScreen() override { calls.push_back("buyLives"); }
  void showSalePopup() override { calls.push_back("sale"); }
  void showDailyGiftPopup() override { calls.push_back("dailyGift"); }

  // Compares whole entries, arguments included: "connect" does not count an entry such as "connect
  // 2".
  int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
  std::vector<std::string> calls;
};

// Experiment 0 with levels of 0, 3 and 2 keys, experiment 1 behind a safe of 4 keys, and the
// fake experiment still to come.
class MapTest : public ::testing::Test {
 protected:
  // All levels share the task type and the score limits 100, 200 and 300, which win() relies on;
  // the number, the keys and the restriction's type vary.
  static nlohmann::json levelEntry(int number, int keys, int limit) {
    return {
        {"title", std::to_string(number)}, {"task", {{"type", 3}}}, {"restriction", {{"type", limit}, {"amount", 20}}},
        {"scoresNeeded", {100, 200, 300}}, {"keys", keys},          {"boosters", nlohmann::json::array()}};
  }
  // A test class may override this with a campaign of its own. It is called from SetUp() and not
  // from a constructor, so the override takes effect.
  virtual nlohmann::json campaign() const {
    return {
        {"experiments",
         {{{"title", "1"},
           {"starsNeeded", 0},
           {"flyId", 0},
           {"levels", {levelEntry(1, 0, 0), levelEntry(2, 3, 1), levelEntry(3, 2, 2)}}},
          {{"title", "2"}, {"starsNeeded", 4}, {"flyId", 0}, {"levels", {levelEntry(1, 0, 1), levelEntry(2, 0, 0)}}},
          {{"title", "3"}, {"fake", true}}}}};
  }

  // A profile stored by an earlier run of the application.
  virtual bool laterRun() const { return false; }

  // The order matters: the statics are cleared and the stores closed first, the campaign is in
  // place before the rules and the profile are made, and the screens come last because they show
  // what the others hold.
  void SetUp() override {
    platform::Trace::startCapture(true);
    // Stops the clock at a fixed moment, so nothing that depends on time varies from run to run.
    platform::Clock::useManualTime(1'700'000'000'000);
    platform::Ticker::reset();
    resetGameStatics();
    SystemProperties::platformId = 1;
    // Stores opened by an earlier test are closed before the directory changes, so that none goes
    // on with the old one.
    platform::LocalStore::closeAll();
    platform::LocalStore::setDataDirectory(dir.path());
    art = std::make_unique<platform::ClassRegistry>();
    ArtCheck::loadAll(*art, std::filesystem::path(PELLORIA_BUILD_DIR) / "assets");
    EmbeddedFiles::setOverride(LevelResources::CAMPAIGN_FILE, campaign().dump());
    strings = std::make_unique<TranslationStrings>();
    strings->setUp();
    fonts = std::make_unique<FontsManager>();
    fonts->init();
    rules = std::make_unique<DataTypes>(std::make_unique<DataTypeFBClasses>());
    // An empty profile object is enough to mark a later run, but it must be stored before the
    // ProfileManager is made.
    if (laterRun())
      platform::LocalStore::getLocal(ProfileManager::STORE_NAME)
          ->set(ProfileManager::PROFILE_KEY, nlohmann::json::object());
    profiles = std::make_unique<ProfileManager>();
    stage = std::make_shared<platform::Stage>();
    screens = std::make_unique<MapScreens>(stage);
    screens->createMainScreen();
    screens->createUnlockExperimentScreen();
    screens->initScreens();
    screens->showScreen(screens->mainScreen);
    frames(2);
  }

  // The screens go first, as they use the user, the rules, the fonts and the texts; the static
  // data is reset after its users are gone. The stores are closed before their directory is taken
  // away.
  void TearDown() override {
    screens.reset();
    profiles.reset();
    rules.reset();
    fonts.reset();
    strings.reset();
    stage.reset();
    platform::Ticker::reset();
    art.reset();
    EmbeddedFiles::clearOverrides();
    LevelResources::reset();
    LevelsData::reset();
    RecordLinks::reset();
    StringsLibrary::reset();
    ZtBitmapFont::clearStore();
    SystemProperties::reset();
    platform::LocalStore::closeAll();
    platform::LocalStore::setDataDirectory({});
    platform::Trace::stopCapture();
  }

  // A fresh fixture within one test (for a table of whole roads).
  void SetUpAgain() {
    TearDown();
    SetUp();
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) platform::Ticker::tick();
  }
  // Counts 60 ticks to the second and rounds to the nearest: 0.3 s gives 18 ticks, 0.33 s is 19.8
  // and gives 20.
  static void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

  // The references given by these accessors end with TearDown(), so a test must ask again after
  // SetUpAgain().
  User& user() { return *ProfileManager::currentUser; }
  LevelProgress& level(int e, int n) { return *user().getLevelProgress(e, n); }
  MainScreen& mainScreen() { return *screens->mainScreen; }
  MapScreen& map() { return *mainScreen().mapScreen(); }
  LevelCard& card(int e, int n) { return *map().page(e)->levelCard(n); }
  SafeView& safe(int e) { return *map().page(e)->safeView(); }

  // A won level: its score, then the record's open levels and the map position.
  void win(int e, int n, int stars, int keys = 0) {
    LevelProgress& l = level(e, n);
    // Lands exactly on the limit of the wanted star: two stars give 200. With no star the score is
    // 50, above zero but below the first limit of 100.
    l.setScores(stars == 0 ? 50 : 100 * stars);
    // Adds the keys with the indices 0 to keys - 1; the default of 0 leaves the level without any.
    for (int k = 0; k < keys; ++k) l.addKey(k, 0);
    user().updateUserParams();
    user().updateCurrentLevel();
  }
  // The centre of the view port in map coordinates.
  double centreShown() {
    // The strip's x falls as the map scrolls to the right, so it is subtracted: at x = -100 the
    // centre lies 100 units beyond half the width.
    const auto& strip = map().mapClip();
    return ScreenManager::BUILD_WIDTH / 2.0 - strip->x();
  }
  // A part that does not exist counts as not shown.
  static bool shown(const std::shared_ptr<platform::DisplayObject>& part) { return part && part->visible(); }

  // The directory of the local stores. It lasts as long as the fixture, so it is still there when
  // TearDown() closes them.
  TempDir dir;
  std::unique_ptr<platform::ClassRegistry> art;
  std::unique_ptr<TranslationStrings> strings;
  std::unique_ptr<FontsManager> fonts;
  std::unique_ptr<DataTypes> rules;
  std::unique_ptr<ProfileManager> profiles;
  std::shared_ptr<platform::Stage> stage;
  std::unique_ptr<MapScreens> screens;
};

}  // namespace pelloria::test
