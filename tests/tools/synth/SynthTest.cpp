// The sound synthesiser: descriptions are read strictly, loops are seamless, effects end quietly.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Synth.h"

namespace {

double peakOf(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double p = 0;
  for (std::size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::fabs(static_cast<double>(s[i])));
  return p;
}

TEST(Synth, NoteNames) {
  struct Row {
    const char* name;
    double hz;
  };
  const Row rows[] = {{"A4", 440.0},     {"A5", 880.0},     {"C4", 261.6256},
                      {"C#4", 277.1826}, {"Bb3", 233.0819}, {"E2", 82.4069}};
  for (const auto& r : rows) EXPECT_NEAR(synth::noteFrequency(r.name), r.hz, 1e-3) << r.name;
  for (const char* bad : {"H4", "A", "a4", "A10", "C#", "A4x", ""}) {
    EXPECT_THROW(synth::noteFrequency(bad), synth::ParseError) << bad;
  }
}

TEST(Synth, PatternsBecomeNotes) {
  auto score = synth::parse(
      "tempo 60\n"
      "instrument lead wave=triangle release=0.1\n"
      "pattern lead 0.5 at 1 repeat 2 : C5 - . E5+G5:0.5 | # a comment\n"
      "note lead 0 0.25 440\n");
  ASSERT_EQ(score.notes.size(), 2u * 3 + 1);
  EXPECT_NEAR(synth::parse("instrument a\npattern a 1 : F#4 # sharp, then a comment\n").notes.at(0).frequency, 369.994,
              1e-3);
  // C5 held two steps, the rest skips one, the chord is two notes at half loudness.
  EXPECT_DOUBLE_EQ(score.notes[0].startBeat, 1.0);
  EXPECT_DOUBLE_EQ(score.notes[0].beats, 1.0);
  EXPECT_DOUBLE_EQ(score.notes[1].startBeat, 2.5);
  EXPECT_DOUBLE_EQ(score.notes[2].startBeat, 2.5);
  EXPECT_DOUBLE_EQ(score.notes[2].velocity, 0.5);
  EXPECT_DOUBLE_EQ(score.notes[3].startBeat, 3.0);  // the second round
  EXPECT_DOUBLE_EQ(score.notes[6].frequency, 440.0);
}

TEST(Synth, MistakesNameTheirLine) {
  struct Row {
    const char* text;
    const char* error;
  };
  const Row rows[] = {
      {"instrument a\npattern b 1 : C4\n", "line 2: unknown instrument b"},
      {"instrument a wave=organ\n", "line 1: unknown wave organ"},
      {"instrument a attack=-1\n", "line 1: attack cannot be negative"},
      {"instrument a\npattern a 1 : C4 Q9\n", "line 2: not a note: Q9"},
      {"instrument a\npattern a 0 : C4\n", "line 2: step must be above 0"},
      {"instrument a\npattern a 1 C4\n", "line 2: pattern needs \" : \""},
      {"bogus 1\n", "line 1: unknown word bogus"},
      {"instrument a\n", "no notes"},
      {"loop\nlength 7.5\ninstrument a\npattern a 1 : C4\n", "whole number of beats"},
      {"loop\ninstrument a\npattern a 1 : C4\n", "a loop needs a length"},
      {"loop\nlength 2\ninstrument a\npattern a 1 : C4 D4 E4\n", "after the loop's end"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    try {
      synth::parse(r.text);
      ADD_FAILURE() << "no error";
    } catch (const synth::ParseError& e) {
      EXPECT_NE(std::string(e.what()).find(r.error), std::string::npos) << e.what();
    }
  }
}

TEST(Synth, ALoopIsExactlyItsBeatsAndHasNoSeam) {
  // A long note at the very end rings on into the start instead of being cut.
  auto score = synth::parse(
      "rate 22050\ntempo 120\nlength 8\nloop\n"
      "instrument pad wave=sine attack=0.05 sustain=0.8 release=0.6 volume=0.5\n"
      "pattern pad 2 : C4 E4 G4 C5\n");
  auto samples = synth::render(score);
  ASSERT_EQ(samples.size(), 22050u * 4);  // 8 beats at 120 a minute: 4 seconds
  // Across the seam the wave moves no more than it does anywhere else.
  double biggestStep = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    biggestStep = std::max(biggestStep, std::fabs(static_cast<double>(samples[i] - samples[i - 1])));
  }
  const double seamStep = std::fabs(static_cast<double>(samples.front() - samples.back()));
  EXPECT_LE(seamStep, biggestStep + 1e-6);
  // The last note's release is heard at the start of the next round.
  EXPECT_GT(peakOf(samples, 0, 2000), 0.05);
}

TEST(Synth, EffectsStartAndEndInSilenceWithinLimits) {
  auto score = synth::parse(
      "instrument pop wave=sine attack=0.002 decay=0.06 sustain=0 release=0.02 volume=3 slide=7\n"
      "instrument hit wave=noise attack=0.001 decay=0.03 sustain=0 release=0.01 volume=2 lowpass=3000\n"
      "note pop 0 0.1 C6\nnote hit 0 0.05 x\n");
  auto samples = synth::render(score);
  EXPECT_LT(samples.size(), 22050u / 2);  // short: its notes plus their release
  EXPECT_LT(std::fabs(samples.front()), 0.01);
  EXPECT_EQ(samples.back(), 0.0f);
  EXPECT_LE(peakOf(samples, 0, samples.size()), 0.95 + 1e-6);  // loud voices are limited, not clipped
  EXPECT_GT(peakOf(samples, 0, samples.size()), 0.5);
  // The same description always gives the same samples.
  EXPECT_EQ(synth::render(score), samples);
}

TEST(Synth, WritesAPlainWav) {
  const std::vector<float> samples = {0.0f, 0.5f, -1.0f, 1.0f};
  const std::string wav = synth::toWav(samples, 22050);
  ASSERT_EQ(wav.size(), 44u + 8);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  auto sample = [&](int i) {
    return static_cast<int16_t>(static_cast<uint8_t>(wav[44 + 2 * i]) | static_cast<uint8_t>(wav[45 + 2 * i]) << 8);
  };
  EXPECT_EQ(sample(1), 16384);
  EXPECT_EQ(sample(2), -32767);
  EXPECT_EQ(sample(3), 32767);
}

// Every description in the tree reads, and music loops are whole beats long.
TEST(Synth, TheGamesDescriptionsRead) {
  const std::filesystem::path dir = std::filesystem::path(PELLORIA_SOURCE_DIR) / "assets/sounds";
  int count = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".snd") continue;
    SCOPED_TRACE(e.path().filename().string());
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NO_THROW({
      auto score = synth::parse(text.str());
      if (e.path().stem().string().rfind("music", 0) == 0) {
        EXPECT_TRUE(score.loop);
      }
    });
    ++count;
  }
  EXPECT_GT(count, 0);
}

}  // namespace
