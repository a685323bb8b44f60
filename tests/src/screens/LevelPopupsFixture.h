// The level popups over a headless level: the level driver's campaign, record and level
// controller, every packed library with the fonts and the English texts, and a screen manager
// that records the operations the popups lead to (and does the real thing for the level road).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "system/SystemProperties.h"
#include "data/DataTypes.h"
#include "data/achievements/AchievementsManager.h"
#include "data/boosters/Booster.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/hamster/Hamster.h"
#include "data/level/LevelProgress.h"
#include "data/restrictions/Restriction.h"
#include "data/user/User.h"
#include "fonts/FontsManager.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "platform/timeline/ClassRegistry.h"
#include "resources/StringsLibrary.h"
#include "resources/TranslationStrings.h"
#include "screens/AbstractPopupScreen.h"
#include "screens/AbstractScreen.h"
#include "screens/LevelManagerScreens.h"
#include "screens/ScreenManager.h"
#include "screens/level/BetweenLevelScreen.h"
#include "screens/start/LevelPopupHooks.h"
#include "screens/start/ScreenStartEnd.h"
#include "screens/trophy/TrophyPopup.h"
#include "support/ArtCheck.h"
#include "support/LevelDriver.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "tarnquill/utils/ClassHelper.h"
#include "tarnquill/utils/EnumCodes.h"
#include "ztBitmapFont/ZtBitmapFont.h"

namespace pelloria::test {

// The screen manager with a record of the operations asked of it. The level road's operations
// also run for real; the ones later parts of the game fill only record.
class RecordingScreens : public ScreenManager {
 public:
  using ScreenManager::ScreenManager;

  static std::string levelName(const LevelProgress& level) {
    return std::to_string(level.experiment()) + "-" + std::to_string(level.levelNumber());
  }

  void showStartLevelScreen(LevelProgress& level) override {
    calls.push_back("startPopup " + levelName(level));
    ScreenManager::showStartLevelScreen(level);
  }
  void startLevel(LevelProgress& level) override {
    calls.push_back("startLevel " + levelName(level));
    ScreenManager::startLevel(level);
  }
  void showWinScreen(LevelProgress& level) override {
    calls.push_back("win " + levelName(level));
    ScreenManager::showWinScreen(level);
  }
  void showLostScreen(LevelProgress& level, const std::shared_ptr<Restriction>& reason) override {
    calls.push_back("lost " + levelName(level) + " " + std::to_string(reason ? tarnquill::toCode(reason->type()) : -1));
    ScreenManager::showLostScreen(level, reason);
  }
  void showGameScreen(LevelProgress& level) override {
    calls.push_back("game " + levelName(level));
    ScreenManager::showGameScreen(level);
    // The level driver's play screen stands in for the real one.
    if (betweenLevelScreen) betweenLevelScreen->removeFromParent();
    if (auto shown = ScreenManager::stage.lock(); shown && playClip) shown->addChildAt(playClip, 0);
  }
  void showMainScreen(bool) override { calls.push_back("map"); }
  void showProfileScreen() override { calls.push_back("startScreen"); }
  void showCreditScreen(bool backStart) override {
    calls.push_back(std::string("credits ") + (backStart ? "start" : "map"));
    ScreenManager::showCreditScreen(backStart);
  }
  void showGuideScreen(bool backToLevel) override {
    calls.push_back(std::string("guide ") + (backToLevel ? "level" : "map"));
  }
  void showTrophieScreen() override { calls.push_back("trophies"); }
  void showConnectingPopup() override { calls.push_back("connecting"); }
  void showLanguagePopup() override {
    calls.push_back("language");
    ScreenManager::showLanguagePopup();
  }
  void showBuyLivesScreen() override { calls.push_back("buyLives"); }
  void showLevelTypeInfoScreen(LevelProgress& level) override { calls.push_back("levelInfo " + levelName(level)); }
  std::shared_ptr<AbstractPopupScreen> showBoosterInfoScreen(const std::shared_ptr<Booster>& booster,
                                                             int offer) override {
    calls.push_back("boosterInfo " +
                    std::to_string(booster && booster->boosterType() ? booster->boosterType()->id() : -1) + " " +
                    std::to_string(offer));
    if (infoPopup) showPopupScreen(infoPopup, true);
    return infoPopup;
  }
  bool isInfoBoosterBought() const override { return infoBoosterBought; }
  void showNoCheeseScreen(const std::shared_ptr<AbstractViewManager>&) override { calls.push_back("noCheese"); }
  void showAskFriendScreen(int messageType, int itemId, std::optional<std::vector<std::string>>) override {
    calls.push_back("askFriend " + std::to_string(messageType) + " " + std::to_string(itemId));
  }
  std::shared_ptr<AbstractPopupScreen> showRatePopup() override {
    calls.push_back("rate");
    return ScreenManager::showRatePopup();
  }
  bool showHamsterComics(Hamster& hamster, LevelProgress& level) override {
    calls.push_back("hamsterComics " + std::to_string(hamster.hamsterType()->type()) + " " + levelName(level));
    return hamsterComicsShown;
  }
  void showHamsterUnlockAnimation(Hamster& hamster) override {
    calls.push_back("hamsterUnlock " + std::to_string(hamster.hamsterType()->type()));
  }
  void showUpgradeScreen() override { calls.push_back("upgrades"); }
  bool showExperimentComicsEnd(ExperimentProgress& experiment, LevelProgress* from) override {
    calls.push_back("experimentEnd " + std::to_string(experiment.experimentType()->type()) + " " +
                    (from ? levelName(*from) : std::string("none")));
    return experimentComicsShown;
  }
  void showLevelTransition(LevelProgress& level, bool autostart) override {
    calls.push_back("walk " + levelName(level) + (autostart ? " next" : ""));
  }

