// Sounds at frame labels: once per landing on a label, again after unlabelled frames, the
// first suitable entry only, and nothing while disabled or with sound off.
#include <gtest/gtest.h>

#include "system/AudioManager.h"
#include "system/SystemProperties.h"
#include "platform/core/Trace.h"
#include "platform/display/Ticker.h"
#include "platform/sound/SoundLibrary.h"
#include "platform/sound/SoundMixer.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Clock.h"
#include "screens/cutscenes/CutscenesSoundPlayer.h"
#include "support/RecordingAudioBackend.h"
#include "support/TempDir.h"
#include "support/TestClips.h"
#include "utils/helpers/sound/FrameSoundPlayer.h"

using namespace pelloria;

namespace {

class FrameSoundPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Trace::startCapture();
    platform::Clock::useManualTime(0);
    platform::Ticker::reset();
    platform::LocalStore::setDataDirectory(dir.path());
    SystemProperties::reset();
    SystemProperties::init();
    platform::SoundLibrary::clear();
    for (const char* name : {"sfx_swipe", "sfx_ballShot1", "sfx_alarm"}) {
      platform::SoundLibrary::registerWav(name, pelloria::test::silentWav(50));
    }
    log = pelloria::test::RecordingAudioBackend::install();
    audio = std::make_unique<AudioManager>();
    // Frames 1-2 "snd_swipe", 3 none, 4 "snd_ballShot1_a", 5-6 none, 7 "snd_swipe".
    clip = pelloria::test::labelledClip(8, {{"snd_swipe", 1}, {"snd_ballShot1_a", 4}, {"snd_swipe", 7}});
  }
  void TearDown() override {
    audio.reset();
    platform::SoundMixer::setBackend(nullptr);
    platform::SoundLibrary::clear();
    platform::Ticker::reset();
    SystemProperties::reset();
    platform::LocalStore::setDataDirectory({});
    platform::Trace::stopCapture();
  }
  std::vector<std::string> played() const {
    std::vector<std::string> out;
    for (const auto& s : log->starts) out.push_back(s.sound);
    return out;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) platform::Ticker::tick();
  }
  pelloria::test::TempDir dir;
  std::shared_ptr<pelloria::test::RecordingAudioBackend::Log> log;
  std::unique_ptr<AudioManager> audio;
  std::shared_ptr<platform::Clip> clip;
};

TEST_F(FrameSoundPlayerTest, PlaysOnceEachTimeThePlayheadLandsOnALabel) {
  clip->gotoAndStop(8);
  FrameSoundPlayer player(clip);
  player.addSoundFrame("snd_swipe", platform::Sound::create("sfx_swipe"));
  clip->gotoAndPlay(1);
  frames(1);  // frame 2: a frame of its own, unlabelled
  frames(1);  // frame 3
  EXPECT_TRUE(played().empty());
  frames(4);  // frames 4..7: "snd_swipe" again at 7
  EXPECT_EQ(played(), (std::vector<std::string>{"sfx_swipe"}));
  // A clip that stays on its labelled frame does not repeat it.
  clip->stop();
  frames(5);
  EXPECT_EQ(played().size(), 1u);
  // Back to it through unlabelled frames: it plays again.
  clip->gotoAndStop(6);
  frames(1);
  clip->gotoAndStop(7);
  frames(1);
  EXPECT_EQ(played().size(), 2u);
}

TEST_F(FrameSoundPlayerTest, TheFirstSuitableEntryOnlyAndTheContainingRule) {
  // The cut-scenes' player: an entry of type 1 answers every label that contains its text.
  CutscenesSoundPlayer player(clip);
  player.addSoundFrameContainsLabel("snd_ballShot1_", platform::Sound::create("sfx_ballShot1"));
  player.addSoundFrame("snd_ballShot1_a", platform::Sound::create("sfx_alarm"));
  player.addSoundFrame("snd_swipe", platform::Sound::create("sfx_swipe"));
  clip->gotoAndStop(3);
  frames(1);
  clip->gotoAndStop(4);
  frames(1);
  EXPECT_EQ(played(), (std::vector<std::string>{"sfx_ballShot1"}));
  // The base player compares for equality and ignores the type.
  FrameSoundPlayer plain(clip);
  plain.addSoundFrame("snd_ballShot1_", platform::Sound::create("sfx_ballShot1"), SoundFrame::TYPE_CONTAINS);
  clip->gotoAndStop(3);
  frames(1);
  clip->gotoAndStop(4);
  frames(1);
  EXPECT_EQ(played().size(), 2u);  // only the containing player again
}

TEST_F(FrameSoundPlayerTest, DisabledOrSoundOffItStaysSilent) {
  FrameSoundPlayer player(clip);
  player.addSoundFrame("snd_swipe", platform::Sound::create("sfx_swipe"));
  player.disable();
  clip->gotoAndPlay(6);
  frames(2);
  EXPECT_TRUE(played().empty());
  player.enable();
  SystemProperties::setSoundOn(false);
  clip->gotoAndPlay(6);
  frames(2);
  EXPECT_TRUE(played().empty());
  SystemProperties::setSoundOn(true);
  player.disable();
  player.addSoundFrame("snd_ballShot1_a", platform::Sound::create("sfx_alarm"));  // watches again
  EXPECT_TRUE(player.watching());
  clip->gotoAndPlay(3);
  frames(1);
  EXPECT_EQ(played(), (std::vector<std::string>{"sfx_alarm"}));
}

}  // namespace
