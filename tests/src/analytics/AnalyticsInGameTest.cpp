// Analytics in the real game over the stand-in: a session per spell of focus, and the level
// controller made after the manager reports through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsManager.h"
#include "game/LevelManager.h"
#include "platform/services/OutsideServices.h"
#include "support/GameFixture.h"

namespace pelloria::test {
namespace {

// Gives the game an empty services script, so the analytics calls land in a journal that the tests
// can read.
GameFixture::Options withServices() {
  GameFixture::Options options;
  options.services = nlohmann::json::object();
  return options;
}

// Filters the analytics journal down to session calls in their order, so game events logged in
// between do not disturb the comparison.
std::vector<std::string> sessionCalls() {
  std::vector<std::string> out;
  for (const std::string& text : platform::OutsideServices::journal().lines("analytics")) {
    const std::string call = nlohmann::json::parse(text).value("call", "");
    if (call == "startSession" || call == "endSession") out.push_back(call);
  }
  return out;
}

TEST(AnalyticsInGameTest, EachLossOfFocusEndsTheSessionAndEachReturnStartsOne) {
  GameFixture game(withServices());
  game.start();
  ASSERT_TRUE(game.runToPlay());
  EXPECT_EQ(sessionCalls(), std::vector<std::string>{"startSession"}) << "the first session starts with the manager";
  // Two rounds add an end and a start each to the first start, five calls in all. The steps after
  // each change let the game run before focus turns again.
  for (int i = 0; i < 2; ++i) {
    game.focusOut();
    game.step(2);
    game.focusIn();
    game.step(2);
  }
  EXPECT_EQ(sessionCalls(),
            (std::vector<std::string>{"startSession", "endSession", "startSession", "endSession", "startSession"}));
}

TEST(AnalyticsInGameTest, TheLevelControllerReportsThroughTheManager) {
  GameFixture game(withServices());
  game.start();
  ASSERT_TRUE(game.runToPlay());
  // Both instances must exist before they are dereferenced; the comparison then asks for the very
  // same object, not an equal one.
  ASSERT_TRUE(AnalyticsManager::instance && LevelManager::instance);
  EXPECT_EQ(LevelManager::instance->analytics(), &AnalyticsManager::instance->levelAnalytics());
}

}  // namespace
}  // namespace pelloria::test