  std::vector<std::string> calls;
  // The level driver's play screen, put on the stage by showGameScreen.
  std::shared_ptr<platform::DisplayObject> playClip;
  // What the later popups answer.
  std::shared_ptr<AbstractPopupScreen> infoPopup;
  bool infoBoosterBought = false;
  bool hamsterComicsShown = true;
  bool experimentComicsShown = false;
};

// A plain popup standing in for popups of later parts of the game (the info popup, the rate
// popup): shown, hidden by `close`.
class StandInPopup : public AbstractPopupScreen {
 public:
  StandInPopup()
      : AbstractPopupScreen(std::make_shared<platform::Clip>(),
                            tarnquill::ClassHelper::createClipByName(ANIMATION_CENTER)) {}
  void close() { hide(); }
};

class LevelPopupsTest : public ::testing::Test {
 protected:
  // Levels 0 to 3 of a small campaign (cleared, balls, time, laser); a test class gives others.
  virtual std::vector<LevelSpec> levels() const {
    LevelSpec clear;
    clear.rows = {"RRGGBBRRGGB", "RRGGBBRRGGB"};
    clear.firstBalls = "RRGGBBRRGGBBRRGG";
    LevelSpec balls = clear;
    balls.limitType = 1;
    balls.limitAmount = 20;
    LevelSpec time = clear;
    time.limitType = 2;
    time.limitAmount = 60;
    LevelSpec laser = clear;
    return {clear, balls, time, laser};
  }
  // Levels per experiment (0: all in one) and embedded files to replace.
  virtual int levelsPerExperiment() const { return 0; }
  virtual std::map<std::string, std::string> files() const { return {}; }

  void SetUp() override {
    // The driver starts the game's statics over.
    driver = std::make_unique<LevelDriver>(levels(), 1, levelsPerExperiment(), files());
    SystemProperties::platformId = 1;
    // The other libraries and the built-in art beside the level screen's.
    test::ArtCheck::loadAll(*platform::ClassRegistry::instance, std::filesystem::path(PELLORIA_BUILD_DIR) / "assets");
    strings = std::make_unique<TranslationStrings>();
    strings->setUp();
    fonts = std::make_unique<FontsManager>();
    fonts->init();
    stage = ScreenManager::stage.lock();
    screens = std::make_unique<RecordingScreens>(stage);
    driver->controller().setScreens(&screens->levelScreens());
    screens->playClip = driver->screen().clip;
    screens->init();
    screens->createStartScreen();
    screens->initStartScreen();
  }

