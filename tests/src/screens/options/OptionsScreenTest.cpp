// The pause popup over a headless level (resume, replay and back to the map, behind the
// confirmation once the player has shot), and the options' settings across a restart of the game.
#include <gtest/gtest.h>

#include "system/SystemProperties.h"
#include "data/tutorial/Tutorial.h"
#include "data/tutorial/TutorialManager.h"
#include "game/LevelManager.h"
#include "platform/input/Keyboard.h"
#include "screens/options/ColorBlindModeScreen.h"
#include "screens/options/CounterTextView.h"
#include "screens/options/OptionsScreen.h"
#include "screens/options/PauseConfirmationScreen.h"
#include "screens/options/UserInfoPopup.h"
#include "utils/helpers/HudText.h"
#include "screens/popups/ExitConfirmationPopup.h"
#include "screens/profiles/ProfileScreen.h"
#include "src/screens/LevelPopupsFixture.h"
#include "support/GameFixture.h"

namespace pelloria::test {
namespace {

// Exercises the options popup in its pause, map and start layouts. Two fixtures build the screen
// over a headless level, where the recorded list of calls shows where a button led. The last two
// tests run the whole game instead, and one of them restarts it to see which settings persist.
// Popups come and go over several frames, so the tests wait for one to settle or hide before they
// judge what a tap did.
class PausePopupTest : public LevelPopupsTest {
 protected:
  void SetUp() override {
    LevelPopupsTest::SetUp();
    screens->createOptionsScreen();
    screens->initOptionsScreen();
    screens->initOptionsConfirmationDialog();
    options = std::dynamic_pointer_cast<OptionsScreen>(screens->screenOptions());
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use options
    // without checking it again.
    ASSERT_TRUE(options);
    driver->startPlay(0);
  }
  void TearDown() override {
    // The fixture's own handle is dropped first, so that it does not keep the popup alive while
    // the base class tears down.
    options.reset();
    LevelPopupsTest::TearDown();
  }

  LevelManager& controller() { return driver->controller(); }
  // An ASSERT in a helper returns from the helper alone; the test that called it is marked as
  // failed but runs on.
  void pause() {
    ASSERT_TRUE(controller().showPauseScreen());
    ASSERT_TRUE(controller().isPause);
    ASSERT_EQ(options->layout(), OptionsScreen::SCREEN_PAUSE);
    ASSERT_TRUE(settled(*options));
  }
  bool confirmationShown() const { return options->confirmation()->popupView()->stage() != nullptr; }
  // The confirmation has appeared; answers it.
  void answer(bool yes) {
    ASSERT_TRUE(settled(*options->confirmation()));
    tap((yes ? options->confirmation()->okButton() : options->confirmation()->noButton())->button());
  }

