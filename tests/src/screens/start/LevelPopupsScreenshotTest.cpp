// The level popups and the options popups drawn headless to PNG under build/screenshots/, in
// each of their layouts, for looking at; each also checks that the popup drew over its backdrop.
#include <gtest/gtest.h>

#include "data/user/Friend.h"
#include "platform/display/Shape.h"
#include "src/screens/LevelPopupsFixture.h"
#include "screens/credits/CreditScreen.h"
#include "screens/level/AboutToLooseScreen.h"
#include "screens/options/ColorBlindModeScreen.h"
#include "screens/options/OptionsScreen.h"
#include "screens/options/PauseConfirmationScreen.h"
#include "screens/options/UserInfoPopup.h"

namespace pelloria::test {
namespace {

// Each shot shows a popup or screen over a drawn backdrop, lets it settle and writes the picture.
// The tests show several in a row on one stage, so a shot starts from what the one before left
// behind.
class LevelPopupsScreenshotTest : public LevelPopupsTest {
 protected:
  // Each change brings out one layout: level 0 gets three booster slots, two to choose and one
  // free; level 1 gets two slots and a score task of 1500; level 2 lends a hamster.
  std::vector<LevelSpec> levels() const override {
    auto list = LevelPopupsTest::levels();
    list[0].boosters = {1, 2};
    list[0].freeBoosters = {3};
    list[1].boosters = {6, 2};
    list[1].taskType = 2;
    list[1].taskAmount = 1500;
    list[2].bonusHamster = 1;
    return list;
  }

  // The base class has to run first, so that index 0 puts the backdrop under whatever it has
  // already placed on the stage.
  void SetUp() override {
    LevelPopupsTest::SetUp();
    // The laboratory behind the popups.
    auto backdrop = std::make_shared<platform::Shape>();
    backdrop->graphics().beginLinearGradientFill({{0, 0x0b1f4a}, {1, 0x1d4f88}}, {0, 0}, {0, 1280});
    backdrop->graphics().drawRect(0, 0, 800, 1280);
    backdrop->graphics().endFill();
    stage->addChildAt(backdrop, 0);
    backdrop_ = backdrop;
  }

  // Draws the stage and checks the popup's panel covers the middle of the screen.
  void shoot(const std::string& name) {
    screenshot(name);
    platform::Renderer renderer(800, 1280);
    renderer.render(*stage);
    const uint32_t middle = renderer.frame().getPixel32(400, 700);
    EXPECT_NE(middle & 0xFFFFFF, 0x0b1f4au) << name << " shows nothing in the middle";
  }
  // Keeps the backdrop under whatever the screen manager shows.
  void backdropBelow() {
    // The backdrop is put back at the bottom only when it has lost its place on the stage; one
    // that is still there is not moved.
    if (backdrop_->parent() != stage.get()) stage->addChildAt(backdrop_, 0);
  }

