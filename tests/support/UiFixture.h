// Shared set-up of the UI tests: the game's and the platform's statics started over, manual time,
// a stage, the fixture art library and pointer input.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "GameStatics.h"
#include "platform/core/PlatformStatics.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/display/Ticker.h"
#include "platform/time/Clock.h"
#include "platform/timeline/ClassRegistry.h"

namespace pelloria::test {

// The classes of tests/support/fixtures/ui: button skins with every state label, the appear
// animation "btnContainer_anim" (appear_start 2, appear_end 14), the popup animation
// "popupScreenAnim_center" (start 1, shown 6, hide 10, 20 frames; shade and blocker) and
// "bareAnim" (the same without them), and the popup clips "testPopup" and "popupWithoutClose".
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGameStatics();
    platform::resetPlatformStatics();
    platform::Clock::useManualTime(0);
    platform::Trace::startCapture();
    registry = std::make_unique<platform::ClassRegistry>();
    const std::string root = std::string(PELLORIA_SOURCE_DIR) + "/tests/support/fixtures/ui/";
    ASSERT_GT(registry->registerLibrary("ui-fixture",
                                        [root](const std::string& path) -> std::optional<std::string> {
                                          std::ifstream in(root + path, std::ios::binary);
                                          if (!in) return std::nullopt;
                                          std::ostringstream out;
                                          out << in.rdbuf();
                                          return out.str();
                                        }),
              0);
    stage = std::make_shared<platform::Stage>();
  }
  void TearDown() override {
    platform::Ticker::reset();
    stage.reset();
    registry.reset();
    resetGameStatics();
    platform::resetPlatformStatics();
  }

  // A new instance of a fixture class.
  std::shared_ptr<platform::Clip> make(const char* className) const {
    return registry->createAs<platform::Clip>(className);
  }
  static void ticks(int n) {
    for (int i = 0; i < n; ++i) platform::Ticker::tick();
  }
  void tap(double x, double y) {
    stage->pointerDown(x, y);
    stage->pointerUp(x, y);
  }

  std::unique_ptr<platform::ClassRegistry> registry;
  std::shared_ptr<platform::Stage> stage;
};

}  // namespace pelloria::test