  std::shared_ptr<OptionsScreen> options;
};

TEST_F(PausePopupTest, ResumeAndTheBackKeyEndThePause) {
  pause();
  tap(options->resumeButton);
  ASSERT_TRUE(hidden(*options));
  EXPECT_FALSE(controller().isPause);

  pause();
  // The key goes to the stage and not to a button, so this covers the popup's key handling.
  // Pausing a second time also shows that the popup can be reused after a resume.
  stage->keyDown(platform::Keyboard::BACK);
  ASSERT_TRUE(hidden(*options));
  EXPECT_FALSE(controller().isPause);
  EXPECT_TRUE(controller().isGamePlaying);
}

TEST_F(PausePopupTest, ReplayBeforeTheFirstShotRestartsAtOnceWithoutTakingALife) {
  pause();
  // SetUp starts play without a shot, so replay goes straight to the start popup. Full lives at
  // the end show that this restart cost none.
  tap(options->replayButton);
  EXPECT_FALSE(confirmationShown());
  ASSERT_TRUE(hidden(*options));
  EXPECT_TRUE(called("startPopup 0-0"));
  EXPECT_EQ(user().lives(), user().maxLives());
}

TEST_F(PausePopupTest, AfterTheFirstShotReplayAndBackToTheMapAskFirst) {
  driver->shootAtCell(5, 0);
  ASSERT_TRUE(controller().didUserAction());

  // No: the pause popup stays, and so does the pause.
  pause();
  tap(options->replayButton);
  ASSERT_TRUE(confirmationShown());
  answer(false);
  ASSERT_TRUE(hidden(*options->confirmation()));
  // Thirty more frames give the pause popup time to leave if the refusal had wrongly closed it
  // too. As it stays open, replay can be tapped again below without another pause().
  frames(30);
  EXPECT_TRUE(options->popupView()->stage());
  EXPECT_TRUE(controller().isPause);
  EXPECT_FALSE(called("startPopup 0-0"));

  // Yes: the level starts again from its start popup.
  tap(options->replayButton);
  answer(true);
  ASSERT_TRUE(hidden(*options));
  EXPECT_TRUE(called("startPopup 0-0"));

  // From that start popup into play again; back to the map, confirmed, stops the level.
  ASSERT_TRUE(popupSettled());
  tap(popup()->startButton());
  ASSERT_TRUE(hidden(*popup()));
  driver->answerGoal();
  ASSERT_TRUE(driver->waitForPlay());
  // The restart clears the mark left by the first shot. A new shot is therefore needed before the
  // menu button asks for confirmation.
  EXPECT_FALSE(controller().didUserAction()) << "a new attempt";
  // Drops the calls of the first restart. The old "startPopup 0-0" entry would otherwise break the
  // later check that going back to the map does not restart the level.
  screens->calls.clear();
  driver->shootAtCell(5, 0);
  pause();
  tap(options->menuButton);
  ASSERT_TRUE(confirmationShown());
  answer(true);
  ASSERT_TRUE(hidden(*options));
  EXPECT_TRUE(called("map"));
  EXPECT_FALSE(called("startPopup 0-0"));
  EXPECT_FALSE(controller().isGamePlaying);
}

// No play is started here: the layouts are requested from the screens object directly, so a test
// can switch between them freely.
class OptionsLayoutsTest : public LevelPopupsTest {
 protected:
  void SetUp() override {
    LevelPopupsTest::SetUp();
    screens->createOptionsScreen();
    screens->initOptionsScreen();
    screens->initOptionsConfirmationDialog();
    options = std::dynamic_pointer_cast<OptionsScreen>(screens->screenOptions());
  }
  void TearDown() override {
    options.reset();
    LevelPopupsTest::TearDown();
  }
  void show(int layout) {
    if (layout == OptionsScreen::SCREEN_PAUSE) screens->showPauseScreen();
    if (layout == OptionsScreen::SCREEN_OPTIONS_MAP) screens->showOptionsMapScreen();
    if (layout == OptionsScreen::SCREEN_OPTIONS_START) screens->showOptionsStartScreen();
  }
  // A button that was not built counts as not shown, so a null pointer gives false and is not
  // dereferenced.
  static bool shown(const std::shared_ptr<tarnquill::CustomButton>& button) {
    return button && button->skin()->visible();
  }

