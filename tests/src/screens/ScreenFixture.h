// Set-up of the screen tests: the UI fixture with the application's stage and the counter reset.
#pragma once

#include "platform/input/Keyboard.h"
#include "screens/AbstractScreen.h"
#include "screens/ScreenManager.h"
#include "support/UiFixture.h"

namespace pelloria::test {

class ScreenTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ScreenManager::stage = stage;
    AbstractScreen::resetBackKeyPriority();
  }
  void TearDown() override {
    ScreenManager::stage.reset();
    AbstractScreen::resetBackKeyPriority();
    UiTest::TearDown();
  }
  // Presses the back key; true when nothing cancelled it (the game would quit).
  bool pressBack() { return stage->keyDown(platform::Keyboard::BACK); }
  // The centre of a child of the popup clip on the stage.
  platform::Point centreOf(const std::shared_ptr<platform::DisplayObject>& object) const {
    const auto b = object->getBounds(stage.get());
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  void tapOn(const std::shared_ptr<platform::DisplayObject>& object) {
    const auto p = centreOf(object);
    tap(p.x, p.y);
  }
};

}  // namespace pelloria::test
