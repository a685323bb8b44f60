// Sound: WAV headers, channel timing and completion, volumes, and silent play without a device.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "platform/core/Lifetime.h"
#include "platform/core/Trace.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundData.h"
#include "platform/sound/SoundLibrary.h"
#include "platform/sound/SoundMixer.h"
#include "platform/time/Clock.h"
#include "support/RecordingAudioBackend.h"

using namespace platform;
using pelloria::test::RecordingAudioBackend;
using pelloria::test::silentWav;

namespace {

// Plays a one-second sound on a clock the tests move by hand and checks what channels report, when
// completions fire and what the audio backend is told. Positions follow the clock directly, while
// completions are looked for after SoundMixer::update, so a test sets the time first and then
// updates. The mixer, library, clock and trace are shared by the whole process, which is why
// set-up and tear-down put them back to a known state. The tests outside the fixture do this by
// hand.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::useManualTime(0);
    Trace::startCapture();
    // Must come before registerWav below: the first definition of a name wins, so a leftover
    // "tune" would make the registration fail.
    SoundLibrary::clear();
    log = RecordingAudioBackend::install();
    SoundMixer::setGlobalVolume(1);
    ASSERT_TRUE(SoundLibrary::registerWav("tune", silentWav(1000)));
  }
  void TearDown() override {
    // Takes the recording backend out again, so later tests don't play into this test's log.
    SoundMixer::setBackend(nullptr);
    SoundMixer::setGlobalVolume(1);
    SoundLibrary::clear();
    Trace::stopCapture();
  }
  std::shared_ptr<RecordingAudioBackend::Log> log;
};