  std::shared_ptr<OptionsScreen> options;
};

TEST_F(OptionsLayoutsTest, EachLayoutShowsItsButtonsAndTheyLeadWhereTheySay) {
  ASSERT_TRUE(options);
  using Button = std::shared_ptr<tarnquill::CustomButton> OptionsScreen::*;
  // A row holds a layout, the button to tap as a pointer to member, and the single call expected.
  // The pointer to member is resolved against the live screen at the tap, so one loop serves all
  // the buttons.
  const struct Case {
    int layout;
    Button button;
    const char* call;
  } cases[] = {
      {OptionsScreen::SCREEN_PAUSE, &OptionsScreen::guideButton, "guide level"},
      {OptionsScreen::SCREEN_OPTIONS_MAP, &OptionsScreen::guideButton, "guide map"},
      {OptionsScreen::SCREEN_OPTIONS_MAP, &OptionsScreen::trophiesButton, "trophies"},
      {OptionsScreen::SCREEN_OPTIONS_MAP, &OptionsScreen::creditsButton, "credits map"},
      {OptionsScreen::SCREEN_OPTIONS_MAP, &OptionsScreen::quitButton, "startScreen"},
      {OptionsScreen::SCREEN_OPTIONS_START, &OptionsScreen::creditsButton, "credits start"},
      {OptionsScreen::SCREEN_OPTIONS_START, &OptionsScreen::connectButton, "connecting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // The tap at the end of the previous row has hidden the popup, so it is opened again even when
    // the layout stays the same, as in the four map rows.
    show(c.layout);
    ASSERT_TRUE(settled(*options));
    const bool pause = c.layout == OptionsScreen::SCREEN_PAUSE;
    const bool start = c.layout == OptionsScreen::SCREEN_OPTIONS_START;
    EXPECT_EQ(shown(options->replayButton), pause);
    EXPECT_EQ(shown(options->resumeButton), pause);
    EXPECT_EQ(shown(options->menuButton), pause);
    EXPECT_EQ(shown(options->trophiesButton), c.layout == OptionsScreen::SCREEN_OPTIONS_MAP);
    EXPECT_EQ(shown(options->guideButton), !start);
    EXPECT_EQ(shown(options->infoButton), !pause) << "the player info, outside a level";
    EXPECT_TRUE(shown(options->musicButton) && shown(options->soundButton) && shown(options->colorBlindButton));
    if (start) {
      // On two booleans EXPECT_NE is an exclusive or: it fails when both buttons show and also
      // when neither does.
      EXPECT_NE(shown(options->connectButton), shown(options->logoutButton)) << "one or the other";
    }
    // Cleared after the show, so the list holds just what the tap causes. The whole list is
    // compared, so an extra call would fail the row as well as a missing one.
    screens->calls.clear();
    tap(options.get()->*c.button);
    ASSERT_TRUE(hidden(*options));
    EXPECT_EQ(screens->calls, std::vector<std::string>{c.call});
  }
}

TEST_F(OptionsLayoutsTest, TheCreditsGoBackWhereTheyCameFromAndThePlayerInfoHidesTheSocialIdOffline) {
  screens->createCreditScreen();
  for (const bool fromStart : {true, false}) {
    screens->calls.clear();
    screens->showCreditScreen(fromStart);
    frames(2);
    stage->keyDown(platform::Keyboard::BACK);
    // The first entry comes from opening the credits, the second from the back key: true gives
    // "credits start" then "startScreen", false gives "credits map" then "map".
    EXPECT_EQ(screens->calls, (std::vector<std::string>{fromStart ? "credits start" : "credits map",
                                                        fromStart ? "startScreen" : "map"}));
  }

  ASSERT_TRUE(options->userInfoPopup());
  screens->showPopupScreen(options->userInfoPopup(), true);
  ASSERT_TRUE(settled(*options->userInfoPopup()));
  const auto& clip = options->userInfoPopup()->viewComponent;
  EXPECT_EQ(HudText::find(clip, "gameIdText").text(), UserInfoPopup::NO_ID) << "no id from the server yet";
  // The title has to go together with the value, or a label with nothing beside it would remain.
  EXPECT_FALSE(HudText::find(clip, "fbIdTitle").visible());
  EXPECT_FALSE(HudText::find(clip, "fbIdText").visible());
}

TEST_F(OptionsLayoutsTest, TheGuideBadgeCountsUnseenPagesOnceTheGuideButtonHasAppeared) {
  TutorialManager& tutorials = driver->enableTutorials();
  ASSERT_GE(tutorials.tutorials().size(), 2u);
  // The expected badge amount of 2 rests on these two activations, made while neither page is
  // marked as seen.
  for (size_t i = 0; i < 2; ++i) tutorials.tutorials()[i]->setActive(true);
  screens->showPauseScreen();
  frames(1);
  EXPECT_FALSE(options->guideBadge()->visible()) << "hidden until the guide button has appeared";
  ASSERT_TRUE(settled(*options));
  EXPECT_TRUE(options->guideBadge()->visible());
  EXPECT_EQ(options->guideBadge()->amount(), 2);

  // All the pages are marked, not just the two made active, so nothing is left for the badge to
  // count on the next show.
  for (const auto& tutorial : tutorials.tutorials()) tutorial->setSeen(true);
  tap(options->resumeButton);
  ASSERT_TRUE(hidden(*options));
  // The map layout has a guide button too, so the hidden badge below comes from the count and not
  // from a missing button.
  screens->showOptionsMapScreen();
  ASSERT_TRUE(settled(*options));
  EXPECT_FALSE(options->guideBadge()->visible()) << "nothing unseen";
}

// The settings chosen in the start screen's options hold in the next run of the game.
TEST(OptionsSettingsTest, MusicSoundAndColourHintsSurviveARestart) {
  GameFixture game;
  game.start();
  ASSERT_TRUE(game.runToPlay());
  // The popup has appeared and its buttons too (they take taps 0.1 s later).
  auto appeared = [&game](AbstractPopupScreen& popup) {
    // The wait ends as soon as the popup reports that it is shown, or fails after 240 steps. The
    // 40 further steps are for the buttons, which appear after it.
    if (!game.stepUntil([&] { return popup.shown(); }, 240)) return false;
    game.step(40);
    return true;
  };
  // The starting values are asserted because a tap toggles: had the music begun switched off, the
  // tap below would turn it on and the test would prove nothing.
  ASSERT_TRUE(SystemProperties::musicOn());
  ASSERT_TRUE(SystemProperties::soundOn());
  ASSERT_FALSE(SystemProperties::blindMode());

  game.tapOn(game.profileScreen()->optionsButton()->skin());
  auto options = std::dynamic_pointer_cast<OptionsScreen>(game.screens()->screenOptions());
  ASSERT_TRUE(options);
  ASSERT_TRUE(appeared(*options));
  EXPECT_EQ(options->layout(), OptionsScreen::SCREEN_OPTIONS_START);
  game.tapOn(options->musicButton->skin());
  game.tapOn(options->soundButton->skin());
  EXPECT_FALSE(SystemProperties::musicOn());
  EXPECT_FALSE(SystemProperties::soundOn());
  EXPECT_TRUE(options->musicButton->selected()) << "selected while off";
  game.tapOn(options->colorBlindButton->skin());
  // The colour hints have their own popup, reached from the options, so it needs its own wait
  // before its switch can be tapped.
  auto hints = options->colorBlindScreen();
  ASSERT_TRUE(appeared(*hints));
  game.tapOn(hints->switchButton()->skin());
  EXPECT_TRUE(SystemProperties::blindMode());

  game.restart();
  ASSERT_TRUE(game.runToPlay());
  EXPECT_FALSE(SystemProperties::musicOn());
  EXPECT_FALSE(SystemProperties::soundOn());
  EXPECT_TRUE(SystemProperties::blindMode());
  game.screens()->showOptionsStartScreen();
  // Fetched again, because the pointer held so far belongs to the screen from before the restart.
  options = std::dynamic_pointer_cast<OptionsScreen>(game.screens()->screenOptions());
  ASSERT_TRUE(options);
  EXPECT_TRUE(options->musicButton->selected());
  EXPECT_TRUE(options->soundButton->selected());
  // The colour hints popup is not opened in this run, so its switch is brought up to date by hand
  // before it is read.
  options->colorBlindScreen()->updateView();
  EXPECT_TRUE(options->colorBlindScreen()->switchButton()->selected());
}

TEST(OptionsQuitTest, QuitFromTheStartScreensOptionsAsksFirst) {
  GameFixture game;
  game.start();
  ASSERT_TRUE(game.runToPlay());
  game.screens()->showOptionsStartScreen();
  auto options = std::dynamic_pointer_cast<OptionsScreen>(game.screens()->screenOptions());
  ASSERT_TRUE(options);
  ASSERT_TRUE(game.stepUntil([&] { return options->shown(); }, 240));
  game.step(40);
  game.tapOn(options->quitButton->skin());
  // Time for the confirmation to be built and put on the stage. The options stay on the stage
  // beneath it, and no quit is requested until the player answers.
  game.step(30);
  auto confirmation = game.profileScreen()->exitConfirmation();
  ASSERT_TRUE(confirmation);
  EXPECT_TRUE(confirmation->popupView()->stage()) << "the quit confirmation over the options";
  EXPECT_TRUE(options->popupView()->stage());
  EXPECT_FALSE(game.quitRequested());
}

}  // namespace
}  // namespace pelloria::test
