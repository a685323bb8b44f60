// The hamsters' corners drawn headless to PNG under the build folder (build/screenshots/), each
// hamster lent and his gadget at work: Psycho's tower striking, Runner's bombs, wish and cookie,
// Dizeviruvizo thinking while the field rolls back, and a glass crack in the dark.
#include <filesystem>
#include <iostream>

#include "platform/render/Renderer.h"
#include "screens/level/effects/Crack.h"
#include "screens/level/effects/LightOut.h"
#include "src/game/hamsters/gadgets/GadgetsFixture.h"

namespace pelloria::testing {
namespace {

namespace fs = std::filesystem;

class GadgetsScreenshotTest : public GadgetsFixture {
 protected:
  void SetUp() override {
    GadgetsFixture::SetUp();
    fs::create_directories(dir());
    screen->setExperiment(2);
    showRows({"RRGGBBYYRRG", "GGBBYYRRGGB", "BBYYRRGGBBY", "YYRRGGBBYYR", "RRGGBBYYRRG", "GGBBYYRRGGB", "BBYYRRGGBB"});
    screen->showLazer();
    for (int hamster : {RUNNER, PSYCHO, WISE}) setUpLevel(hamster, true);
    screen->cannon().shiftBallsQueue(false);
    ticks(30);
  }
  static fs::path dir() { return fs::path(PELLORIA_BUILD_DIR) / "screenshots"; }
  // Writes the stage and gives the share of sampled pixels that changed since the last shot.
  double shoot(const std::string& name) {
    platform::Renderer renderer(800, 1280);
    renderer.render(*stage);
    EXPECT_TRUE(renderer.writePng((dir() / name).string()));
    std::cout << "[ screenshot ] " << (dir() / name).string() << "\n";
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 1280; y += 8)
      for (int x = 0; x < 800; x += 8) pixels.push_back(renderer.frame().getPixel32(x, y));
    int changed = 0;
    for (size_t i = 0; i < pixels.size() && i < last_.size(); ++i) changed += pixels[i] != last_[i];
    last_ = pixels;
    return static_cast<double>(changed) / static_cast<double>(pixels.size());
  }
  // The play screen's steps for `ms` (the gadgets, the cracks, the darkness, the tower).
  void playAll(int ms) {
    for (int done = 0; done < ms; done += 16) {
      for (int hamster : {RUNNER, PSYCHO, WISE}) screen->hamsterView(hamster).update(16);
      screen->update(16);
      platform::Ticker::tick();
    }
  }
  std::vector<uint32_t> last_;
};

TEST_F(GadgetsScreenshotTest, EachLentHamsterAtWork) {
  shoot("gadgets_corners.png");

  psycho().onButtonCharged();
  runner().produceBombs(3);
  ticks(30);
  EXPECT_GT(shoot("gadgets_charged.png"), 0.0) << "the charged button and the bombs show";

  key('x');
  for (int i = 0; i < 60 && psycho().tower->state == TeslaTower::STATE_INACTIVE; ++i) ticks(1);
  playAll(300);
  shoot("gadgets_tesla_falling.png");
  while (psycho().tower->state == TeslaTower::STATE_FALLING) playAll(16);
  ticks(6);
  EXPECT_GT(shoot("gadgets_tesla_strike.png"), 0.005) << "the lightning across the row";
  ticks(30);

  runner().thinkingTime = 0;
  runner().update(5000);
  ASSERT_TRUE(runner().wishOn);
  ticks(14);
  runner().onCombo(4);
  ticks(20);
  shoot("gadgets_runner_wish_cookie.png");
  for (int f = 0; f < 200 && runner().state == HamsterViewRunner::STATE_FURIOUS; ++f) ticks(1);

  wise().setState(HamsterViewDizeviruvizo::STATE_ACTIVATE);
  for (int i = 0; i < 60 && wise().state != HamsterViewDizeviruvizo::STATE_ACTIVE; ++i) ticks(1);
  key('c');
  for (int i = 0; i < 60 && wise().state != HamsterViewDizeviruvizo::STATE_THINKING; ++i) ticks(1);
  playAll(300);
  EXPECT_LT(field->movementDownSpeed(), 0) << "the field rolls back";
  shoot("gadgets_wise_thinking.png");
}

TEST_F(GadgetsScreenshotTest, ACrackInTheDark) {
  screen->showLightOut();
  playAll(5000);
  screen->showGlassCrack(field->ballViews().front().view, 10000);
  playAll(5500);
  ASSERT_EQ(screen->lightOut->state(), LightOut::STATE_DARK);
  EXPECT_EQ(screen->cracks.size(), 1u);
  shoot("gadgets_dark_crack.png");
}

}  // namespace
}  // namespace pelloria::testing
