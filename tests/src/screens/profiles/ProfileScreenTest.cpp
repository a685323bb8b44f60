// The start screen in the running game: the quit confirmation on the back key, the logo's
// blast, the language popup of a first run, the error states of loading and initialising,
// and a later show without the intro.
#include "screens/profiles/ProfileScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "Pelloria.h"
#include "platform/display/Clip.h"
#include "platform/library/LibraryLoader.h"
#include "platform/store/LocalStore.h"
#include "resources/StringsManager.h"
#include "screens/ScreenManager.h"
#include "screens/lang/LanguagePopup.h"
#include "screens/popups/ExitConfirmationPopup.h"
#include "support/GameFixture.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "utils/FunctionsRunner.h"
#include "utils/viewmanagers/ProgressClip.h"
#include "ztBitmapFont/ZtTextField.h"

namespace pelloria {
namespace {

namespace fs = std::filesystem;
using test::GameFixture;
using test::TempDir;

// The bomb at rest on the logo, in build coordinates.
constexpr double kBombX = 440, kBombY = 228;

// A game whose initialisation has one step more, which fails.
class FailingPelloria : public Pelloria {
 public:
  // Takes the same two arguments as Pelloria, so the fixture can construct this class in its place
  // through start<FailingPelloria>().
  FailingPelloria(LaunchParameters parameters, platform::Renderer* renderer)
      : Pelloria(std::move(parameters), renderer) {}

 protected:
  // The base version runs first, so initializator has its regular steps before the throwing one is
  // added.
  void initInitializer() override {
    Pelloria::initInitializer();
    initializator->addFunction([] { throw std::runtime_error("a screen could not be built"); });
  }
};

// The fixture leaves the start to the tests, since one of them has to start a different game class
// and another swaps the asset directory first thing afterwards.
class ProfileScreenTest : public ::testing::Test {
 protected:
  // Looks the screen up on each call, so it follows a restart. It dereferences the result: a wait
  // that may run before the screen exists has to test game.profileScreen() first.
  ProfileScreen& screen() const { return *game.profileScreen(); }
  // A missing parent or field yields a text that names it, so a failed comparison tells what was
  // not found where a null pointer would have crashed.
  std::string textOf(const std::shared_ptr<platform::Container>& parent, const char* name) const {
    auto field = parent ? parent->getChildByNameAs<ZtTextField>(name) : nullptr;
    return field ? field->text() : std::string("(no bitmap text " + std::string(name) + ")");
  }
  // The label sits two levels down: the button's skin holds btnName, and that holds the bitmap
  // text btnTextPlay.
  std::string playText() const {
    auto label = screen().startButton()->skin()->getChildByNameAs<platform::Container>("btnName");
    return textOf(label, "btnTextPlay");
  }
  // A button that has appeared takes taps 0.1 s later.
  bool appeared(const std::shared_ptr<AnimatedCustomButton>& button) {
    if (!game.stepUntil([&] { return button->isShown(); }, 240)) return false;
    // These steps cover the delay before taps are heard; a tap sent right after isShown() would be
    // lost.
    game.step(7);
    return true;
  }
  bool languagePopupReady() { return appeared(game.screens()->languagePopup()->okButton()); }
  // Counts all starts recorded so far, so a caller interested in one event compares the number
  // before and after it.
  int soundsNamed(const std::string& name) const {
    int n = 0;
    for (const auto& start : game.sounds()->starts) n += start.sound == name;
    return n;
  }

  GameFixture game;
};

TEST_F(ProfileScreenTest, TheBackKeyAsksToQuitAndTheConfirmationTakesItAsNo) {
  game.start();
  ASSERT_TRUE(game.runToPlay());
  EXPECT_FALSE(game.back()) << "the start screen takes the key";
  auto popup = screen().exitConfirmation();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->popupView()->stage()) << "shown as an overlay";
  // An overlay is not counted as a popup screen, so its presence has to be read from its stage.
  EXPECT_FALSE(game.screens()->isPopupScreenShown());
  int cancels = 0, confirms = 0;
  // The listeners are added once and serve both openings, which works because the same popup
  // object is shown again. The two ids share an owner and differ in name, which keeps the
  // registrations apart.
  popup->addEventListener(ConfirmationScreen::EVENT_CANCEL, tarnquill::ListenerId{this, "no"},
                          [&](const tarnquill::EventArgs&) { ++cancels; });
  popup->addEventListener(ConfirmationScreen::EVENT_CONFIRMED, tarnquill::ListenerId{this, "ok"},
                          [&](const tarnquill::EventArgs&) { ++confirms; });
  ASSERT_TRUE(appeared(popup->noButton()));

  EXPECT_FALSE(game.back());
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(popup->isConfirmed);
  // The cancel event has already been counted at this point, but the popup leaves the stage later,
  // so its closing is checked after a wait.
  game.step(40);
  EXPECT_FALSE(popup->popupView()->stage()) << "No closes it";
  EXPECT_FALSE(game.quitRequested());