TEST(SoundData, ReadsPcmWavesAndRefusesTheRest) {
  Trace::startCapture();
  std::string cutShort = silentWav(1000);
  // Removing 8000 bytes halves the length from 1000 to 500 ms, so the data runs at 16000 bytes a
  // second. The header still claims the full size, and the length must come from the samples that
  // are there.
  cutShort.resize(cutShort.size() - 8000);  // half the samples missing
  std::string compressed = silentWav(100);
  // In a plain WAV header the format tag starts at byte 20, after the 12-byte RIFF part and the
  // 8-byte "fmt " chunk head; PCM is 1.
  compressed[20] = 2;  // ADPCM
  struct Row {
    const char* what;
    std::string bytes;
    bool ok;
    double lengthMs;
  };
  const Row rows[] = {
      {"one second", silentWav(1000), true, 1000},
      {"22050 Hz", silentWav(250, 22050), true, 250},
      {"cut short", cutShort, true, 500},
      {"compressed", compressed, false, 0},
      {"not RIFF", std::string("OggS") + std::string(40, '\0'), false, 0},
      {"header only", silentWav(1000).substr(0, 20), false, 0},
      {"empty", "", false, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    auto data = SoundData::fromWav(r.bytes, r.what);
    ASSERT_EQ(data != nullptr, r.ok);
    if (data) {
      // Lengths are whole samples, so they can be slightly off: 250 ms at 22050 Hz would be 5512.5
      // samples.
      EXPECT_NEAR(data->lengthMs(), r.lengthMs, 0.2);
    }
  }
  Trace::stopCapture();
}

TEST_F(SoundTest, ClassesByNameFirstDefinitionWins) {
  EXPECT_FALSE(SoundLibrary::registerWav("tune", silentWav(50)));
  EXPECT_TRUE(Trace::capturedContains("\"tune\" is defined twice"));
  // Still 1000 ms, not 50, so the refused second definition has left the first in place.
  EXPECT_NEAR(Sound::create("tune")->length(), 1000, 0.2);
  EXPECT_EQ(Sound::create("sfx_missing"), nullptr);
  EXPECT_TRUE(Trace::capturedContains("sfx_missing"));
}

TEST_F(SoundTest, PositionAndCompletionFollowTheClock) {
  struct Row {
    const char* what;
    double start;
    int loops;
    int64_t completesAt;  // -1: never
    std::vector<std::pair<int64_t, double>> positions;
  };
  // Loops count the repeats after the first pass, and a repeat goes back to the start offset, not
  // to 0. From 600 with 2 loops, a pass lasts 400 ms and three make 1200. At 500 ms the second
  // pass is 100 ms in, so the position is 600 + 100 = 700; at 1100 the third is 300 ms in, giving
  // 900. A start past the end is held at the end and completes at once.
  const Row rows[] = {
      {"once", 0, 0, 1000, {{0, 0}, {250, 250}, {999, 999}, {1000, 1000}}},
      {"from the middle", 400, 0, 600, {{0, 400}, {100, 500}, {600, 1000}}},
      {"twice", 0, 1, 2000, {{1500, 500}, {1999, 999}}},
      {"looped from the middle repeats the middle", 600, 2, 1200, {{500, 700}, {1100, 900}}},
      {"for ever", 0, INT_MAX, -1, {{2500, 500}, {100000, 0}}},
      {"past the end", 1500, 0, 0, {{0, 1000}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Time goes back to 0 before play, so the times in a row count from the start of its sound.
    Clock::setMillis(0);
    auto channel = Sound::create("tune")->play(r.start, r.loops);
    int completions = 0;
    int64_t completedAt = -1;
    channel->setOnComplete([&] {
      ++completions;
      completedAt = Clock::millis();
    });
    for (const auto& [t, pos] : r.positions) {
      // Looks at positions before completion; the final position is checked after the sweep below.
      if (r.completesAt < 0 || t < r.completesAt) {
        Clock::setMillis(t);
        EXPECT_NEAR(channel->position(), pos, 1e-6) << "at " << t;
      }
    }
    // Starts again from 0 and updates every 50 ms, up to 3000, which is past the latest completion
    // in the table, 2000.
    for (int64_t t = 0; t <= 3000; t += 50) {
      Clock::setMillis(t);
      SoundMixer::update();
    }
    if (r.completesAt < 0) {
      EXPECT_EQ(completions, 0);
      EXPECT_TRUE(channel->playing());
      // An endless sound has to be stopped by hand, or the playing count below would not return to
      // 0.
      channel->stop();
    } else {
      EXPECT_EQ(completions, 1);
      // Rounds up to the sweep's next step, since a completion is noticed at an update: one due at
      // 620 would be seen at 650, and 600 stays 600.
      EXPECT_EQ(completedAt, (r.completesAt + 49) / 50 * 50);
      EXPECT_FALSE(channel->playing());
      EXPECT_NEAR(channel->position(), 1000, 1e-6);
    }
    EXPECT_EQ(SoundMixer::playingCount(), 0u);
  }
  EXPECT_TRUE(log->live.empty());
}

TEST_F(SoundTest, TheBackendHearsStartLoopsStopAndVolumes) {
  auto channel = Sound::create("tune")->play(250, INT_MAX);
  ASSERT_EQ(log->starts.size(), 1u);
  const int voice = log->starts[0].voice;
  EXPECT_EQ(log->starts[0].sound, "tune");
  EXPECT_EQ(log->starts[0].startMs, 250);
  // INT_MAX loops, the caller's way to say for ever, reaches the backend as -1.
  EXPECT_EQ(log->starts[0].loops, -1);
  EXPECT_EQ(log->volumes[voice], 1.0);

  channel->setVolume(0.5);
  EXPECT_DOUBLE_EQ(log->volumes[voice], 0.5);
  SoundMixer::setGlobalVolume(0.5);
  // The backend gets the product of both volumes, 0.5 * 0.5, and is told again when the global one
  // changes during play.
  EXPECT_DOUBLE_EQ(log->volumes[voice], 0.25);
  SoundMixer::setGlobalVolume(0);
  EXPECT_DOUBLE_EQ(log->volumes[voice], 0.0);
  channel->setVolume(2);  // clamped
  // The channel keeps its own volume apart from the global one, so it reads 1.0 although the
  // global volume is 0.
  EXPECT_DOUBLE_EQ(channel->volume(), 1.0);

  Clock::setMillis(300);
  const double at = channel->position();
  channel->stop();
  EXPECT_EQ(log->stops, std::vector<int>{voice});
  Clock::setMillis(900);
  EXPECT_EQ(channel->position(), at);  // frozen where it stopped
  channel->stop();                     // a second stop does nothing
  EXPECT_EQ(log->stops.size(), 1u);
}

TEST_F(SoundTest, StopAndDeadOwnersSilenceTheCompletion) {
  int calls = 0;
  auto stopped = Sound::create("tune")->play();
  stopped->setOnComplete([&] { ++calls; });
  stopped->stop();
  auto orphan = Sound::create("tune")->play();
  {
    platform::Lifetime owner;
    // The token ties the callback to the owner, which is gone at the end of this block, so the
    // sound ends without calling it.
    orphan->setOnComplete([&] { ++calls; }, owner.lifeToken());
  }
  // A completion that starts the next sound: the new one is not completed in the same frame.
  auto chained = Sound::create("tune")->play();
  std::shared_ptr<SoundChannel> next;
  chained->setOnComplete([&] {
    ++calls;
    next = Sound::create("tune")->play();
  });
  Clock::setMillis(5000);
  // By 5000 ms both remaining sounds are over, and this single update handles them. Only the
  // chained callback may count, so calls is 1. The sound it starts begins at 5000 and must survive
  // the same update.
  SoundMixer::update();
  EXPECT_EQ(calls, 1);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->playing());
}

TEST(SoundDevice, WithoutADeviceTheGamePlaysSilent) {
  Trace::startCapture();
  Clock::useManualTime(0);
  SoundLibrary::clear();
  SoundLibrary::registerWav("tune", silentWav(100));
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copies the text, because the pointer from getenv may no longer be valid once setenv changes
  // the variable.
  const std::string keep = old ? old : "";
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(SoundMixer::openDevice());
  EXPECT_FALSE(SoundMixer::audible());
  auto channel = Sound::create("tune")->play(0, 3);
  bool done = false;
  channel->setOnComplete([&] { done = true; });
  // 100 ms played once and repeated 3 times ends at 400 ms, so completion works from the clock
  // even with no device open.
  Clock::setMillis(400);
  SoundMixer::update();
  EXPECT_TRUE(done);

  // The dummy driver opens like a device and plays as well.
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Skipped when the dummy driver can't be opened, so the test doesn't depend on how SDL was
  // built.
  if (SoundMixer::openDevice()) {
    auto c = Sound::create("tune")->play(50, INT_MAX);
    c->setVolume(0.3);
    SoundMixer::setGlobalVolume(0);
    c->stop();
    SoundMixer::setGlobalVolume(1);
  }
  SoundMixer::closeDevice();
  // An unset variable and an empty one are different, so a variable that was not there is removed
  // rather than set to "".
  if (old) {
    ::setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
  } else {
    ::unsetenv("SDL_AUDIODRIVER");
  }
  SoundLibrary::clear();
  Trace::stopCapture();
}

}  // namespace
