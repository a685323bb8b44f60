// The step-by-step tutorial of level 1-1 over the real game's play screen: a tap on the play
// screen's own art or through a step's box completes the step and shoots like any other tap
// there; the last step's OK button ends it, and it is kept as shown.
#include "screens/tutorial/CustomTutorialView.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/tutorial/Tutorial.h"
#include "data/tutorial/TutorialManager.h"
#include "game/LevelManager.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "screens/ScreenManager.h"
#include "screens/level/LevelScreen.h"
#include "screens/main/ExperimentMapView.h"
#include "screens/main/LevelCard.h"
#include "screens/main/MainScreen.h"
#include "screens/main/MapScreen.h"
#include "screens/start/ScreenStartEnd.h"
#include "support/GameFixture.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria::test {
namespace {

class CustomTutorialViewTest : public ::testing::Test {
 protected:
  ScreenManager& screens() { return *game.screens(); }
  LevelManager& level() { return *LevelManager::instance; }
  CustomTutorialView& view() { return *screens().customTutorialView; }
  std::shared_ptr<platform::Container> playScreen() { return screens().gameScreen->screenClip(); }

  // Play, the intro skipped with the first comics into 1-1, the goal popup's tap: the level plays
  // under the tutorial's first step.
  void playLevel11() {
    game.start();
    ASSERT_TRUE(game.runToPlay());
    ASSERT_TRUE(game.playAndSkipIntro());
    game.step(60);
    game.tap(400, 700);  // the goal popup
    ASSERT_TRUE(game.stepUntil([&] { return screens().customTutorialView && view().waiting(); }, 900));
  }
  // Waits for the step to listen and the cannon to shoot at a tap.
  bool ready(int step) {
    return game.stepUntil(
               [&] {
                 return view().waiting() && level().state == LevelManager::STATE_WAITING_FOR_USER_ACTION &&
                        level().cannon().isReady();
               },
               900) &&
           view().currentStep() == step;
  }
  // A point the cannon aims at whose press goes to the object `is` picks.
  std::optional<platform::Point> pointWhere(const std::function<bool(const platform::DisplayObject*)>& is) {
    for (double y = 200; y <= 900; y += 20)
      for (double x = 120; x <= 680; x += 20) {
        game.pointerMove(x, y);
        if (!screens().gameScreen->isMouseInsideAimArea()) continue;
        if (is(game.stage().hitTarget(game.toStage({x, y})).get())) return platform::Point{x, y};
      }
    return std::nullopt;
  }
  bool inside(const platform::DisplayObject* object, const platform::DisplayObject& ancestor) {
    for (const platform::DisplayObject* o = object; o; o = o->parent())
      if (o == &ancestor) return true;
    return false;
  }

  GameFixture game;
};

TEST_F(CustomTutorialViewTest, TapsOnThePlayScreenAndThroughTheBoxesCompleteStepsAndShoot) {
  playLevel11();
  Tutorial& basics = *TutorialManager::instance->getTutorial(0);
  ASSERT_FALSE(basics.active());

  // Step 1: a tap on the play screen's own art, whose target is the screen's clip itself.
  ASSERT_TRUE(ready(0));
  auto bare = pointWhere([&](const platform::DisplayObject* t) { return t == playScreen().get(); });
  ASSERT_TRUE(bare) << "no point of the field hits the play screen's own art";
  game.pointerDown(bare->x, bare->y);
  game.step(1);
  EXPECT_EQ(view().currentStep(), 0) << "a press alone completes nothing";
  game.pointerUp(bare->x, bare->y);
  EXPECT_FALSE(view().waiting());
  game.step(1);
  EXPECT_EQ(level().shotsFired(), 1);

  // Step 2: a tap on the step's box acts in the level below it, and completes the step; the
  // point is where the last step's OK button waits, faded out, over this step's box.
  ASSERT_TRUE(ready(1));
  const auto bounds = view().stepButtons()[2]->skin()->getBounds(&game.stage());
  const platform::Point onBox{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
  auto box = view().viewComponent->getChildByName("description2");
  ASSERT_TRUE(box && box->getBounds(&game.stage()).contains(onBox));
  EXPECT_FALSE(inside(game.stage().hitTarget(onBox).get(), *view().viewComponent));
  game.pointerMove(onBox.x, onBox.y);
  ASSERT_TRUE(screens().gameScreen->isMouseInsideAimArea());
  game.pointerDown(onBox.x, onBox.y);
  game.pointerUp(onBox.x, onBox.y);
  EXPECT_FALSE(view().waiting());
  game.step(1);
  EXPECT_EQ(level().shotsFired(), 2);

  // Step 3: its OK button ends the tutorial; it is kept as shown.
  ASSERT_TRUE(ready(2));
  ASSERT_TRUE(view().stepButtons()[2]->visible());
  game.tapOn(view().stepButtons()[2]->skin());
  ASSERT_TRUE(game.stepUntil([&] { return view().gone(); }, 600));
  EXPECT_TRUE(basics.active());
  EXPECT_EQ(level().shotsFired(), 2) << "the OK button's tap is the tutorial's, not the level's";
  TutorialManager::instance->load();
  EXPECT_TRUE(basics.active());
}

}  // namespace
}  // namespace pelloria::test
