// The start-up: the order of the stages, the splash ending before or after the second stage,
// the start screen shown once, the queue one function a frame, Play behind its four waits, and
// a damaged store or rules file.
#include "AbstractPelloria.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "system/AudioManager.h"
#include "Pelloria.h"
#include "system/PlatformManager.h"
#include "system/SystemProperties.h"
#include "cursors/CursorManager.h"
#include "data/DataTypes.h"
#include "data/EmbeddedFiles.h"
#include "data/user/ProfileManager.h"
#include "data/user/RecordLinks.h"
#include "data/user/User.h"
#include "fonts/AbstractFontsManager.h"
#include "network/NetworkManager.h"
#include "network/logs/ServerLogsManager.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "screens/ScreenManager.h"
#include "screens/lang/LanguagePopup.h"
#include "screens/profiles/ProfileScreen.h"
#include "screens/splash/SplashScreen.h"
#include "social/SocialManager.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"
#include "tarnquill/ui/components/CustomButton.h"
#include "utils/FunctionsRunner.h"
#include "utils/viewmanagers/ProgressClip.h"

namespace pelloria {
namespace {

using test::GameFixture;
using Log = std::vector<std::string>;

// A first full synchronisation that ends only when the test says so.
class HeldSync final : public RecordSync {
 public:
  // Keeps the callback and does not run it, so the synchronisation stays open until answer(). A
  // call without a callback leaves one already held in place.
  void fullSyncCommand(std::function<void(bool)> callback) override {
    if (callback) pending = std::move(callback);
  }
  void partialSyncCommand() override {}
  // Answers at once, as sendMessagesCommand does, so these two never hold up the game.
  void saveDailyGiftCommand(std::optional<int64_t>, std::function<void()> callback) override {
    if (callback) callback();
  }
  void sendMessagesCommand(Messages, bool, std::function<void()> callback) override {
    if (callback) callback();
  }
  void acceptMessagesCommand(Messages, std::function<void(const Messages&)>) override {}
  void clearSharedData() override {}
  void answer(bool isError) {
    // Taken out and cleared before it is called, so a new request made inside the callback is
    // kept, and a second answer() without a new request does nothing.
    auto callback = std::move(pending);
    pending = nullptr;
    if (callback) callback(isError);
  }
  std::function<void(bool)> pending;
};

// The phone build with every stage hook written down.
class RecordingPelloria : public Pelloria {
 public:
  RecordingPelloria(LaunchParameters parameters, platform::Renderer* renderer)
      : Pelloria(std::move(parameters), renderer) {}

  // Static, because game.start<RecordingPelloria>() makes the object itself and the test has to
  // set this beforehand. While it is null the hooks write nothing down.
  static inline Log* log = nullptr;
  // Has to be set before the second stage, where initNetworkManager reads it. Null leaves the
  // ordinary network start in place.
  static inline HeldSync* heldSync = nullptr;

