// The real play screen and level controller over the packed level-screen art, with the screen
// manager on a stage, the stores in a temporary folder and a manual clock: for the roads of a
// level through its real screens.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/DataTypeFBClasses.h"
#include "data/DataTypes.h"
#include "data/user/ProfileManager.h"
#include "game/LevelManager.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"
#include "platform/display/Ticker.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Clock.h"
#include "platform/timeline/ClassRegistry.h"
#include "screens/LevelManagerScreens.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "support/ArtCheck.h"
#include "support/TempDir.h"

namespace pelloria::test {

// Sets a test up in two stages: SetUp redirects the process-wide trace, store, clock and ticker,
// and the test then calls build, optionally with some art left out, before it touches screens or
// level. build loads the art into the registry and creates rules, profiles, stage, screens and
// level in that order. TearDown frees them in reverse and then resets the shared services, which
// other tests in the process use too.
class RealLevelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Trace::startCapture(true);
    platform::LocalStore::setDataDirectory(dir.path());
    platform::Clock::useManualTime(1'700'000'000'000);
    platform::Ticker::reset();
  }
  void TearDown() override {
    // The level manager was built on a reference to the game screen that screens provides, so it
    // goes before screens.
    level.reset();
    screens.reset();
    // The static pointer shares ownership of the stage, so resetting the member alone would keep
    // the stage alive after the test.
    ScreenManager::stage.reset();
    stage.reset();
    profiles.reset();
    rules.reset();
    platform::Ticker::reset();
    platform::LocalStore::closeAll();
    platform::LocalStore::setDataDirectory({});
    platform::Trace::stopCapture();
  }

  // The game's pieces over the level-screen art, less the art classes named (exactly, or by a
  // name ending in '*' as a prefix).
  void build(const std::set<std::string>& withoutArt = {}) {
    std::ifstream in(std::string(PELLORIA_BUILD_DIR) + "/assets/level_screen.zip", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    auto files = ArtCheck::unzip(bytes.str());
    ASSERT_TRUE(files);
    if (!withoutArt.empty()) {
      auto symbols = nlohmann::json::parse((*files)["symbols.json"]);
      auto& classes = symbols["classes"];
      for (auto it = classes.begin(); it != classes.end();) {
        const std::string name = it->value("name", "");
        // rfind from position 0 is a starts-with test: "Ball*" drops "Ball" and "BallRed", and a
        // lone "*" drops every class. Entries must not be empty, because back() reads their last
        // character.
        const bool drop = std::any_of(withoutArt.begin(), withoutArt.end(), [&](const std::string& w) {
          return w.back() == '*' ? name.rfind(w.substr(0, w.size() - 1), 0) == 0 : name == w;
        });
        it = drop ? classes.erase(it) : it + 1;
      }
      (*files)["symbols.json"] = symbols.dump();
    }
    // The loader below captures this shared map, so it can still read the art after build has
    // returned.
    auto shared = std::make_shared<std::map<std::string, std::string>>(std::move(*files));
    ASSERT_GE(art.registerLibrary("level_screen",
                                  [shared](const std::string& path) -> std::optional<std::string> {
                                    auto it = shared->find(path);
                                    if (it == shared->end()) return std::nullopt;
                                    return it->second;
                                  }),
              0);
    rules = std::make_unique<DataTypes>(std::make_unique<DataTypeFBClasses>());
    profiles = std::make_unique<ProfileManager>();
    stage = std::make_shared<platform::Stage>();
    screens = std::make_unique<ScreenManager>(stage);
    ScreenManager::stage = stage;
    screens->createLevelScreen();
    level = std::make_unique<LevelManager>(*screens->gameScreen, &screens->levelScreens());
    screens->initScreens();
  }
  static void seconds(double s) {
    // The product is cut to whole ticks, 60 to a second: 1.5 gives 90 ticks and 0.01 gives none.
    for (int i = 0; i < static_cast<int>(s * 60); ++i) platform::Ticker::tick();
  }

  TempDir dir;
  platform::ClassRegistry art;
  std::unique_ptr<DataTypes> rules;
  std::unique_ptr<ProfileManager> profiles;
  std::shared_ptr<platform::Stage> stage;
  std::unique_ptr<ScreenManager> screens;
  std::unique_ptr<LevelManager> level;
};

}  // namespace pelloria::test