  // A second press after a refusal must bring the popup back, this time to be answered with OK.
  EXPECT_FALSE(game.back());
  EXPECT_EQ(popup, screen().exitConfirmation()) << "built once";
  ASSERT_TRUE(appeared(popup->okButton()));
  game.tapOn(popup->okButton()->button()->skin());
  EXPECT_EQ(confirms, 1);
  EXPECT_TRUE(popup->isConfirmed);
  EXPECT_TRUE(game.quitRequested()) << "OK quits";
}

TEST_F(ProfileScreenTest, TheBombBlowsUpOnlyAtRestAndPsychoThrowsANewOne) {
  game.start();
  ASSERT_TRUE(game.runToPlay());
  // Both conditions are needed: the logo can be ready while its button is not yet active, and a
  // tap on an inactive button has no effect.
  ASSERT_TRUE(game.stepUntil([&] { return screen().isLogoReady() && screen().logoButton()->active(); }, 120));
  game.step(10);  // the button hears taps again 0.1 s after it was activated
  // A baseline, so that the check after the tap looks for one more blast whatever was heard
  // before.
  const int blasts = soundsNamed("sfx_ballBlast");

  game.tap(kBombX, kBombY);
  EXPECT_FALSE(screen().isLogoReady());
  EXPECT_EQ(screen().logoClip()->currentLabel().value_or(""), ProfileScreen::BLAST);
  EXPECT_TRUE(game.stepUntil([&] { return soundsNamed("sfx_ballBlast") == blasts + 1; }, 30)) << "the blast is heard";
  ASSERT_TRUE(
      game.stepUntil([&] { return screen().psychoClip()->currentLabel() == ProfileScreen::PSYCHO_BOMB_OUT; }, 120));

  // In flight the bomb takes no taps.
  game.step(8);
  // With the clip on frame n, the tap and a single step must lead to n + 1. A tap that was
  // accepted would send the clip to the blast label instead.
  const int frame = screen().logoClip()->currentFrame();
  game.tap(kBombX, kBombY);
  game.step();
  EXPECT_EQ(screen().logoClip()->currentFrame(), frame + 1) << "the flight goes on";

  ASSERT_TRUE(game.stepUntil([&] { return screen().logoButton()->active(); }, 120));
  EXPECT_TRUE(screen().isLogoReady());
  // The pointer still rests on the bomb: the logo shows it lit.
  EXPECT_EQ(screen().logoClip()->currentLabel().value_or(""), "over");
  EXPECT_TRUE(game.isPlayOffered()) << "the buttons stay";
  // The button was activated a moment ago, so the same wait as before the first tap applies again.
  game.step(10);
  game.tap(kBombX, kBombY);
  EXPECT_EQ(screen().logoClip()->currentLabel().value_or(""), ProfileScreen::BLAST) << "at rest again: tappable";
}

TEST_F(ProfileScreenTest, TheFirstRunAsksForTheLanguageAfterLoadingAndTheNextRunRemembersIt) {
  game.start();
  // The screen does not exist during the first steps, so the pointer is tested before it is used.
  ASSERT_TRUE(game.stepUntil([&] { return game.profileScreen() && game.profileScreen()->isLoadingStarted(); }, 1200));
  EXPECT_FALSE(game.isLanguagePopupShown()) << "not before the queue has run";
  ASSERT_TRUE(game.stepUntil([&] { return game.isLanguagePopupShown(); }, 600));
  EXPECT_TRUE(screen().isInitialized());
  // The play button stays hidden while the language question is open, and is offered once the
  // popup has closed.
  EXPECT_FALSE(screen().startButton()->visible());
  ASSERT_TRUE(languagePopupReady());

  auto popup = game.screens()->languagePopup();
  EXPECT_EQ(popup->selectedLanguage(), "eng");
  game.tapOn(popup->languageButtons()[3]->skin());  // Ukrainian
  // Picking two languages in turn shows that the selection is replaced. In the loop below index 2
  // must carry the checkmark, and index 3 must have lost it.
  game.tapOn(popup->languageButtons()[2]->skin());  // then Spanish
  EXPECT_EQ(popup->selectedLanguage(), "es") << "the last one pressed";
  for (std::size_t i = 0; i < popup->languageButtons().size(); ++i)
    EXPECT_EQ(popup->languageButtons()[i]->skin()->getChildByName(LanguagePopup::CHECKMARK)->visible(), i == 2) << i;
  game.tapOn(popup->okButton()->button()->skin());
  EXPECT_EQ(StringsManager::instance->currentLocale(), "es");
  EXPECT_EQ(playText(), "¡Jugar!") << "the start screen is refreshed before the popup closes";
  ASSERT_TRUE(game.stepUntil([&] { return game.isPlayOffered(); }, 120));
  game.tapOn(screen().startButton()->skin());

  game.restart();
  ASSERT_TRUE(game.runToPlay());
  EXPECT_EQ(StringsManager::instance->currentLocale(), "es");
  EXPECT_EQ(playText(), "¡Jugar!");
  EXPECT_FALSE(game.isLanguagePopupShown());
  // The extra steps give a popup that comes late the time to appear, so the check above does not
  // pass merely by being early.
  game.step(120);
  EXPECT_FALSE(game.isLanguagePopupShown()) << "asked once";
}

TEST_F(ProfileScreenTest, TheLanguagePopupClosesOnTheBackKeyWithoutAChange) {
  game.start();
  ASSERT_TRUE(game.stepUntil([&] { return game.isLanguagePopupShown(); }, 1800));
  ASSERT_TRUE(languagePopupReady());
  // Pressing a language just selects it; the locale changes on OK. Leaving with the back key
  // therefore keeps "eng".
  game.tapOn(game.screens()->languagePopup()->languageButtons()[4]->skin());  // Russian, not confirmed
  EXPECT_FALSE(game.back()) << "a popup with a close button takes the key";
  ASSERT_TRUE(game.stepUntil([&] { return game.isPlayOffered(); }, 120));
  EXPECT_EQ(StringsManager::instance->currentLocale(), "eng");
  EXPECT_EQ(playText(), "Play!");
  // The quit confirmation is built on the first request for it, so a null pointer proves that the
  // start screen never got this key press.
  EXPECT_FALSE(screen().exitConfirmation()) << "the key went no further";
}

TEST_F(ProfileScreenTest, ALibraryThatFailsToLoadOffersRetryAndQuit) {
  TempDir assets;
  const fs::path built = fs::path(PELLORIA_BUILD_DIR) / "assets";
  // Only two of the five archives are put in place, so loading gets part of the way and then stops
  // at a missing one.
  for (const char* name : {"level_screen.zip", "menu_screens.zip"}) fs::copy_file(built / name, assets / name);
  game.start();
  // Set after start() and before the game is stepped on, so that the loading meets the incomplete
  // directory.
  platform::LibraryLoader::setAssetDirectory(assets.path());
  ASSERT_TRUE(game.stepUntil(
      [&] { return game.profileScreen() && screen().errorState() != ProfileScreen::ErrorState::None; }, 1800));
  EXPECT_EQ(screen().errorState(), ProfileScreen::ErrorState::Loading);
  EXPECT_TRUE(screen().errorPanel()->visible());
  EXPECT_TRUE(screen().retryButton()->visible());
  EXPECT_TRUE(screen().quitButton()->visible());
  EXPECT_FALSE(screen().isInitialized());

  // Supplies the three missing archives while the error panel is up, so that the retry can succeed
  // without a new start.
  for (const char* name : {"sounds.zip", "intro.zip", "cutscenes.zip"}) fs::copy_file(built / name, assets / name);
  game.tapOn(screen().retryButton()->skin());
  EXPECT_FALSE(screen().errorPanel()->visible());
  EXPECT_TRUE(game.runToPlay()) << "the libraries load from where they stopped";
}

TEST_F(ProfileScreenTest, AFailedInitialisationStepOffersQuitOnly) {
  game.start<FailingPelloria>();
  ASSERT_TRUE(game.stepUntil(
      [&] { return game.profileScreen() && screen().errorState() != ProfileScreen::ErrorState::None; }, 1800));
  EXPECT_EQ(screen().errorState(), ProfileScreen::ErrorState::Initialising);
  // Unlike a loading error, a failed initialisation step offers no retry, so quitting is the one
  // way on.
  EXPECT_FALSE(screen().retryButton()->visible());
  EXPECT_FALSE(screen().isInitialized());
  // Shows that the failure is final: even after further steps the game does not go on to offer
  // play.
  game.step(120);
  EXPECT_FALSE(game.isPlayOffered());
  game.tapOn(screen().quitButton()->skin());
  EXPECT_TRUE(game.quitRequested());
}

TEST_F(ProfileScreenTest, TheVersionAndALaterShowWithoutTheIntro) {
  game.start();
  ASSERT_TRUE(game.runToPlay());
  EXPECT_EQ(textOf(screen().viewComponent, "betaText"), "1.1.4");
  auto counter = screen().viewComponent->getChildByName("newsCounterOptions");
  EXPECT_FALSE(counter->visible()) << "the options badge never shows here";

  // Another screen, then back: the screen as it was left.
  auto elsewhere = std::make_shared<AbstractViewManager>(std::make_shared<platform::Clip>());
  game.screens()->showScreen(elsewhere);
  game.step(5);
  game.screens()->showProfileScreen();
  EXPECT_EQ(screen().logoClip()->currentLabel().value_or(""), ProfileScreen::LOGO_UP);
  // The label is read at once and again 30 steps later, since an intro that began late would have
  // moved the logo off LOGO_UP.
  game.step(30);
  EXPECT_EQ(screen().logoClip()->currentLabel().value_or(""), ProfileScreen::LOGO_UP) << "no intro";
  EXPECT_TRUE(game.isPlayOffered());
  EXPECT_FALSE(screen().loadingBar()->visible());
  game.step(10);
  game.tap(kBombX, kBombY);
  EXPECT_EQ(screen().logoClip()->currentLabel().value_or(""), ProfileScreen::BLAST) << "still tappable";
}

}  // namespace
}  // namespace pelloria
