// A spike ball's spikes fly to the cannon, seen: the real game headless plays a level whose
// first shot lands beside a spike ball, and the spikes' art crosses the screen. The frames land
// in build/roads/spikes/.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "data/EmbeddedFiles.h"
#include "data/tutorial/Tutorial.h"
#include "data/tutorial/TutorialManager.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "game/LevelManager.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "screens/start/ScreenStartEnd.h"
#include "support/GameFixture.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria::test {
namespace {

namespace fs = std::filesystem;

// Level 1-1 with a spike ball in the middle of its one row and red balls around it.
std::string spikeLevel() {
  nlohmann::json row = nlohmann::json::array();
  for (int c = 0; c < 11; ++c)
    row.push_back(c == 5 ? nlohmann::json{{"type", 7}} : nlohmann::json{{"type", 1}, {"color", 5}, {"item", 0}});
  return nlohmann::json{{"gameField", {row}},
                        {"firstBalls", {{{"type", 1}, {"color", 2}}, {{"type", 1}, {"color", 3}}}},
                        {"scrollSpeed", 0.0},
                        {"ballsLimit", -1}}
      .dump();
}

int spikesOnStage(const platform::Container& root) {
  int n = 0;
  for (const auto& child : root.children()) {
    if (auto clip = std::dynamic_pointer_cast<platform::Clip>(child); clip && clip->className() == "SpikeClip") ++n;
    if (auto container = std::dynamic_pointer_cast<platform::Container>(child)) n += spikesOnStage(*container);
  }
  return n;
}

TEST(SpikeFlightGameTest, TheSpikesFlyToTheCannonWithTheirArt) {
  const fs::path shots = fs::path(PELLORIA_BUILD_DIR) / "roads" / "spikes";
  fs::create_directories(shots);
  GameFixture::Options o;
  o.renderer = true;
  o.embeddedFiles["level1-1_config"] = spikeLevel();
  GameFixture game(o);
  game.start();
  ASSERT_TRUE(game.runToPlay());
  for (const auto& tutorial : TutorialManager::instance->tutorials()) tutorial->setActive(true);
  ScreenManager& screens = *game.screens();
  screens.startLevel(*ProfileManager::currentUser->getLevelProgress(0, 0));
  ASSERT_TRUE(game.stepUntil([&] { return screens.screenStart && screens.screenStart->shown(); }, 240));
  game.step(30);
  game.tapOn(screens.screenStart->startButton()->skin());
  ASSERT_TRUE(game.stepUntil([&] { return screens.currentScreen() == screens.gameScreen; }, 240));
  game.step(60);
  game.tap(400, 700);  // the goal popup
  LevelManager* level = LevelManager::instance;
  ASSERT_TRUE(game.stepUntil([&] { return level->state == LevelManager::STATE_WAITING_FOR_USER_ACTION; }, 1200));
  game.step(30);
  // Straight up at the spike: the shot lands beside it and its spikes set off.
  game.tap(400, 400);
  ASSERT_TRUE(game.stepUntil([&] { return spikesOnStage(game.stage()) > 0; }, 240))
      << "no spike art on its way (\"No art class SpikeClip\"?)";
  game.step(4);
  EXPECT_GT(spikesOnStage(game.stage()), 0);
  EXPECT_FALSE(platform::Trace::capturedContains("No art class SpikeClip"));
  EXPECT_TRUE(game.screenshot((shots / "spikes-flying.png").string()));
  EXPECT_TRUE(game.stepUntil([&] { return spikesOnStage(game.stage()) == 0; }, 600)) << "the spikes arrive";
  game.stop();
}

}  // namespace
}  // namespace pelloria::test