 protected:
  // The hooks call this before the base method, so a hook called from within another stands after
  // it in the log, as showLoadingScreen does after onLoaded.
  void note(const std::string& what) {
    if (log) log->push_back(what);
  }
  void decodeFlashVars(const LaunchParameters& p) override {
    note("decodeFlashVars");
    Pelloria::decodeFlashVars(p);
  }
  void createScreenManager() override {
    note("createScreenManager");
    Pelloria::createScreenManager();
  }
  void initStrings() override {
    note("initStrings");
    Pelloria::initStrings();
  }
  void initDataTypes() override {
    note("initDataTypes");
    Pelloria::initDataTypes();
  }
  void initProfileManager() override {
    note("initProfileManager");
    Pelloria::initProfileManager();
  }
  void showSplash() override {
    // A missing sound manager changes the text written down, so the exact comparison of the log
    // fails. The order is checked here without an assertion of its own.
    note(AudioManager::instance ? "showSplash" : "showSplash without sound");
    Pelloria::showSplash();
  }
  void initFonts() override {
    note("initFonts");
    Pelloria::initFonts();
  }
  void initAnalyticsManager() override {
    // The start screen and the language popup have to be built before this stage; otherwise the
    // other text lands in the log and the comparison of the second stage fails.
    note(ScreenManager::instance->profileScreen && ScreenManager::instance->languagePopup()
             ? "initAnalyticsManager"
             : "analytics before the start screen");
    Pelloria::initAnalyticsManager();
  }
  void initNetworkManager() override {
    note("initNetworkManager");
    // Leaves out the ordinary network start and gives RecordLinks the held synchronisation, so the
    // test decides when the first one ends and with what result.
    if (heldSync) {
      RecordLinks::setSync(heldSync);
      return;
    }
    Pelloria::initNetworkManager();
  }
  void initSocialManager(const LaunchParameters& p) override {
    // The cursors have to exist before the social start; the other text in the log shows when they
    // do not.
    note(CursorManager::instance ? "initSocialManager" : "social before the cursors");
    Pelloria::initSocialManager(p);
  }
  void initAdManager() override {
    note("initAdManager");
    Pelloria::initAdManager();
  }
  void createPaymentManager() override {
    note("createPaymentManager");
    Pelloria::createPaymentManager();
  }
  void initPlatformManager() override {
    note("initPlatformManager");
    Pelloria::initPlatformManager();
  }
  void onLoaded() override {
    note("onLoaded");
    Pelloria::onLoaded();
  }
  void showLoadingScreen() override {
    note("showLoadingScreen");
    Pelloria::showLoadingScreen();
  }
  void loadResources() override {
    note("loadResources");
    Pelloria::loadResources();
  }
  void loadPaymentsInfo() override {
    note("loadPaymentsInfo");
    Pelloria::loadPaymentsInfo();
  }
  void initInitializer() override {
    note("initInitializer");
    Pelloria::initInitializer();
  }
};

class StartUpTest : public ::testing::Test {
 protected:
  // Set before any start, so that the first hook is caught. A restart does not clear the log,
  // which then holds both runs.
  void SetUp() override { RecordingPelloria::log = &log; }
  void TearDown() override {
    // Stopped while the statics still point at this test's members. They are cleared afterwards,
    // so that the next test does not inherit pointers to objects that are gone.
    game.stop();
    RecordingPelloria::log = nullptr;
    RecordingPelloria::heldSync = nullptr;
  }
  // A first run is over once a profile has been stored: Play leads into the intro, whose skip
  // skips the first comics too and starts 1-1; the comics' end stores it.
  void storeProfile() {
    // A failed ASSERT leaves this helper only; the test that called it goes on.
    ASSERT_TRUE(game.runToPlay());
    ASSERT_TRUE(game.playAndSkipIntro());
  }
  std::shared_ptr<SplashScreen> splash() const {
    // Null when another screen, or none, is current, so the tests also use it to ask whether the
    // splash is showing.
    return std::dynamic_pointer_cast<SplashScreen>(game.screens()->currentScreen());
  }
  // The hooks from one to the other, both included.
  Log slice(const std::string& from, const std::string& to) const {
    // Takes the first "from" and the first "to" after it. When either is missing the result is
    // empty, which no expected list here matches. Whatever lies between is included, so an
    // unexpected hook fails the comparison too.
    auto a = std::find(log.begin(), log.end(), from);
    auto b = std::find(a, log.end(), to);
    return b == log.end() ? Log{} : Log(a, b + 1);
  }

