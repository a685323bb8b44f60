// The audio manager's rules: one music track, music off at volume 0, effects only with sound
// on, silence while focus is lost and the resumption after it, and tracks played once.
#include <gtest/gtest.h>

#include "system/AudioManager.h"
#include "system/SystemProperties.h"
#include "platform/core/Trace.h"
#include "platform/sound/SoundLibrary.h"
#include "platform/sound/SoundMixer.h"
#include "platform/store/LocalStore.h"
#include "platform/time/Clock.h"
#include "support/RecordingAudioBackend.h"
#include "support/TempDir.h"

using namespace pelloria;
using platform::Clock;
using platform::Sound;
using platform::SoundMixer;
using Log = pelloria::test::RecordingAudioBackend::Log;

namespace {

// Tests the audio manager without sound or real time: the clock is set by hand, and a recording
// backend keeps a list of starts, the live voices and their volumes. Moving the clock through at
// also updates the mixer, which is the moment a finished track is noticed and its follow-up
// starts. The settings, sound library, mixer and clock are process-wide, so SetUp prepares them
// before it creates the manager, and TearDown drops the manager first and then puts them back.
class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Trace::startCapture();
    Clock::useManualTime(0);
    // Comes before the settings are initialised, so that they work on this test's own folder.
    platform::LocalStore::setDataDirectory(dir.path());
    SystemProperties::reset();
    SystemProperties::init();
    platform::SoundLibrary::clear();
    // The lengths matter: the tests work out positions and end times from 1000 ms for musicA and
    // 2000 ms for musicB.
    platform::SoundLibrary::registerWav("musicA", pelloria::test::silentWav(1000));
    platform::SoundLibrary::registerWav("musicB", pelloria::test::silentWav(2000));
    platform::SoundLibrary::registerWav("sfx_pop", pelloria::test::silentWav(100));
    log = pelloria::test::RecordingAudioBackend::install();
    musicA = Sound::create("musicA");
    musicB = Sound::create("musicB");
    audio = std::make_unique<AudioManager>();
  }
  void TearDown() override {
    // The manager goes first, while the mixer, backend and settings it works with are still in
    // place.
    audio.reset();
    SoundMixer::setBackend(nullptr);
    // Several tests change the global volume, which would otherwise carry over into the next one.
    SoundMixer::setGlobalVolume(1);
    platform::SoundLibrary::clear();
    SystemProperties::reset();
    platform::LocalStore::setDataDirectory({});
    platform::Trace::stopCapture();
  }
  // Moves the clock on and lets the mixer report what has finished.
  void at(int64_t ms) {
    // The time is absolute, not a step: at(300) followed by at(1700) leaves the clock at 1700.
    Clock::setMillis(ms);
    SoundMixer::update();
  }
  // Needs at least one recorded start, since back() on an empty list is undefined.
  const pelloria::test::RecordingAudioBackend::Start& lastStart() const { return log->starts.back(); }
  // The volume of the newest voice. Once an effect has played that is no longer the music, so the
  // effects test looks up its first start instead.
  double audibleVolume() const { return log->volumes.at(lastStart().voice); }

  pelloria::test::TempDir dir;
  std::shared_ptr<Log> log;
  std::shared_ptr<Sound> musicA, musicB;
  std::unique_ptr<AudioManager> audio;
};

TEST_F(AudioManagerTest, TheTrackThatPlaysIsNeitherRestartedNorChanged) {
  auto channel = audio->playMusic(musicA);
  ASSERT_TRUE(channel);
  EXPECT_EQ(lastStart().loops, -1);  // music repeats for as long as it plays
  EXPECT_EQ(AudioManager::instance, audio.get());
  // An unusual volume, so that a second request for the same track would be caught if it reset the
  // channel.
  channel->setVolume(0.4);
  at(300);
  EXPECT_EQ(audio->playMusic(musicA), channel);
  EXPECT_EQ(log->starts.size(), 1u);
  EXPECT_DOUBLE_EQ(channel->volume(), 0.4);
  // Another track replaces it.
  auto other = audio->playMusic(musicB);
  EXPECT_NE(other, channel);
  EXPECT_FALSE(channel->playing());
  EXPECT_EQ(audio->currentMusic, musicB);
  EXPECT_EQ(log->starts.size(), 2u);
  // A new object of the same class is another track (the splash makes a new one each time).
  audio->playMusic(Sound::create("musicB"));
  EXPECT_EQ(log->starts.size(), 3u);
  audio->stopMusic();
  EXPECT_EQ(audio->currentMusic, nullptr);
  EXPECT_EQ(audio->currentChannel, nullptr);
  EXPECT_TRUE(log->live.empty());
}

