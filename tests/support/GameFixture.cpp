// The headless game for game tests.
#include "GameFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GameStatics.h"
#include "data/EmbeddedFiles.h"
#include "system/ServicesSettings.h"
#include "data/experiment/ExperimentProgress.h"
#include "data/user/ProfileManager.h"
#include "data/user/User.h"
#include "platform/backend/HeadlessRunner.h"
#include "platform/core/PlatformStatics.h"
#include "platform/core/Trace.h"
#include "platform/display/Clip.h"
#include "platform/display/Stage.h"
#include "platform/display/Ticker.h"
#include "platform/input/Keyboard.h"
#include "platform/lifecycle/NativeApplication.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Renderer.h"
#include "platform/services/OutsideServices.h"
#include "platform/sound/SoundMixer.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Random.h"
#include "platform/timeline/ClassRegistry.h"
#include "resources/BuiltinArt.h"
#include "screens/ScreenManager.h"
#include "screens/cutscenes/GameIntro.h"
#include "screens/level/LevelScreen.h"
#include "screens/lang/LanguagePopup.h"
#include "screens/profiles/ProfileScreen.h"
#include "tarnquill/ui/components/CustomButton.h"

namespace pelloria::test {

GameFixture::GameFixture() : GameFixture(Options{}) {}

// Without a data directory in the options, a TempDir owned by the fixture is used, and a caller's
// directory is used as given. Nothing is set up here: stage, registry and statics wait for
// prepare().
GameFixture::GameFixture(Options options) : options_(std::move(options)) {
  if (options_.dataDir.empty()) {
    ownDir_ = std::make_unique<TempDir>();
    dataDir_ = ownDir_->path();
  } else {
    dataDir_ = options_.dataDir;
  }
}

GameFixture::~GameFixture() { stop(); }

// Begins with stop(), so it can be called again on the same fixture to start over in the same data
// directory, with the statics of the earlier run reset first.
void GameFixture::prepare() {
  stop();
  for (const auto& [name, content] : options_.embeddedFiles) EmbeddedFiles::setOverride(name, content);
  // With manual time and a fixed seed, a run does not depend on the machine's clock or on chance.
  platform::Clock::useManualTime(options_.wallStart.value_or(platform::HeadlessRunner::kWallStart));
  platform::Ticker::reset();
  platform::Random::seed(options_.seed);
  platform::LocalStore::setDataDirectory(dataDir_);
  platform::Trace::startCapture();
  // Null services leave the journal path empty; otherwise the journals go below the data
  // directory.
  const std::filesystem::path journals = options_.services.is_null() ? std::filesystem::path() : dataDir_ / "journals";
  if (const std::string error = ServicesSettings::installServices(options_.services, journals); !error.empty()) {
    // A non-fatal failure: the test is marked as failed, but the rest of the setup still runs.
    ADD_FAILURE() << error;
  }
  platform::NativeApplication::setLauncher(platform::OutsideServices::recordingPageOpener());
  sounds_ = RecordingAudioBackend::install();
  // An existing client is kept and http_ stays empty, so the http_.reset() in stop() only destroys
  // a client made here.
  if (!platform::HttpClient::instance()) http_ = std::make_unique<platform::HttpClient>();
  registry_ = std::make_unique<platform::ClassRegistry>();
  BuiltinArt::registerInto(*registry_);
  stage_ = std::make_shared<platform::Stage>(options_.width, options_.height);
  if (options_.renderer) renderer_ = std::make_unique<platform::Renderer>(options_.width, options_.height);
}

// An empty server address leaves the key out altogether instead of passing an empty value.
AbstractPelloria::LaunchParameters GameFixture::launchParameters() const {
  AbstractPelloria::LaunchParameters parameters;
  if (!options_.serverURL.empty()) parameters["serverURL"] = options_.serverURL;
  return parameters;
}

// Can run repeatedly or before prepare(), since resetting an empty pointer does nothing. The order
// matters: the display tree is emptied while the app still exists, the app goes before the stage
// and registry, and the platform statics are reset last, once the fixture's own objects are gone.
void GameFixture::stop() {
  if (stage_) stage_->removeChildren();
  app_.reset();
  // What a new process would find: no statics left from this run.
  resetGameStatics();
  renderer_.reset();
  http_.reset();
  stage_.reset();
  registry_.reset();
  platform::resetPlatformStatics();
}

// ---- Time ---------------------------------------------------------------------------------

void GameFixture::step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Sound and network are served before the tick, so what they deliver is already there for this
    // frame's handlers.
    platform::SoundMixer::update();
    if (platform::HttpClient* http = platform::HttpClient::instance()) http->poll();
    platform::Ticker::tick();
  }
}

// Moves in whole frames and relies on step() advancing the manual clock, so it can overshoot: with
// 40 ms frames, 100 ms would take three steps and end at 120. Zero or less steps nothing.
void GameFixture::stepMs(int64_t milliseconds) {
  const int64_t until = platform::Clock::millis() + milliseconds;
  while (platform::Clock::millis() < until) step();
}

// Waits in real time for network replies. It polls the client but never ticks, so no game frames
// pass meanwhile.
bool GameFixture::pollUntil(const std::function<bool()>& condition, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    if (platform::HttpClient* http = platform::HttpClient::instance()) http->poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One last look, for a condition met by the final poll or during the sleep.
  return condition();
}

// The condition is tested before each step and once after the last: a limit of 3 gives up to three
// steps and four tests, and 0 gives a single test without stepping.
bool GameFixture::stepUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    step();
  }
  return condition();
}

int64_t GameFixture::frame() const { return platform::Clock::frame(); }

// ---- Input --------------------------------------------------------------------------------