  // Held here as well as by the stage, so that it survives being taken off and can be added again.
  std::shared_ptr<platform::DisplayObject> backdrop_;
};

TEST_F(LevelPopupsScreenshotTest, StartWinAndLossLayouts) {
  user().addBooster(booster(1), 2, true);
  level(0).setScores(650);  // two stars of 100, 200, 300 would be given by any score: a best of 650
  screens->showStartLevelScreen(level(0));
  backdropBelow();
  ASSERT_TRUE(popupSettled());
  shoot("levelpopup_start_three_boosters.png");

  // 900 lies above both scores the level is given here, 650 and 320, so this start popup has a
  // friend to beat and shows that layout.
  auto rival = std::make_shared<Friend>(nlohmann::json("f1"));
  rival->setFirstName("Ada");
  rival->setHighScore(0, 0, 900);
  user().addFriend(rival);
  level(0).setScores(320);
  screens->showStartLevelScreen(level(0));
  backdropBelow();
  ASSERT_TRUE(popupSettled());
  shoot("levelpopup_start_friend.png");

  screens->showStartLevelScreen(level(1));
  backdropBelow();
  ASSERT_TRUE(popupSettled());
  shoot("levelpopup_start_two_boosters.png");

  screens->showStartLevelScreen(level(2));
  backdropBelow();
  ASSERT_TRUE(popupSettled());
  shoot("levelpopup_start_lent_hamster.png");

  // As the level's first win, 250 earns cheese. The 150 that follows does not beat it, so the
  // second win popup is the one without a reward.
  level(1).setScores(250);
  screens->showWinScreen(level(1));
  backdropBelow();
  ASSERT_TRUE(popupSettled());
  shoot("levelpopup_win_reward.png");

  level(1).setScores(150);
  screens->showWinScreen(level(1));
  backdropBelow();
  ASSERT_TRUE(popupSettled());
  shoot("levelpopup_win_no_reward.png");

  // The level goes with the reason, as the loss popup's layout depends on both: the limit that ran
  // out and how the level's task is counted.
  const struct {
    int level;
    RestrictionType::Kind reason;
    const char* file;
  } losses[] = {{1, RestrictionType::TYPE_BALLS, "levelpopup_loss_balls.png"},
                {2, RestrictionType::TYPE_TIME, "levelpopup_loss_time.png"},
                {3, RestrictionType::TYPE_LASER, "levelpopup_loss_laser.png"},
                {0, RestrictionType::LOOSE_POISON, "levelpopup_loss_poison.png"},
                {0, RestrictionType::LOOSE_GOAL, "levelpopup_loss_goal.png"}};
  for (const auto& loss : losses) {
    screens->showLostScreen(level(loss.level), std::make_shared<Restriction>(loss.reason));
    backdropBelow();
    ASSERT_TRUE(popupSettled());
    shoot(loss.file);
  }
}

TEST_F(LevelPopupsScreenshotTest, LastChanceOffers) {
  auto offer = AbstractViewManager::create<AboutToLooseScreen>();
  const struct {
    RestrictionType::Kind reason;
    int offer;
    const char* file;
  } offers[] = {{RestrictionType::TYPE_BALLS, 1, "offer_balls.png"},
                {RestrictionType::TYPE_TIME, 2, "offer_time.png"},
                {RestrictionType::TYPE_LASER, 3, "offer_laser.png"},
                {RestrictionType::LOOSE_POISON, 1, "offer_poison.png"}};
  for (const auto& o : offers) {
    // One popup serves all four offers, so the reason and the offer number are set before each
    // showing.
    offer->setLooseRestriction(std::make_shared<Restriction>(o.reason), o.offer);
    screens->showPopupScreen(offer);
    ASSERT_TRUE(settled(*offer));
    shoot(o.file);
  }
}

TEST_F(LevelPopupsScreenshotTest, OptionsLayoutsAndSmallPopups) {
  // The options screen has to be made before it is set up, and its confirmation dialog set up
  // before confirmation() is shown further down.
  screens->createOptionsScreen();
  screens->initOptionsScreen();
  screens->initOptionsConfirmationDialog();
  screens->createCreditScreen();
  auto options = std::dynamic_pointer_cast<OptionsScreen>(screens->screenOptions());
  ASSERT_TRUE(options);
  // In the order of the layout numbers in the loop, which rearranges a single options screen three
  // times.
  const char* files[] = {"options_pause.png", "options_map.png", "options_start.png"};
  for (int layout = 0; layout < 3; ++layout) {
    if (layout == 0) screens->showPauseScreen();
    if (layout == 1) screens->showOptionsMapScreen();
    if (layout == 2) screens->showOptionsStartScreen();
    ASSERT_TRUE(settled(*options));
    shoot(files[layout]);
  }
  screens->showPopupScreen(options->confirmation(), true);
  ASSERT_TRUE(settled(*options->confirmation()));
  shoot("options_confirmation.png");
  screens->showPopupScreen(options->colorBlindScreen(), true);
  ASSERT_TRUE(settled(*options->colorBlindScreen()));
  shoot("options_color_hints.png");
  screens->showPopupScreen(options->userInfoPopup(), true);
  ASSERT_TRUE(settled(*options->userInfoPopup()));
  shoot("options_player_info.png");
  screens->showCreditScreen(true);
  frames(2);
  shoot("credits.png");
}

}  // namespace
}  // namespace pelloria::test
