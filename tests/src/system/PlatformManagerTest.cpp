// The lifecycle: the ordered steps of a loss and a return of focus, their guards,
// keep-awake, portrait only, and quitting.
#include <gtest/gtest.h>

#include "system/AudioManager.h"
#include "system/PlatformHooks.h"
#include "system/PlatformManager.h"
#include "system/SystemProperties.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"
#include "platform/lifecycle/NativeApplication.h"
#include "platform/sound/SoundLibrary.h"
#include "platform/sound/SoundMixer.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Clock.h"
#include "support/RecordingAudioBackend.h"
#include "support/TempDir.h"

using namespace pelloria;
using platform::NativeApplication;
using platform::SoundMixer;
using platform::StageOrientation;
using platform::SystemIdleMode;

namespace {

// Drives the platform manager through a stage's loss and return of focus and checks what it does
// to sound, screens, analytics and the idle mode. SetUp builds the stage and the audio manager and
// fills the hooks with callbacks that append to `steps`, so the order of the manager's calls can
// be compared as a plain list. The manager itself comes only with make(), since some tests must
// act before it exists or change the surroundings first. Trace, clock, hooks, mixer and settings
// are shared by the whole process, so both SetUp and TearDown put them back.
class PlatformManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Trace::startCapture();
    // Time moves only when a test sets it, so playing positions come out exact.
    platform::Clock::useManualTime(0);
    NativeApplication::reset();
    PlatformHooks::reset();
    platform::LocalStore::setDataDirectory(dir.path());
    SystemProperties::reset();
    SystemProperties::init();
    platform::SoundLibrary::clear();
    platform::SoundLibrary::registerWav("musicMenu", pelloria::test::silentWav(1000));
    log = pelloria::test::RecordingAudioBackend::install();
    stage = std::make_shared<platform::Stage>();
    audio = std::make_unique<AudioManager>();
    PlatformHooks::stopAnalyticsSession = [this] { steps.push_back("analytics stop"); };
    PlatformHooks::startAnalyticsSession = [this] { steps.push_back("analytics start"); };
    // The screen manager and the level see the sound already silenced.
    PlatformHooks::screenManagerDeactivate = [this] {
      // The volume is read at the moment of the call, so the recorded text shows whether the mixer
      // was silenced before the screens heard of the loss.
      steps.push_back(SoundMixer::globalVolume() == 0 ? "screens off, silent" : "screens off, loud");
    };
    PlatformHooks::screenManagerActivate = [this] {
      steps.push_back(SoundMixer::globalVolume() == 1 ? "screens on, loud" : "screens on, silent");
    };
    PlatformHooks::levelManagerDeactivate = [this] { steps.push_back("level paused"); };
  }
  void TearDown() override {
    // The manager goes first, while the audio manager and the stage it was built on are still held
    // here.
    manager.reset();
    audio.reset();
    stage.reset();
    SoundMixer::setBackend(nullptr);
    SoundMixer::setGlobalVolume(1);
    platform::SoundLibrary::clear();
    // The callbacks capture this fixture, so they must be gone before it is.
    PlatformHooks::reset();
    NativeApplication::reset();
    SystemProperties::reset();
    platform::LocalStore::setDataDirectory({});
    platform::Trace::stopCapture();
  }
  void make() { manager = std::make_unique<PlatformManager>(stage); }

  pelloria::test::TempDir dir;
  std::shared_ptr<pelloria::test::RecordingAudioBackend::Log> log;
  std::shared_ptr<platform::Stage> stage;
  std::unique_ptr<AudioManager> audio;
  std::unique_ptr<PlatformManager> manager;
  std::vector<std::string> steps;
};