platform::Point GameFixture::toStage(platform::Point p) const {
  // Without an app there is no screen manager, and the point is taken as stage coordinates
  // already.
  if (ScreenManager* manager = screens()) return manager->buildToStage(p);
  return p;
}

void GameFixture::pointerDown(double x, double y) {
  const auto p = toStage({x, y});
  stage_->pointerDown(p.x, p.y);
}

void GameFixture::pointerMove(double x, double y) {
  const auto p = toStage({x, y});
  stage_->pointerMove(p.x, p.y);
}

void GameFixture::pointerUp(double x, double y) {
  const auto p = toStage({x, y});
  stage_->pointerUp(p.x, p.y);
}

// Press and release fall in the same frame; the game handles its next tick only when the test
// steps.
void GameFixture::tap(double x, double y) {
  pointerDown(x, y);
  pointerUp(x, y);
}

// The object must not be null. Its bounds are measured on the stage (x 100, width 40 gives 120)
// and the middle is turned back into build coordinates, because tap() converts them to the stage
// again.
platform::Point GameFixture::centreOf(const std::shared_ptr<platform::DisplayObject>& object) const {
  const auto b = object->getBounds(stage_.get());
  const platform::Point middle{b.x + b.width / 2, b.y + b.height / 2};
  if (ScreenManager* manager = screens()) return manager->stageToBuild(middle);
  return middle;
}

// A null object is skipped silently, so a missing button shows only in what the test checks next.
void GameFixture::tapOn(const std::shared_ptr<platform::DisplayObject>& object) {
  if (object) tap(centreOf(object));
}

// The result is that of the key press; the release is sent regardless.
bool GameFixture::key(int keyCode, uint32_t charCode) {
  const bool passed = stage_->keyDown(keyCode, charCode);
  stage_->keyUp(keyCode, charCode);
  return passed;
}

bool GameFixture::back() { return key(platform::Keyboard::BACK); }

void GameFixture::focusOut() { stage_->focusLost(); }

void GameFixture::focusIn() { stage_->focusGained(); }

// ---- Road helpers -------------------------------------------------------------------------

bool GameFixture::runToStartScreen(int maxFrames) {
  return stepUntil(
      [this] {
        ScreenManager* manager = screens();
        // The profile screen is tested for null first, or a missing one would equal a missing
        // current screen.
        return manager && manager->profileScreen && manager->currentScreen() == manager->profileScreen;
      },
      maxFrames);
}

bool GameFixture::runToPlay(int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (isPlayOffered()) return true;
    ScreenManager* manager = screens();
    // The first run asks for a language: OK keeps the one chosen.
    if (manager && manager->languagePopup() && manager->languagePopup()->shown() &&
        manager->languagePopup()->okButton() && manager->languagePopup()->okButton()->isShown()) {
      // Repeated each frame while OK is shown, as play does not count as offered until the popup
      // has left the stage.
      tapOn(manager->languagePopup()->okButton()->button()->skin());
    }
    step();
  }
  return isPlayOffered();
}

// Play must already be offered, as after runToPlay(). The limit applies to each of the two waits
// separately, so a limit of 100 can take 201 frames, counting the one before the skip.
bool GameFixture::playAndSkipIntro(int maxFrames) {
  ScreenManager* manager = screens();
  if (!manager || !isPlayOffered()) return false;
  tapOn(profileScreen()->startButton()->skin());
  std::shared_ptr<GameIntro> intro;
  for (int i = 0; i < maxFrames && !intro; ++i) {
    intro = std::dynamic_pointer_cast<GameIntro>(manager->currentScreen());
    if (!intro) step();
  }
  if (!intro || !intro->skipButton()) return false;
  step();
  tapOn(intro->skipButton()->skin());
  return stepUntil([&] { return manager->gameScreen && manager->currentScreen() == manager->gameScreen; }, maxFrames);
}

void GameFixture::markFirstComicsSeen(bool store) {
  User* user = ProfileManager::currentUser;
  ExperimentProgress* first = user ? user->getExperimentProgress(0) : nullptr;
  // A missing user and a missing record both end here. The assertion leaves only this function;
  // the calling test goes on.
  ASSERT_TRUE(first) << "no player record";
  first->setComicsSeen(true);
  if (store && ProfileManager::instance) ProfileManager::instance->saveCurrentUser(false);
}

// ---- State --------------------------------------------------------------------------------

ScreenManager* GameFixture::screens() const { return app_ ? ScreenManager::instance : nullptr; }

ProfileScreen* GameFixture::profileScreen() const {
  ScreenManager* manager = screens();
  return manager ? manager->profileScreen.get() : nullptr;
}

bool GameFixture::isPlayOffered() const {
  ProfileScreen* screen = profileScreen();
  // A non-null screen came from the manager, so screens() can be dereferenced here.
  if (!screen || !screen->startButton() || screens()->currentScreen().get() != screen) return false;
  return screen->startButton()->visible() && screen->isOnStage() && !isLanguagePopupShown();
}

bool GameFixture::isLanguagePopupShown() const {
  ScreenManager* manager = screens();
  // The popup may exist without being displayed; being on a stage is what counts.
  return manager && manager->languagePopup() && manager->languagePopup()->popupView()->stage() != nullptr;
}

bool GameFixture::quitRequested() const { return stage_ && stage_->quitRequested(); }

// Draws the stage as it stands, without stepping. Gives false before prepare() or when the options
// asked for no renderer.
bool GameFixture::screenshot(const std::string& path) {
  if (!renderer_ || !stage_) return false;
  renderer_->render(*stage_);
  return renderer_->writePng(path);
}

}  // namespace pelloria::test