  // The log and the held synchronisation are declared before the game, so they are destroyed after
  // it and outlive whatever still refers to them.
  Log log;
  HeldSync held;
  GameFixture game;
};

TEST_F(StartUpTest, TheStagesRunInOrderAndTheSplashEndingLastShowsTheStartScreenWithPrices) {
  game.start<RecordingPelloria>();
  EXPECT_EQ(AbstractPelloria::instance, &game.app());
  EXPECT_EQ(SystemProperties::platformId, 1);
  EXPECT_TRUE(SystemProperties::touchable);
  ASSERT_TRUE(ScreenManager::buildScreenSize);
  EXPECT_EQ(ScreenManager::buildScreenSize->width, 800);
  EXPECT_EQ(ScreenManager::buildScreenSize->height, 1280);
  EXPECT_TRUE(log.empty()) << "nothing before the first frame";
  EXPECT_TRUE(game.app().initializator) << "the queue is made by the construction";

  game.step();
  // The whole first stage fits in one frame. The comparison is exact, so a hook of the second
  // stage coming too early would fail it.
  EXPECT_EQ(log, (Log{"decodeFlashVars", "createScreenManager", "initStrings", "initDataTypes", "initProfileManager",
                      "showSplash"}));
  EXPECT_TRUE(DataTypes::instance && ProfileManager::currentUser && AudioManager::instance);
  EXPECT_TRUE(splash()) << "the splash is the first screen";
  EXPECT_EQ(game.app().stage(), nullptr) << "the first screen takes the application object off the stage";

  // The second stage a tenth of a second later: 6 frames.
  game.step(5);
  // Still the six entries of the first frame: five of the six frames have passed, and the next
  // step brings the second stage.
  EXPECT_EQ(log.size(), 6u);
  game.step();
  // No onLoaded in this list: the splash is still running, so the second stage ends without
  // showing the start screen.
  EXPECT_EQ(slice("initFonts", "initPlatformManager"),
            (Log{"initFonts", "initAnalyticsManager", "initNetworkManager", "initSocialManager", "initAdManager",
                 "createPaymentManager", "initPlatformManager"}));
  EXPECT_TRUE(game.app().isLoaded());
  EXPECT_FALSE(game.app().isSplashShown());
  EXPECT_TRUE(AbstractFontsManager::instance && NetworkManager::instance && SocialManager::instance &&
              PlatformManager::instance);
  EXPECT_EQ(SocialManager::instance->platformId, 1);
  EXPECT_TRUE(ProfileManager::currentUser->synced()) << "offline, the first synchronisation ends at once";

  ASSERT_TRUE(game.runToStartScreen());
  EXPECT_TRUE(game.app().isSplashShown());
  // Here the end of the splash is the later of the two conditions, so it is what sets off
  // onLoaded.
  EXPECT_EQ(slice("onLoaded", "loadPaymentsInfo"),
            (Log{"onLoaded", "showLoadingScreen", "loadResources", "loadPaymentsInfo"}));
  EXPECT_EQ(std::count(log.begin(), log.end(), "onLoaded"), 1);
  // Ten seconds at 60 frames a second, to catch a late second call of onLoaded or of the queue's
  // start.
  game.step(600);
  EXPECT_EQ(std::count(log.begin(), log.end(), "onLoaded"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "initInitializer"), 1);
}

TEST_F(StartUpTest, ASplashEndingBeforeTheSecondStageShowsTheStartScreenInsideItWithoutPrices) {
  game.start<RecordingPelloria>();
  game.step();
  auto shown = splash();
  ASSERT_TRUE(shown);
  // The splash runs to its end at once.
  shown->viewComponent->gotoAndStop(SplashScreen::LABEL_MEOW);
  // One frame at each of the two labels, so the splash is over after the third frame of the run,
  // well before the second stage.
  game.step();
  shown->viewComponent->gotoAndStop(SplashScreen::LABEL_END);
  game.step();
  // Only one of the two conditions holds now, so the start screen has to wait for the second
  // stage.
  EXPECT_TRUE(game.app().isSplashShown());
  EXPECT_FALSE(game.app().isLoaded());
  EXPECT_EQ(std::count(log.begin(), log.end(), "onLoaded"), 0) << "the second stage has not run";

  // Three frames have passed, so this reaches the seventh, the one in which the second stage also
  // runs in the test before.
  game.step(4);
  EXPECT_EQ(slice("initSocialManager", "initPlatformManager"),
            (Log{"initSocialManager", "initAdManager", "onLoaded", "showLoadingScreen", "loadResources",
                 "loadPaymentsInfo", "createPaymentManager", "initPlatformManager"}))
      << "the start screen comes as the last act of the social start, before the payment manager";
  // The screen is already up when the second stage ends, with no further frame needed.
  EXPECT_EQ(game.screens()->currentScreen(), game.screens()->profileScreen);
  game.step(600);
  EXPECT_EQ(std::count(log.begin(), log.end(), "onLoaded"), 1);
}

TEST_F(StartUpTest, TheFirstRunHasTheFullSplashAndLaterRunsTheShortOne) {
  game.start<RecordingPelloria>();
  game.step();
  ASSERT_TRUE(splash());
  EXPECT_FALSE(splash()->shortSplash());
  EXPECT_EQ(splash()->viewComponent->className(), SplashScreen::CLASS_FULL);
  storeProfile();

  // The restart finds the profile stored by the run before, and that decides which splash is
  // shown.
  game.restart<RecordingPelloria>();
  game.step();
  ASSERT_TRUE(splash());
  EXPECT_TRUE(splash()->shortSplash());
  EXPECT_EQ(splash()->viewComponent->className(), SplashScreen::CLASS_SHORT);
  ASSERT_TRUE(game.runToStartScreen());
  // Other sounds may start as well, so the whole list is searched for the short music.
  bool shortMusic = false;
  for (const auto& start : game.sounds()->starts) shortMusic = shortMusic || start.sound == SplashScreen::MUSIC_SHORT;
  EXPECT_TRUE(shortMusic) << "the short splash plays its own music";
}

TEST_F(StartUpTest, LosingFocusDuringTheSplashOnlyMakesTheStartUpWaitLonger) {
  game.start<RecordingPelloria>();
  // Past the seventh frame, so the second stage is done and the splash alone keeps the start
  // screen away.
  game.step(10);
  auto shown = splash();
  ASSERT_TRUE(shown);
  const int frame = shown->viewComponent->currentFrame();
  game.stage().focusLost();
  // Ten seconds without focus, during which the splash must stay on the same frame.
  game.step(600);
  EXPECT_EQ(shown->viewComponent->currentFrame(), frame) << "the splash stands still";
  EXPECT_FALSE(game.app().isSplashShown());
  EXPECT_EQ(game.screens()->currentScreen(), shown);
  game.stage().focusGained();
  ASSERT_TRUE(game.runToStartScreen());
  EXPECT_EQ(std::count(log.begin(), log.end(), "onLoaded"), 1);
  // Four more seconds, in case the lost focus had left a second onLoaded waiting.
  game.step(240);
  EXPECT_EQ(std::count(log.begin(), log.end(), "onLoaded"), 1);
}

TEST_F(StartUpTest, TheQueueRunsNineteenFunctionsOneAFrameUnderTheBar) {
  game.start<RecordingPelloria>();
  ASSERT_TRUE(game.runToStartScreen());
  // Taken when the start screen appears, before the queue has run anything, so the listeners added
  // below see all 19 functions.
  auto runner = game.app().initializator;
  std::vector<std::pair<int64_t, double>> progress;  // frame, share run
  int64_t loadedFrame = -1;
  bool initializedBeforeLoaded = false;
  runner->addEventListener(
      FunctionsRunner::EVENT_PROGRESS, tarnquill::ListenerId{this, "progress"},
      [&](const tarnquill::EventArgs&) { progress.emplace_back(game.frame(), runner->loadedPercent()); });
  runner->addEventListener(FunctionsRunner::EVENT_LOADED, tarnquill::ListenerId{this, "loaded"},
                           [&](const tarnquill::EventArgs&) {
                             loadedFrame = game.frame();
                             // Read inside the event, to show that the screen counts as
                             // initialised only after the queue has reported its end.
                             initializedBeforeLoaded = game.profileScreen()->isInitialized();
                           });
  const auto& bar = game.profileScreen()->loadingBar();
  // The limit turns a stuck queue into a failed assertion below instead of an endless loop.
  for (int i = 0; i < 1200 && !game.profileScreen()->isInitialized(); ++i) {
    game.step();
    const int ran = runner->ranFuntions;
    // Leaves out 0, before the first function, and 19, when the bar is already hidden. The
    // tolerance is a little over one bar frame: after 10 functions the share is 0.526, which
    // frames 53 and 54 both meet.
    if (ran > 0 && ran < 19) {
      // The bar's frames 1 to 101 show 0 to 100 %.
      EXPECT_NEAR((bar->viewComponent->currentFrame() - 1) / 100.0, ran / 19.0, 0.011) << ran;
    }
  }
  ASSERT_TRUE(game.profileScreen()->isInitialized());

  // Has to hold before the lines below, which read the last entry of the list.
  ASSERT_EQ(progress.size(), 19u);
  EXPECT_EQ(runner->totalFunctions, 19);
  for (std::size_t i = 0; i < progress.size(); ++i) {
    // The value is a share from 0 to 1 in spite of its name: 1/19 after the first function, 1
    // after the last.
    EXPECT_DOUBLE_EQ(progress[i].second, (i + 1) / 19.0) << i;
    if (i > 0) {
      EXPECT_EQ(progress[i].first, progress[i - 1].first + 1) << "one function a frame, " << i;
    }
  }
  EXPECT_EQ(loadedFrame, progress.back().first) << "the end follows the last function in its frame";
  EXPECT_FALSE(initializedBeforeLoaded);
  EXPECT_FALSE(bar->visible()) << "the bar goes with the end of the queue";
}

// Play waits for four things; each row holds one of them back while the others are done.
struct PlayWait {
  // Also becomes the test's name, with its spaces turned into underscores, so it has to differ
  // from row to row.
  const char* name;
  // True runs on an empty store; false lets a first game store a profile and then tests the
  // restart.
  bool firstRun;
  // Puts the HeldSync in place for the run under test, not for the run that stores the profile.
  bool holdSync;
  // The wait does not end by itself.
  bool lasting;
  // Brings the game to where only this wait is left; false when it could not.
  std::function<bool(GameFixture&, HeldSync&)> reach;
  // Ends the wait.
  std::function<void(GameFixture&, HeldSync&)> release;
};

class PlayWaitTest : public StartUpTest, public ::testing::WithParamInterface<PlayWait> {};

TEST_P(PlayWaitTest, PlayIsOfferedOnlyOnceAllFourHold) {
  const PlayWait& wait = GetParam();
  // Comes before the held synchronisation is set, since storing a profile needs a run that gets as
  // far as Play.
  if (!wait.firstRun) {
    game.start<RecordingPelloria>();
    storeProfile();
  }
  if (wait.holdSync) RecordingPelloria::heldSync = &held;
  if (wait.firstRun) {
    game.start<RecordingPelloria>();
  } else {
    game.restart<RecordingPelloria>();
  }
  // If the game could not be brought to this state, the check that Play is held back would prove
  // nothing.
  ASSERT_TRUE(wait.reach(game, held)) << wait.name;
  EXPECT_FALSE(game.isPlayOffered()) << wait.name << " holds Play back";
  // Two seconds more, for waits that need an outside act. The queue and the logo finish by
  // themselves, so Play could rightly appear in that time.
  if (wait.lasting) {
    game.step(120);
    EXPECT_FALSE(game.isPlayOffered()) << wait.name << " still holds Play back";
  }
  wait.release(game, held);
  EXPECT_TRUE(game.stepUntil([&] { return game.isPlayOffered(); }, 600)) << wait.name;
}

// Gives the queue up to 30 seconds. The screen is tested for null first, because it may not exist
// yet in the early frames.
bool queueDone(GameFixture& g) {
  return g.stepUntil([&] { return g.profileScreen() && g.profileScreen()->isInitialized(); }, 1800);
}

// The three flags in a row are firstRun, holdSync and lasting, followed by reach and release.
INSTANTIATE_TEST_SUITE_P(Waits, PlayWaitTest,
                         ::testing::Values(PlayWait{"the first synchronisation", false, true, true,
                                                    [](GameFixture& g, HeldSync& h) {
                                                      // The queue is done and the callback is still held,
                                                      // with the connection picture showing. The release
                                                      // answers with an error, as a failed synchronisation
                                                      // ends the wait too.
                                                      return queueDone(g) && h.pending &&
                                                             g.profileScreen()->connectionAnim()->visible();
                                                    },
                                                    [](GameFixture&, HeldSync& h) { h.answer(true); }},
                                           PlayWait{"the language of a first run", true, false, true,
                                                    [](GameFixture& g, HeldSync&) {
                                                      // The synchronisation is not held in this row, so
                                                      // once the queue is done the open popup is what
                                                      // keeps Play back.
                                                      return queueDone(g) &&
                                                             g.stepUntil([&] { return g.isLanguagePopupShown(); }, 60);
                                                    },
                                                    [](GameFixture& g, HeldSync&) {
                                                      auto popup = g.screens()->languagePopup();
                                                      // The button is not there from the popup's first
                                                      // moment, so the tap waits for it. Should it never
                                                      // come, the last check of the test fails, as Play is
                                                      // not offered.
                                                      g.stepUntil([&] { return popup->okButton()->isShown(); }, 120);
                                                      g.tapOn(popup->okButton()->button()->skin());
                                                    }},
                                           PlayWait{"the queue", false, false, false,
                                                    [](GameFixture& g, HeldSync&) {
                                                      // The last function is still to run.
                                                      return g.stepUntil(
                                                          [&] {
                                                            // 18 of 19 have run. One function runs a frame and
                                                            // the condition is tested after each step, so the
                                                            // exact number cannot be jumped over.
                                                            auto runner = g.app().initializator;
                                                            return runner && runner->ranFuntions == 18;
                                                          },
                                                          1800);
                                                    },
                                                    [](GameFixture&, HeldSync&) {}},
                                           PlayWait{"the logo at rest", false, false, false,
                                                    [](GameFixture& g, HeldSync&) {
                                                      // The bomb tapped late in the queue: the queue ends while the
                                                      // logo is blowing up, and the buttons wait for the logo to rest
                                                      // again.
                                                      if (!g.stepUntil(
                                                              [&] {
                                                                // After 12 of 19 functions seven are left, about
                                                                // seven frames, which is less time than the logo
                                                                // needs to come to rest.
                                                                return g.app().initializator &&
                                                                       g.app().initializator->ranFuntions == 12;
                                                              },
                                                              1800))
                                                        return false;
                                                      // The logo has to be at rest before the tap; only
                                                      // then does the change checked below come from the
                                                      // tap.
                                                      if (!g.profileScreen()->isLogoReady()) return false;
                                                      g.tap(440, 228);
                                                      // The tap has to take effect at once, and then the
                                                      // queue runs out. Nothing is needed to release this
                                                      // wait, as the logo settles by itself.
                                                      return !g.profileScreen()->isLogoReady() && queueDone(g);
                                                    },
                                                    [](GameFixture&, HeldSync&) {}}),
                         [](const ::testing::TestParamInfo<PlayWait>& info) {
                           // GoogleTest accepts only letters, digits and underscores in the name
                           // of a parameterised test.
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

TEST_F(StartUpTest, AFailedFirstSynchronisationStillOffersPlay) {
  RecordingPelloria::heldSync = &held;
  game.start<RecordingPelloria>();
  // The request comes with the second stage, long before the queue is done, so the error arrives
  // while the game is still starting.
  ASSERT_TRUE(game.stepUntil([&] { return held.pending != nullptr; }, 60));
  held.answer(true);
  EXPECT_TRUE(game.runToPlay());
}

TEST_F(StartUpTest, AStoreNestedTooDeepIsMovedAsideAndTheGameStarts) {
  // The brackets balance, so the text is proper JSON and the depth of 100000 lists is the one
  // thing wrong with it.
  const std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  for (const char* store : {"userProfile", "serverLogs", "network", "userTutorial", "settings", "userLocale"}) {
    SCOPED_TRACE(store);
    // Each store gets a folder and a game of its own, so a file moved aside in one round cannot
    // count for the next.
    test::TempDir dir;
    test::TempDir::write(dir / (std::string(store) + ".json"), deep);
    GameFixture::Options options;
    options.dataDir = dir.path();
    GameFixture run(options);
    run.start();
    EXPECT_TRUE(run.runToPlay());
    // Without this call the damaged serverLogs file might not have been read yet, and nothing
    // would have moved it aside.
    ServerLogsManager::instance();  // the change logs are read on first use
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(entry.path().filename().string());
    }
    // Compares only the start of the name, because more text follows "damaged-".
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& name) {
      return name.rfind(std::string(store) + ".json.damaged-", 0) == 0;
    }));
    run.stop();
  }
}

