// Sound synthesiser: turns a short text description of instruments and notes into samples.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Instrument {
  std::string name;
  Wave wave = Wave::Sine;
  double duty = 0.5;      // square: share of the period spent high
  double attack = 0.005;  // seconds
  double decay = 0.1;     // seconds
  double sustain = 0.7;   // level 0..1 held after the decay
  double release = 0.05;  // seconds after the note ends
  double volume = 0.5;
  double slide = 0;         // semitones over the note and its release (pops rise, falls drop)
  double vibratoRate = 0;   // Hz
  double vibratoDepth = 0;  // semitones
  double lowpass = 0;       // Hz, 0: off
  double highpass = 0;      // Hz, 0: off
  double overtone = 0;      // share of the octave above (sine and triangle)
  double detune = 0;        // cents of a second voice beside the first, 0: none
};

struct Note {
  int instrument = 0;
  double startBeat = 0;
  double beats = 1;        // how long it is held
  double frequency = 440;  // Hz
  double velocity = 1;
};

struct Score {
  int rate = 22050;
  double tempo = 120;      // beats a minute
  double lengthBeats = 0;  // 0: until the last note has faded
  bool loop = false;       // the end runs on into the start without a seam
  double gain = 1;
  double echoDelay = 0;  // seconds, 0: no echo
  double echoFeedback = 0;
  double echoMix = 0;
  std::vector<Instrument> instruments;
  std::vector<Note> notes;
};

// A mistake in a description, with its line number.
struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads a description (see assets/sounds/README.md for the format).
Score parse(const std::string& text);
// The frequency of a note name such as "A4", "C#5" or "Bb2"; throws ParseError otherwise.
double noteFrequency(const std::string& name);
// Mono samples in -1..1. A looped score is exactly lengthBeats long.
std::vector<float> render(const Score& score);
// The samples as a 16-bit mono PCM WAV file.
std::string toWav(const std::vector<float>& samples, int rate);

}  // namespace synth