  void TearDown() override {
    popup().reset();
    screens.reset();
    ScreenManager::stage = stage;  // the driver clears it
    fonts.reset();
    strings.reset();
    AchievementsManager::reset();
    driver.reset();
    stage.reset();
    LevelPopupHooks::reset();
    SystemProperties::reset();
    StringsLibrary::reset();
    ZtBitmapFont::clearStore();
  }

  std::shared_ptr<ScreenStartEnd>& popup() { return screens->screenStart; }
  const std::shared_ptr<ScreenStartEnd>& popup() const { return screens->screenStart; }
  LevelProgress& level(int index) { return driver->level(index); }
  User& user() { return driver->user(); }
  const BoosterType* booster(int id) { return DataTypes::instance->getBoosterType(id); }

  void frames(int n) { driver->frames(n); }
  // Steps until the popup has appeared and every part it shows has done appearing.
  bool settled(AbstractPopupScreen& shown, int maxFrames = 240) {
    for (int i = 0; i < maxFrames; ++i) {
      bool done = shown.shown();
      for (const auto& part : shown.getAnimatedViewObjects())
        if (part->visible() && !part->isShown()) done = false;
      if (done) {
        frames(8);  // buttons take taps 0.1 s after they have appeared
        return true;
      }
      frames(1);
    }
    return false;
  }
  // A trophy the win earned: its popup, once it takes taps, closed.
  void closeTrophyPopup() {
    const auto& trophy = screens->trophyWonPopup;
    if (!trophy || !trophy->shown() || !settled(*trophy)) return;
    tap(trophy->getCloseButton());
  }
  bool popupSettled() {
    if (!popup()) return false;
    if (!settled(*popup())) return false;
    for (int i = 0; i < 600 && popup()->isWinSequenceRunning(); ++i) {
      closeTrophyPopup();
      frames(1);
    }
    frames(8);
    return !popup()->isWinSequenceRunning();
  }
  // Taps the middle of the button's skin on the stage.
  void tap(const std::shared_ptr<tarnquill::CustomButton>& button) {
    ASSERT_TRUE(button && button->skin());
    const auto b = button->skin()->getBounds(stage.get());
    stage->pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    stage->pointerUp(b.x + b.width / 2, b.y + b.height / 2);
  }
  // Steps until the popup has hidden (its after-hide step has run).
  bool hidden(AbstractPopupScreen& shown, int maxFrames = 120) {
    for (int i = 0; i < maxFrames; ++i) {
      if (!shown.popupView()->stage()) return true;
      frames(1);
    }
    return !shown.popupView()->stage();
  }
  bool called(const std::string& call) const {
    return std::find(screens->calls.begin(), screens->calls.end(), call) != screens->calls.end();
  }
  std::string textOf(const std::string& field) const { return popup()->text(field).text(); }
  bool textShown(const std::string& field) const { return popup()->text(field).visible(); }
  bool partShown(const std::string& name) const {
    auto part = popup()->part(name);
    return part && part->visible();
  }

  // Draws the stage to build/screenshots/<name>.
  void screenshot(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(PELLORIA_BUILD_DIR) / "screenshots";
    fs::create_directories(dir);
    platform::Renderer renderer(800, 1280);
    renderer.render(*stage);
    ASSERT_TRUE(renderer.writePng((dir / name).string())) << name;
  }

  std::unique_ptr<LevelDriver> driver;
  std::unique_ptr<StringsManager> strings;
  std::unique_ptr<FontsManager> fonts;
  std::shared_ptr<platform::Stage> stage;
  std::unique_ptr<RecordingScreens> screens;
};

}  // namespace pelloria::test