TEST_F(StartUpTest, ABrokenRulesFileStopsTheStartUpWithItsName) {
  // Set before the start, since the rules are read in the first frame.
  game.options().embeddedFiles["boosters_fb_config"] = "{ not json";
  game.start<RecordingPelloria>();
  // Two seconds, far beyond the seventh frame in which the second stage would otherwise have run.
  game.step(120);
  EXPECT_NE(game.app().startupError().find("boosters_fb_config"), std::string::npos) << game.app().startupError();
  // The rules are read before the profiles, so the first stage breaks off between the two.
  EXPECT_EQ(std::count(log.begin(), log.end(), "initProfileManager"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "initFonts"), 0) << "no second stage";
  EXPECT_FALSE(game.app().isLoaded());
  EXPECT_GT(game.stage().numChildren(), 0) << "the message is on the stage";
}

// The rules' pictures come with the libraries: once those have loaded, a rule record naming art
// that does not exist stops the start-up with the file's and the record's name.
TEST_F(StartUpTest, ARuleRecordNamingMissingArtStopsTheStartUpOnceTheLibrariesHaveLoaded) {
  // A copy of the real rules with one picture's name changed, so the file still reads well and the
  // missing art is the only fault.
  std::string rules(*EmbeddedFiles::find("boosters_fb_config"));
  const std::string art = "\"boosterRollback_btn\"";
  // Guards the replacement below: when the name is not found, replace() would throw on the
  // position npos.
  ASSERT_NE(rules.find(art), std::string::npos);
  rules.replace(rules.find(art), art.size(), "\"boosterNoSuchButton\"");
  game.options().embeddedFiles["boosters_fb_config"] = rules;
  game.start<RecordingPelloria>();
  // Takes longer than with unreadable rules, because the name can be checked only after the
  // libraries have loaded.
  const bool stopped = game.stepUntil([&] { return !game.app().startupError().empty(); }, 1200);
  ASSERT_TRUE(stopped);
  const std::string& error = game.app().startupError();
  // The message has to lead to the exact place: the file, the record with id 102 and the name that
  // was not found.
  for (const char* part : {"boosters_fb_config", R"({"id":102})", "boosterNoSuchButton"})
    EXPECT_NE(error.find(part), std::string::npos) << part << " in " << error;
  // Ten seconds more, to show that the start-up stays stopped and does not go on behind the
  // message.
  game.step(600);
  EXPECT_FALSE(game.isPlayOffered());
  EXPECT_FALSE(game.screens()->mainScreen) << "the initialisation queue did not run";
}

TEST_F(StartUpTest, TheLaunchParameterReplacesTheServerAddress) {
  GameFixture::Options options;
  options.serverURL = "http://127.0.0.1:9/";
  // A second fixture, since the options have to be in place before its game starts.
  GameFixture withServer(options);
  withServer.start<Pelloria>();
  withServer.step();
  EXPECT_EQ(AbstractPelloria::serverURL, "http://127.0.0.1:9/");
  // One frame and six more make seven, the frame in which the second stage creates the network
  // manager.
  withServer.step(6);
  ASSERT_TRUE(NetworkManager::instance);
  EXPECT_TRUE(NetworkManager::instance->enabled());
  // Stopped before the next game starts, because the server address and the network manager are
  // reached through statics that both games share.
  withServer.stop();

  game.start<Pelloria>();
  game.step(7);
  // The address from the first game must not remain in the static: without the parameter it is
  // empty, and the network is off.
  EXPECT_TRUE(AbstractPelloria::serverURL.empty()) << "the setting: no server in this build";
  EXPECT_FALSE(NetworkManager::instance->enabled());
}

}  // namespace
}  // namespace pelloria