TEST_F(AudioManagerTest, MusicOffKeepsTheTrackGoingSilently) {
  auto channel = audio->playMusic(musicA);
  at(300);
  SystemProperties::setMusicOn(false);
  EXPECT_TRUE(channel->playing());
  EXPECT_DOUBLE_EQ(audibleVolume(), 0.0);
  at(1700);
  SystemProperties::setMusicOn(true);
  EXPECT_DOUBLE_EQ(audibleVolume(), 1.0);
  // The silent track kept looping: 1700 ms after its start, a track of 1000 ms is 700 ms into its
  // second round.
  EXPECT_NEAR(channel->position(), 700, 1e-6);  // where it has got to, not its start
  EXPECT_EQ(log->starts.size(), 1u);
  // A track started while music is off starts silent.
  SystemProperties::setMusicOn(false);
  audio->playMusic(musicB);
  EXPECT_DOUBLE_EQ(audibleVolume(), 0.0);
}

TEST_F(AudioManagerTest, EffectsOnlyWhileSoundIsOnAndMusicUnaffected) {
  auto pop = Sound::create("sfx_pop");
  audio->playMusic(musicA);
  audio->playSfx(pop);
  EXPECT_EQ(log->starts.size(), 2u);
  EXPECT_EQ(lastStart().sound, "sfx_pop");
  EXPECT_EQ(lastStart().loops, 0);
  SystemProperties::setSoundOn(false);
  audio->playSfx(pop);
  audio->playRandomSound({pop, pop});
  audio->playSfx(nullptr);
  // Still the music and the first pop: with sound off, neither the single effect nor the random
  // choice added a start.
  EXPECT_EQ(log->starts.size(), 2u);
  EXPECT_TRUE(audio->currentChannel->playing());
  EXPECT_DOUBLE_EQ(log->volumes.at(log->starts[0].voice), 1.0);
  SystemProperties::setSoundOn(true);
  audio->playRandomSound({});
  // The empty list before this adds nothing and this call adds exactly one start, whichever of the
  // two sounds is picked.
  audio->playRandomSound({pop, Sound::create("musicB")});
  EXPECT_EQ(log->starts.size(), 3u);
}

TEST_F(AudioManagerTest, ALossOfFocusSilencesAndTheTrackResumesWhereItStopped) {
  audio->playMusic(musicA);
  at(1400);  // 400 ms into its second round
  // Differs from the default of 1, so the return has to bring back the saved value and not simply
  // full volume.
  SoundMixer::setGlobalVolume(0.8);
  audio->deactivate();
  EXPECT_DOUBLE_EQ(SoundMixer::globalVolume(), 0.0);
  EXPECT_DOUBLE_EQ(audio->globalVolume, 0.8);
  EXPECT_NEAR(audio->pauseMusicPosition, 400, 1e-6);
  // The channel is given up but the track is remembered; together with the saved position it is
  // what activate resumes from.
  EXPECT_EQ(audio->currentChannel, nullptr);
  EXPECT_EQ(audio->currentMusic, musicA);
  EXPECT_TRUE(log->live.empty());

  at(9000);
  audio->activate();
  EXPECT_DOUBLE_EQ(SoundMixer::globalVolume(), 0.8);
  EXPECT_EQ(lastStart().startMs, 400);
  EXPECT_EQ(lastStart().loops, 0);  // to its end, then from the start
  // -1 means that no position is waiting to be resumed.
  EXPECT_DOUBLE_EQ(audio->pauseMusicPosition, -1);
  // Resumed at 9000 from 400, the track has 600 ms left and ends at 9600. One millisecond earlier
  // nothing new may have started.
  at(9599);
  EXPECT_EQ(log->starts.size(), 2u);
  at(9600);
  EXPECT_EQ(log->starts.size(), 3u);
  EXPECT_EQ(lastStart().startMs, 0);
  EXPECT_EQ(lastStart().loops, -1);
  EXPECT_EQ(log->live.size(), 1u);
}