TEST_F(PlatformManagerTest, LosingAndRegainingFocusRunTheStepsInOrder) {
  make();
  EXPECT_EQ(PlatformManager::instance, manager.get());
  EXPECT_EQ(NativeApplication::systemIdleMode(), SystemIdleMode::KeepAwake);
  audio->playMusic(platform::Sound::create("musicMenu"));
  // The music started at 0 on the manual clock, so it has now played 250 ms. That is the position
  // the loss must keep and the later restart must begin from.
  platform::Clock::setMillis(250);

  stage->focusLost();
  EXPECT_EQ(steps, (std::vector<std::string>{"analytics stop", "screens off, silent", "level paused"}));
  EXPECT_FALSE(manager->active());
  EXPECT_EQ(NativeApplication::systemIdleMode(), SystemIdleMode::Normal);
  EXPECT_NEAR(audio->pauseMusicPosition, 250, 1e-6);
  EXPECT_TRUE(platform::Trace::capturedContains("deactivated"));

  // Emptied so that the next list holds the steps of the return alone.
  steps.clear();
  stage->focusGained();
  EXPECT_EQ(steps, (std::vector<std::string>{"analytics start", "screens on, loud"}));
  EXPECT_TRUE(manager->active());
  EXPECT_EQ(NativeApplication::systemIdleMode(), SystemIdleMode::KeepAwake);
  // The last start given to the backend is the resumed one. It begins at 250 ms, where a restart
  // from the beginning would show 0.
  EXPECT_EQ(log->starts.back().startMs, 250);
  EXPECT_TRUE(platform::Trace::capturedContains("activated"));
}

TEST_F(PlatformManagerTest, RepeatsAreIgnoredButKeepAwakeComesBackEveryTime) {
  make();
  manager->onAppDeactivate();
  manager->onAppDeactivate();
  // Three steps are one loss. Had the second call run as well, there would be six.
  EXPECT_EQ(steps.size(), 3u);
  EXPECT_DOUBLE_EQ(audio->globalVolume, 1.0);  // not the 0 of the first loss
  manager->onAppActivate();
  EXPECT_DOUBLE_EQ(SoundMixer::globalVolume(), 1.0);
  steps.clear();
  // Changed behind the manager's back while it is already active: the second activation must add
  // no step and still set the idle mode again.
  NativeApplication::setSystemIdleMode(SystemIdleMode::Normal);  // something let the screen sleep
  manager->onAppActivate();
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(NativeApplication::systemIdleMode(), SystemIdleMode::KeepAwake);
}

TEST_F(PlatformManagerTest, ALossBeforeTheManagerExistsGetsNoReaction) {
  audio->playMusic(platform::Sound::create("musicMenu"));
  // The hooks and the audio manager are in place, so silence in `steps` and music that plays on
  // show that the reaction comes from the manager alone.
  stage->focusLost();
  EXPECT_TRUE(steps.empty());
  EXPECT_DOUBLE_EQ(SoundMixer::globalVolume(), 1.0);
  ASSERT_TRUE(audio->currentChannel);
  EXPECT_TRUE(audio->currentChannel->playing());
  // Focus is given back first, so the manager is made on a stage that has it.
  stage->focusGained();
  make();
  // A manager that has gone hears nothing either.
  manager.reset();
  stage->focusLost();
  EXPECT_TRUE(steps.empty());
}

TEST_F(PlatformManagerTest, WithoutTheLaterManagersOnlySoundIsTouched) {
  // Drops the callbacks SetUp installed, so the manager finds each hook empty and has to skip it.
  PlatformHooks::reset();
  AudioManager* kept = audio.get();
  make();
  manager->onAppDeactivate();
  EXPECT_DOUBLE_EQ(SoundMixer::globalVolume(), 0.0);
  manager->onAppActivate();
  EXPECT_DOUBLE_EQ(SoundMixer::globalVolume(), 1.0);
  audio.reset();  // and without the audio manager nothing at all
  // Nothing is expected of the values here; the test passes when both calls get through without an
  // audio manager.
  manager->onAppDeactivate();
  manager->onAppActivate();
  EXPECT_NE(kept, nullptr);
}

TEST_F(PlatformManagerTest, PortraitOnlyAndQuitting) {
  NativeApplication::setScreenResolution(1080, 1920);
  make();
  EXPECT_EQ(manager->screenResolution(), std::make_pair(1080, 1920));
  struct Row {
    StageOrientation to;
    bool allowed;
  };
  // Of the five only Default and UpsideDown are let through; Unknown is refused like the two
  // sideways ones.
  const Row rows[] = {{StageOrientation::RotatedLeft, false},
                      {StageOrientation::RotatedRight, false},
                      {StageOrientation::UpsideDown, true},
                      {StageOrientation::Unknown, false},
                      {StageOrientation::Default, true}};
  for (const auto& r : rows) EXPECT_EQ(NativeApplication::requestOrientation(r.to), r.allowed);
  // Checked before the call too, so the true below can only come from exitApp.
  EXPECT_FALSE(stage->quitRequested());
  manager->exitApp();
  EXPECT_TRUE(stage->quitRequested());
}

}  // namespace
