// The play screen over the packed art on a stage, with a stand-in level controller, a field
// view and the cannon with Vozuv: for the play screen, head-up display, cannon and popup tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/EmbeddedFiles.h"
#include "system/SystemProperties.h"
#include "data/DataHooks.h"
#include "data/DataTypeFBClasses.h"
#include "data/DataTypes.h"
#include "data/restrictions/Restriction.h"
#include "data/tasks/Task.h"
#include "data/tasks/TaskCollectable.h"
#include "fonts/FontsManager.h"
#include "game/balls/DesaturatableClip.h"
#include "game/balls/special/IceBall.h"
#include "game/gamefield/GameField.h"
#include "game/gamefield/GameFieldView.h"
#include "platform/anim/Tweener.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/display/Ticker.h"
#include "platform/time/Clock.h"
#include "platform/time/Random.h"
#include "platform/timeline/ClassRegistry.h"
#include "resources/StringsLibrary.h"
#include "resources/TranslationStrings.h"
#include "screens/AbstractScreen.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "game/LevelScreenController.h"
#include "src/screens/level/FakeLevel.h"
#include "src/game/gamefield/FieldFixture.h"
#include "support/ArtCheck.h"
#include "game/movers/MoversManager.h"
#include "ztBitmapFont/ZtBitmapFont.h"

namespace pelloria::testing {

// Builds a working play screen for each test and takes it down again afterwards. SetUp first
// brings the shared state (clock, ticker, tweener, random numbers, strings, fonts, data hooks) to
// a known start, then creates the stage, the manager, the controller, the screen and the field
// view in that order and joins them. A test fills the field through showLevelFile or showRows,
// steers with pointerAt or tap, and lets frames pass with ticks. Each field built is kept by the
// level and given to the view, so the controller and the view work on the same balls.
class LevelScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Trace::startCapture();
    platform::Clock::useManualTime(0);
    platform::Ticker::reset();
    platform::Tweener::reset();
    // A fixed seed makes the random choices repeat from run to run, so a failure can be
    // reproduced.
    platform::Random::seed(11);
    IceBall::resetTimer();
    DesaturatableClip::levelDesaturated = nullptr;
    SystemProperties::reset();
    AbstractScreen::resetBackKeyPriority();
    failedLibraries = test::ArtCheck::loadAll(registry, std::filesystem::path(PELLORIA_BUILD_DIR) / "assets");
    // A failed assertion leaves SetUp right here, with the stage, level, screen and field still
    // null. TearDown runs even then, which is why it tests the field before using it.
    ASSERT_TRUE(failedLibraries.empty()) << failedLibraries.front();
    StringsLibrary::reset();
    StringsLibrary::setCurrentStrings(TranslationStrings::stringsEng);
    ZtBitmapFont::clearStore();
    fonts = std::make_unique<FontsManager>();
    fonts->init();
    DataHooks::current().getString = [](std::string_view id) { return StringsLibrary::getString(id); };
    rules = std::make_unique<DataTypes>(std::make_unique<DataTypeFBClasses>());
    stage = std::make_shared<platform::Stage>();
    manager = std::make_unique<ScreenManager>(stage);
    level = std::make_unique<FakeLevel>();
    screen = AbstractViewManager::create<LevelScreen>();
    stage->addChild(screen->viewComponent);
    field = std::make_shared<GameFieldView>(60);
    field->setController(level.get());
    screen->setGameFieldView(field);
    screen->buildHamsterViews([this] { ++readyCalls; });
  }
  void TearDown() override {
    MoversManager::destroyAllMovers();
    // The view drops its data and is let go before the level, because it was given the level as a
    // raw pointer that does not keep it alive.
    if (field) field->setGameFieldData(nullptr);
    screen.reset();
    field.reset();
    level.reset();
    manager.reset();
    stage.reset();
    rules.reset();
    fonts.reset();
    DataHooks::reset();
    ZtBitmapFont::clearStore();
    StringsLibrary::reset();
    platform::Tweener::reset();
    platform::Ticker::reset();
    SystemProperties::reset();
    platform::Trace::stopCapture();
  }

  // A field from a level file, shown by the field view.
  std::shared_ptr<GameField> showLevelFile(const std::string& fileName) {
    auto bytes = EmbeddedFiles::find(fileName);
    // An unknown name is recorded as a failure and gives null, but does not end the calling test.
    EXPECT_TRUE(bytes) << fileName;
    if (!bytes) return nullptr;
    const auto json = nlohmann::json::parse(bytes->begin(), bytes->end());
    GameField::LevelInfo info;
    // The number after the first five characters, less one, is the zero-based experiment:
    // "level1-8_config" leaves "1-8_config", stoi stops at the dash with 1, and the experiment is
    // 0.
    info.experiment = std::stoi(fileName.substr(5)) - 1;
    level->field = std::make_shared<GameField>(&json.at("gameField"), info);
    field->setGameFieldData(level->field);
    return level->field;
  }
  // A field from rows of text (see FieldFixture.h), shown by the field view.
  std::shared_ptr<GameField> showRows(const std::vector<std::string>& rows) {
    const auto json = fieldJson(rows);
    level->field = std::make_shared<GameField>(&json);
    field->setGameFieldData(level->field);
    return level->field;
  }

  static void ticks(int n) {
    for (int i = 0; i < n; ++i) platform::Ticker::tick();
  }
  // The pointer at a point of the build area (the screen is not scaled here).
  void pointerAt(double x, double y) { stage->pointerMove(x, y); }
  // Press and release come at the same point with no frame between them.
  void tap(double x, double y) {
    stage->pointerDown(x, y);
    stage->pointerUp(x, y);
  }

  platform::ClassRegistry registry;
  std::vector<std::string> failedLibraries;
  std::unique_ptr<FontsManager> fonts;
  std::unique_ptr<DataTypes> rules;
  std::shared_ptr<platform::Stage> stage;
  std::unique_ptr<ScreenManager> manager;
  std::unique_ptr<FakeLevel> level;
  std::shared_ptr<LevelScreen> screen;
  std::shared_ptr<GameFieldView> field;
  // Counts the calls of the callback handed to buildHamsterViews in SetUp.
  int readyCalls = 0;
};

}  // namespace pelloria::testing