TEST_F(AudioManagerTest, AStartPastZeroPlaysOnceThenLoopsFromZero) {
  auto first = audio->playMusic(musicA, 250);
  EXPECT_EQ(lastStart().startMs, 250);
  EXPECT_EQ(lastStart().loops, 0);
  at(749);
  EXPECT_EQ(log->starts.size(), 1u);
  // Starting at 250 leaves 750 ms of the track. At its end a second start follows from 0, this
  // time looping.
  at(750);
  ASSERT_EQ(log->starts.size(), 2u);
  EXPECT_EQ(lastStart().startMs, 0);
  EXPECT_EQ(lastStart().loops, -1);
  // The looping part runs on a new channel, so the one returned by playMusic is no longer the
  // current one.
  EXPECT_NE(audio->currentChannel, first);
  EXPECT_DOUBLE_EQ(audibleVolume(), 1.0);
}

TEST_F(AudioManagerTest, ATrackStartedWhileInactiveIsSilentAndRestartsOnReturn) {
  audio->deactivate();
  at(100);
  auto silent = audio->playMusic(musicB);
  EXPECT_DOUBLE_EQ(SoundMixer::globalVolume(), 0.0);
  EXPECT_DOUBLE_EQ(audibleVolume(), 0.0);
  at(600);
  audio->activate();
  EXPECT_FALSE(silent->playing());
  // The track had run silently for 500 ms, from 100 to 600, but the player never heard it, so it
  // begins again from 0.
  EXPECT_EQ(lastStart().startMs, 0);
  EXPECT_EQ(lastStart().loops, -1);
  EXPECT_DOUBLE_EQ(audibleVolume(), 1.0);
  EXPECT_EQ(log->live.size(), 1u);
}

TEST_F(AudioManagerTest, ATrackPlayedOnceStaysOnce) {
  audio->playMusic(musicA, 0, true);
  EXPECT_EQ(lastStart().loops, 0);
  at(300);
  audio->deactivate();
  at(5000);
  audio->activate();
  EXPECT_EQ(lastStart().startMs, 300);
  EXPECT_EQ(lastStart().loops, 0);
  // 300 ms were played before the pause, and the remaining 700 ms after the return at 5000 end at
  // 5700.
  at(5700);  // played out: not started again
  EXPECT_EQ(log->starts.size(), 2u);
  audio->deactivate();
  audio->activate();
  EXPECT_EQ(log->starts.size(), 2u);
  // The finished track stays the current one, which is why the request below counts as the same
  // track and starts nothing.
  EXPECT_EQ(audio->currentMusic, musicA);
  // Asking for it again does not restart it either; another track does play.
  audio->playMusic(musicA, 0, true);
  EXPECT_EQ(log->starts.size(), 2u);
  audio->playMusic(musicB);
  EXPECT_EQ(log->starts.size(), 3u);
}

TEST_F(AudioManagerTest, WithoutMusicAReturnOnlyRestoresTheVolume) {
  SoundMixer::setGlobalVolume(0.5);
  audio->deactivate();
  audio->activate();
  EXPECT_DOUBLE_EQ(SoundMixer::globalVolume(), 0.5);
  EXPECT_TRUE(log->starts.empty());
  // Null music is accepted and gives back a null channel.
  EXPECT_EQ(audio->playMusic(nullptr), nullptr);
}

}  // namespace
