// A field view on a stage with a stand-in play screen and level controller, over the packed
// level-screen art, for the field view, ball view and flight tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/balls/BallView.h"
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
#include "src/game/gamefield/FieldFixture.h"
#include "support/ArtCheck.h"
#include "game/movers/MoversManager.h"

namespace pelloria::testing {

// The play screen as the field view sees it: the field area, the falling-ball count and the
// balls handed over to fall.
class FakeScreen : public GameFieldView::Screen {
 public:
  std::shared_ptr<platform::Container> clip = std::make_shared<platform::Container>();
  platform::Rect bounds{55, 100, 690, 900};
  int falling = 0;
  int finishedReports = 0;
  std::vector<BallViewPtr> fallen;

  std::shared_ptr<platform::Container> screenClip() const override { return clip; }
  platform::Rect gameFieldBounds() const override { return bounds; }
  int fallingBallsAmount() const override { return falling; }
  void setFallingBallsAmount(int amount) override { falling = amount; }
  void decreaseFallingBallAmount() override {
    --falling;
    EXPECT_GE(falling, 0) << "the falling-ball count went below 0";
    if (falling == 0) ++finishedReports;
  }
  void fallBall(const BallViewPtr& view, const std::shared_ptr<platform::Container>&, int) override {
    fallen.push_back(view);
  }
};

// The level controller as the field view sees it: what it was told, in order.
class RecordingController : public GameFieldView::Controller {
 public:
  struct Landing {
    BallViewPtr view;
    CellPoint cell;
    int fallingAtReport;  // the falling-ball count while the landing was reported
  };
  std::vector<Landing> landings;
  std::vector<BallViewPtr> lost;
  std::vector<std::string> events;
  int pops = 0;
  int comboValue = 1;
  FakeScreen* screen = nullptr;

  void onBallCollision(const BallViewPtr& view, CellPoint cell) override {
    landings.push_back({view, cell, screen ? screen->falling : -1});
  }
  void onBallLost(const BallViewPtr& view) override { lost.push_back(view); }
  void onFlyFreezed() override { events.push_back("flyFreezed"); }
  void onClockGot() override { events.push_back("clock"); }
  void onKeyGot(const std::shared_ptr<Ball>&) override { events.push_back("key"); }
  void onFlyGot() override { events.push_back("fly"); }
  void onBonusAddBallsGot() override { events.push_back("addBalls"); }
  void onBonusFieldSlowDownGot() override { events.push_back("slowDown"); }
  void onCaltrapActivated(const BallViewPtr&) override { events.push_back("caltrap"); }
  void playBallPoppedSound() override { ++pops; }
  int combo() const override { return comboValue; }
};

class FieldViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Trace::startCapture();
    platform::Clock::useManualTime(0);
    platform::Ticker::reset();
    platform::Random::seed(7);
    IceBall::resetTimer();
    DesaturatableClip::levelDesaturated = nullptr;
    loadArt();
    stage = std::make_shared<platform::Stage>();
    stage->addChild(screen.clip);
    container->setX(screen.bounds.x);
    container->setY(screen.bounds.y);
    screen.clip->addChild(container);
    field = std::make_shared<GameFieldView>(60);
    field->setScreen(&screen);
    field->setController(&controller);
    field->setEffectsContainer(container);
    container->addChild(field);
    controller.screen = &screen;
  }
  void TearDown() override {
    MoversManager::destroyAllMovers();
    if (field) field->setGameFieldData(nullptr);
    field.reset();
    stage.reset();
    platform::Ticker::reset();
    DesaturatableClip::levelDesaturated = nullptr;
    platform::Trace::stopCapture();
  }

  // The level-screen library, as the build packs it.
  void loadArt() {
    std::ifstream in(std::string(PELLORIA_BUILD_DIR) + "/assets/level_screen.zip", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ASSERT_TRUE(test::ArtCheck::registerArchive(registry, "level_screen", bytes.str())) << "level_screen.zip";
  }

  // A field from rows of text (see FieldFixture.h), shown by the field view.
  std::shared_ptr<GameField> show(const std::vector<std::string>& rows) {
    const auto json = fieldJson(rows);
    auto model = std::make_shared<GameField>(&json);
    field->setGameFieldData(model);
    return model;
  }

  // A point of the field view's frame in the effects container, where flying balls move.
  platform::Point flightPoint(platform::Point fieldPoint) const {
    return container->globalToLocal(field->localToGlobal(fieldPoint));
  }
  platform::Point fieldPoint(const BallViewPtr& view) const {
    return field->globalToLocal(view->viewComponent->parent()->localToGlobal(view->getPoint()));
  }

  // A ball standing at a point of the field frame, ready to be shot.
  BallViewPtr shotAt(const std::shared_ptr<Ball>& ball, platform::Point at) {
    auto view = GameFieldView::createViewFor(ball);
    const platform::Point p = flightPoint(at);
    view->setX(p.x);
    view->setY(p.y);
    container->addChild(view->viewComponent);
    return view;
  }

  // Frames of the headless clock (16 or 17 ms each), stepping the field's movers.
  void flyFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      const int64_t before = platform::Clock::millis();
      platform::Ticker::tick();
      field->updateMovers(static_cast<int>(platform::Clock::millis() - before));
    }
  }
  // Steps until no ball flies any more (at most ten seconds).
  void flyUntilLanded() {
    for (int i = 0; i < 600 && field->hasMovers(); ++i) flyFrames(1);
  }
  static void ticks(int n) {
    for (int i = 0; i < n; ++i) platform::Ticker::tick();
  }

  platform::ClassRegistry registry;
  std::shared_ptr<platform::Stage> stage;
  FakeScreen screen;
  RecordingController controller;
  std::shared_ptr<platform::Container> container = std::make_shared<platform::Container>();
  std::shared_ptr<GameFieldView> field;
};

}  // namespace pelloria::testing
