// Sound synthesiser: description reader, voices, mixing and WAV writing.
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace synth {
namespace {

// Reads a line-based description into a score, renders that score to samples and wraps the samples
// as a WAV file. The parser keeps note times in beats and refers to instruments by index, so tempo
// and rate may stand anywhere in the text, while an instrument must be defined before a line uses
// it. The renderer mixes the notes one by one through oscillator, filters and envelope, then
// applies echo, gain and a peak limit to the whole mix. It relies on the parser's checks, such as
// a tempo above 0 and no negative start.
constexpr double kPi = 3.14159265358979323846;

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

double number(const std::string& text, int line) {
  try {
    std::size_t used = 0;
    double v = std::stod(text, &used);
    // stod stops at the first character it cannot use, so "1.5x" gives used = 3 against a size of
    // 4 and is refused. It also accepts "inf" and "nan", which isfinite keeps out.
    if (used == text.size() && std::isfinite(v)) return v;
  } catch (const std::exception&) {
  }
  throw ParseError("line " + std::to_string(line) + ": not a number: " + text);
}

Wave waveNamed(const std::string& name, int line) {
  static const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},
                                                     {"triangle", Wave::Triangle},
                                                     {"square", Wave::Square},
                                                     {"saw", Wave::Saw},
                                                     {"noise", Wave::Noise}};
  auto it = kWaves.find(name);
  if (it == kWaves.end()) throw ParseError("line " + std::to_string(line) + ": unknown wave " + name);
  return it->second;
}

void setParameter(Instrument& ins, const std::string& key, const std::string& value, int line) {
  if (key == "wave") {
    ins.wave = waveNamed(value, line);
    return;
  }
  if (key == "vibrato") {  // rate:depth
    auto colon = value.find(':');
    if (colon == std::string::npos) throw ParseError("line " + std::to_string(line) + ": vibrato is RATE:DEPTH");
    ins.vibratoRate = number(value.substr(0, colon), line);
    ins.vibratoDepth = number(value.substr(colon + 1), line);
    return;
  }
  // The map holds pointers into this very instrument, so it is built anew on each call and cannot
  // be static.
  const std::map<std::string, double*> fields = {
      {"duty", &ins.duty},         {"attack", &ins.attack},     {"decay", &ins.decay},  {"sustain", &ins.sustain},
      {"release", &ins.release},   {"volume", &ins.volume},     {"slide", &ins.slide},  {"lowpass", &ins.lowpass},
      {"highpass", &ins.highpass}, {"overtone", &ins.overtone}, {"detune", &ins.detune}};
  auto it = fields.find(key);
  if (it == fields.end()) throw ParseError("line " + std::to_string(line) + ": unknown instrument setting " + key);
  *it->second = number(value, line);
  // A slide may go down, so it is the one setting here that may be negative.
  if (*it->second < 0 && key != "slide") {
    throw ParseError("line " + std::to_string(line) + ": " + key + " cannot be negative");
  }
}

// One note token: "C5", "C5:0.6" (velocity), "C4+E4+G4" (a chord), "x" (a hit of pitch A4).
std::vector<std::pair<double, double>> noteToken(const std::string& token, int line) {
  std::vector<std::pair<double, double>> out;
  std::string body = token;
  double velocity = 1;
  if (auto colon = token.find(':'); colon != std::string::npos) {
    body = token.substr(0, colon);
    velocity = number(token.substr(colon + 1), line);
  }
  std::size_t start = 0;
  // A trailing plus, as in "C4+", leads to one more round with an empty name, which ends in the
  // "not a note" error.
  while (start <= body.size()) {
    auto plus = body.find('+', start);
    std::string one = body.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    double f = 0;
    if (one == "x") {
      f = 440;
    } else if (!one.empty() && (std::isdigit(static_cast<unsigned char>(one[0])))) {
      f = number(one, line);  // plain Hz
    } else {
      try {
        // The error is caught and thrown again to add the line number, which noteFrequency does
        // not know.
        f = noteFrequency(one);
      } catch (const ParseError&) {
        throw ParseError("line " + std::to_string(line) + ": not a note: " + one);
      }
    }
    out.emplace_back(f, velocity);
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  return out;
}

// Band-limiting step for square and saw edges.
double polyBlep(double t, double dt) {
  // t is the phase and dt the phase step per sample; the result is nonzero only within one step of
  // the wrap. With dt = 0.1, a phase of 0.95 gives 0.25 and one of 0.05 gives -0.25. With dt = 0
  // neither branch is taken, so nothing is divided by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double oscillator(Wave wave, double phase, double dt, double duty, uint64_t& noise) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(2 * kPi * phase);
    case Wave::Triangle:
      // Rises from -1 at phase 0 to 1 at 0.5 and falls back to -1 at 1, so it has no jump to
      // smooth.
      return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case Wave::Saw:
      // The raw wave jumps from 1 to -1 at the wrap. At phase 0 the correction is -1, which puts
      // the sample at 0, midway through the jump.
      return 2 * phase - 1 - polyBlep(phase, dt);
    case Wave::Square: {
      double v = phase < duty ? 1.0 : -1.0;
      v += polyBlep(phase, dt);
      // The falling edge lies at phase duty, so the phase is shifted to bring that edge to 0. It
      // is subtracted because the step goes down, where the one at phase 0 goes up.
      v -= polyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
      return v;
    }
    case Wave::Noise:
      // A xorshift step on the caller's state, so successive samples differ. The top 53 bits are
      // then scaled to the range from -1 up to, but not including, 1.
      noise ^= noise << 13;
      noise ^= noise >> 7;
      noise ^= noise << 17;
      return static_cast<double>(noise >> 11) / static_cast<double>(1ull << 53) * 2 - 1;
  }
  return 0;
}

// Gives the loudness at t seconds into a note held for held seconds: attack, decay and sustain
// while held, then the release. The release starts from the level reached at that moment, so a
// note shorter than its attack doesn't jump. With attack 0.1 and held 0.05 that level is 0.5, and
// halfway through the release it is 0.5 * 0.25 = 0.125.
double envelope(const Instrument& ins, double t, double held) {
  auto level = [&](double at) {
    if (at < ins.attack) return ins.attack > 0 ? at / ins.attack : 1.0;
    at -= ins.attack;
    if (at < ins.decay) return 1.0 - (1.0 - ins.sustain) * (ins.decay > 0 ? at / ins.decay : 1.0);
    return ins.sustain;
  };
  if (t < held) return level(t);
  if (ins.release <= 0) return 0;
  const double after = t - held;
  if (after >= ins.release) return 0;
  const double r = 1.0 - after / ins.release;
  return level(held) * r * r;  // eases out
}

}  // namespace

// Counts semitones on the MIDI scale, where A4 is 69 and 440 Hz. "C#5" gives 0 + 1 in octave 5, so
// 6 * 12 + 1 = 73, four semitones above A4 and about 554.4 Hz. A flat may go below its octave:
// "Cb4" gives 59, the same as "B3".
double noteFrequency(const std::string& name) {
  static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw ParseError("not a note: " + name);
  int semitone = kSemitone[name[0] - 'A'];
  std::size_t at = 1;
  if (name[at] == '#') {
    ++semitone;
    ++at;
  } else if (name[at] == 'b') {
    --semitone;
    ++at;
  }
  if (at >= name.size()) throw ParseError("not a note: " + name);
  int octave = 0;
  try {
    std::size_t used = 0;
    octave = std::stoi(name.substr(at), &used);
    if (used != name.size() - at) throw ParseError("not a note: " + name);
  } catch (const std::logic_error&) {
    throw ParseError("not a note: " + name);
  }
  if (octave < 0 || octave > 9) throw ParseError("not a note: " + name);
  const int midi = (octave + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Works through the text line by line, with the first word choosing the kind of line. Checks that
// need the whole score, such as those on loops, wait until the last line is read.
Score parse(const std::string& text) {
  Score score;
  std::map<std::string, int> instruments;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  // This throws, so the code after a failed check can rely on the condition having held.
  auto fail = [&](const std::string& why) { throw ParseError("line " + std::to_string(line) + ": " + why); };
  while (std::getline(in, raw)) {
    ++line;
    // A comment starts with '#' at the start of a line or after a space ("F#4" is a note).
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
        raw.resize(i);
        break;
      }
    }
    // Notes follow the colon of a pattern; the head holds the settings.
    std::string head = raw, tail;
    // The separator needs its spaces, so the colons in "vibrato=5:0.3" and "C5:0.6" don't split
    // the line.
    if (auto colon = raw.find(" : "); colon != std::string::npos) {
      head = raw.substr(0, colon);
      tail = raw.substr(colon + 3);
    }
    auto w = words(head);
    if (w.empty()) continue;
    const std::string& key = w[0];
    auto need = [&](std::size_t n) {
      // n counts the key word itself, hence n - 1 in the message.
      if (w.size() != n) fail(key + " takes " + std::to_string(n - 1) + " value(s)");
    };
    if (key == "rate") {
      need(2);
      score.rate = static_cast<int>(number(w[1], line));
      if (score.rate < 8000 || score.rate > 96000) fail("rate out of range");
    } else if (key == "tempo") {
      need(2);
      score.tempo = number(w[1], line);
      if (score.tempo <= 0) fail("tempo must be above 0");
    } else if (key == "length") {
      need(2);
      score.lengthBeats = number(w[1], line);
      if (score.lengthBeats <= 0) fail("length must be above 0");
    } else if (key == "loop") {
      need(1);
      score.loop = true;
    } else if (key == "gain") {
      need(2);
      score.gain = number(w[1], line);
    } else if (key == "echo") {
      need(4);
      score.echoDelay = number(w[1], line);
      score.echoFeedback = number(w[2], line);
      score.echoMix = number(w[3], line);
      if (score.echoDelay < 0 || score.echoFeedback < 0 || score.echoFeedback >= 1) fail("echo out of range");
    } else if (key == "instrument") {
      if (w.size() < 2) fail("instrument needs a name");
      Instrument ins;
      ins.name = w[1];
      for (std::size_t i = 2; i < w.size(); ++i) {
        auto eq = w[i].find('=');
        if (eq == std::string::npos) fail("instrument settings are KEY=VALUE");
        setParameter(ins, w[i].substr(0, eq), w[i].substr(eq + 1), line);
      }
      if (instruments.count(ins.name)) fail("instrument " + ins.name + " defined twice");
      // The index is taken before the push, when the size equals the place the new instrument will
      // get.
      instruments[ins.name] = static_cast<int>(score.instruments.size());
      score.instruments.push_back(ins);
    } else if (key == "pattern") {
      // pattern INSTRUMENT STEP [at BEAT] [repeat N] : tokens
      if (w.size() < 3) fail("pattern needs an instrument and a step");
      if (tail.empty()) fail("pattern needs \" : \" and its notes");
      auto found = instruments.find(w[1]);
      if (found == instruments.end()) fail("unknown instrument " + w[1]);
      const double step = number(w[2], line);
      if (step <= 0) fail("step must be above 0");
      double at = 0;
      int repeat = 1;
      for (std::size_t i = 3; i < w.size(); i += 2) {
        if (i + 1 >= w.size()) fail("pattern options are \"at BEAT\" and \"repeat N\"");
        if (w[i] == "at") {
          at = number(w[i + 1], line);
        } else if (w[i] == "repeat") {
          repeat = static_cast<int>(number(w[i + 1], line));
          if (repeat < 1 || repeat > 1000) fail("repeat out of range");
        } else {
          fail("unknown pattern option " + w[i]);
        }
      }
      std::vector<std::string> tokens;
      for (auto& t : words(tail)) {
        // Bar lines are for the reader's eye: they are dropped before the tokens are counted and
        // take up no time.
        if (t != "|") tokens.push_back(t);
      }
      if (tokens.empty()) fail("pattern has no notes");
      // Each repeat starts this many beats after the one before. With step 0.5 and 8 tokens that
      // is 4 beats, so token index 3 of the second round falls at 4 + 1.5 = 5.5 beats after the
      // start.
      const double patternBeats = step * static_cast<double>(tokens.size());
      for (int r = 0; r < repeat; ++r) {
        // Holds indices, not pointers, because push_back may move the notes. It starts empty in
        // each repeat, so a "-" at the head of a round extends nothing.
        std::vector<std::size_t> last;  // notes the next "-" extends
        for (std::size_t i = 0; i < tokens.size(); ++i) {
          const std::string& t = tokens[i];
          const double start = at + r * patternBeats + static_cast<double>(i) * step;
          if (t == ".") {
            last.clear();
          } else if (t == "-") {
            // Lengthens each note of the latest chord by one step: "C4 - -" at step 0.5 becomes
            // one note of 1.5 beats. After a rest the list is empty and the "-" is silent.
            for (std::size_t n : last) score.notes[n].beats += step;
          } else {
            last.clear();
            for (auto [f, v] : noteToken(t, line)) {
              last.push_back(score.notes.size());
              score.notes.push_back(Note{found->second, start, step, f, v});
            }
          }
        }
      }
    } else if (key == "note") {
      // note INSTRUMENT AT BEATS PITCH
      if (w.size() != 5) fail("note takes an instrument, a start, a length and a pitch");
      auto found = instruments.find(w[1]);
      if (found == instruments.end()) fail("unknown instrument " + w[1]);
      const double start = number(w[2], line);
      const double beats = number(w[3], line);
      if (start < 0 || beats <= 0) fail("note times out of range");
      for (auto [f, v] : noteToken(w[4], line)) score.notes.push_back(Note{found->second, start, beats, f, v});
    } else {
      fail("unknown word " + key);
    }
  }
  if (score.notes.empty()) throw ParseError("no notes");
  if (score.loop) {
    if (score.lengthBeats <= 0) throw ParseError("a loop needs a length");
    if (std::fabs(score.lengthBeats - std::round(score.lengthBeats)) > 1e-9) {
      throw ParseError("a loop's length must be a whole number of beats");
    }
    for (const auto& n : score.notes) {
      // Just the start has to lie inside the loop. A note may ring past the end, since render
      // wraps its tail round to the beginning.
      if (n.startBeat >= score.lengthBeats - 1e-9) throw ParseError("a note starts after the loop's end");
    }
  }
  // A pattern's "at" may be negative, which its own branch doesn't test. render turns the start
  // into an unsigned sample index, so such a note has to be stopped here.
  for (const auto& n : score.notes) {
    if (n.startBeat < 0) throw ParseError("a note starts before 0");
  }
  return score;
}

// Sizes the buffer, adds each note into it, runs the echo over the sum and scales the result. The
// mix is kept in double and may exceed 1 until the peak is measured at the end.
std::vector<float> render(const Score& score) {
  const double secondsPerBeat = 60.0 / score.tempo;
  const double rate = score.rate;
  double endSeconds = 0;
  for (const auto& n : score.notes) {
    const Instrument& ins = score.instruments[static_cast<std::size_t>(n.instrument)];
    // At tempo 120 a beat lasts 0.5 s, so a one-beat note at beat 2 with a release of 0.05 ends at
    // 1.55 s.
    endSeconds = std::max(endSeconds, (n.startBeat + n.beats) * secondsPerBeat + ins.release);
  }
  if (score.echoDelay > 0 && score.echoMix > 0 && score.echoFeedback > 0) {
    // Counts the echoes until they fall to a hundredth, at most 12. Feedback 0.5 gives 6.64,
    // rounded up to 7, so a delay of 0.3 s adds 2.1 s.
    const double repeats = std::min(12.0, std::ceil(std::log(0.01) / std::log(score.echoFeedback)));
    endSeconds += score.echoDelay * repeats;
  }
  std::size_t length = 0;
  // A given length wins over the computed end, so without a loop whatever still sounds there is
  // cut off.
  if (score.lengthBeats > 0) {
    length = static_cast<std::size_t>(std::llround(score.lengthBeats * secondsPerBeat * rate));
  } else {
    length = static_cast<std::size_t>(std::ceil(endSeconds * rate)) + 1;
  }
  // At least one sample is kept, so the modulo in the loop branch below has no zero divisor.
  std::vector<double> mix(std::max<std::size_t>(length, 1), 0.0);

  uint64_t seed = 0x9E3779B97F4A7C15ull;
  for (std::size_t index = 0; index < score.notes.size(); ++index) {
    const Note& n = score.notes[index];
    const Instrument& ins = score.instruments[static_cast<std::size_t>(n.instrument)];
    const double held = n.beats * secondsPerBeat;
    const double total = held + ins.release;
    const std::size_t start = static_cast<std::size_t>(std::llround(n.startBeat * secondsPerBeat * rate));
    const std::size_t count = static_cast<std::size_t>(std::ceil(total * rate));
    // Each note gets its own noise start from its index, so the same score renders to the same
    // samples.
    uint64_t noise = seed ^ (index * 0x2545F4914F6CDD1Dull + 1);
    double phase = 0, phase2 = 0, low = 0, lowHp = 0;
    // Coefficients of one-pole filters. With the low-pass off the value is 1, which passes the
    // signal unchanged; 1000 Hz at a rate of 22050 gives about 0.25.
    const double aLow = ins.lowpass > 0 ? 1 - std::exp(-2 * kPi * ins.lowpass / rate) : 1;
    const double aHigh = ins.highpass > 0 ? 1 - std::exp(-2 * kPi * ins.highpass / rate) : 0;
    for (std::size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / rate;
      const double progress = total > 0 ? t / total : 0;
      // The slide is spread over hold and release together, so a slide of 12 nears double the
      // pitch as the release ends.
      double semis = ins.slide * progress;
      if (ins.vibratoRate > 0) semis += ins.vibratoDepth * std::sin(2 * kPi * ins.vibratoRate * t);
      const double f = semis == 0 ? n.frequency : n.frequency * std::exp2(semis / 12.0);
      // Half a cycle per sample is the highest pitch the rate can carry. The cap also keeps the
      // two smoothing zones of polyBlep from overlapping.
      const double dt = std::min(0.5, f / rate);
      double v = oscillator(ins.wave, phase, dt, ins.duty, noise);
      if (ins.overtone > 0 && (ins.wave == Wave::Sine || ins.wave == Wave::Triangle)) {
        // Adds a sine at twice the frequency. Dividing by 1 + overtone keeps the sum within -1 to
        // 1.
        v = (v + ins.overtone * std::sin(4 * kPi * phase)) / (1 + ins.overtone);
      }
      if (ins.detune > 0 && ins.wave != Wave::Noise) {
        // Detune is in cents, 1200 to the octave. The second voice keeps its own phase and is
        // averaged with the first, so the level doesn't double.
        const double dt2 = std::min(0.5, f * std::pow(2.0, ins.detune / 1200.0) / rate);
        v = 0.5 * (v + oscillator(ins.wave, phase2, dt2, ins.duty, noise));
        phase2 = std::fmod(phase2 + dt2, 1.0);
      }
      // The phase is summed step by step, not computed from t, so a pitch changed by slide or
      // vibrato doesn't make the wave jump.
      phase = std::fmod(phase + dt, 1.0);
      low += aLow * (v - low);
      v = low;
      if (aHigh > 0) {
        lowHp += aHigh * (v - lowHp);
        // Subtracting the slow part of the signal leaves the high part.
        v -= lowHp;
      }
      v *= envelope(ins, t, held) * ins.volume * n.velocity;
      std::size_t at = start + i;
      if (score.loop) {
        // A tail past the end lands at the start: in a loop of 44100 samples, position 44200 is
        // added at 100. A tail longer than the loop goes round more than once.
        at %= mix.size();
      } else if (at >= mix.size()) {
        break;
      }
      mix[at] += v;
    }
  }

  if (score.echoDelay > 0 && score.echoMix > 0) {
    const std::size_t delay = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(score.echoDelay * rate)));
    // A ring buffer whose slot at pos holds what was written delay samples ago. The slot is read
    // before it is overwritten.
    std::vector<double> line(delay, 0.0);
    std::size_t pos = 0;
    std::vector<double> wet(mix.size(), 0.0);
    // A loop goes round twice, so the echo at its start carries what its end left.
    const int passes = score.loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      for (std::size_t i = 0; i < mix.size(); ++i) {
        const double echoed = line[pos];
        line[pos] = mix[i] + echoed * score.echoFeedback;
        pos = (pos + 1) % delay;
        // The first echo comes at echoMix and each later one is weaker by the feedback: mix 0.4
        // with feedback 0.5 gives 0.4, 0.2, 0.1. In a loop the second pass overwrites what the
        // first wrote here, while the delay line carries on.
        wet[i] = mix[i] + echoed * score.echoMix;
      }
    }
    mix.swap(wet);
  }

  double peak = 0;
  for (double& v : mix) {
    v *= score.gain;
    peak = std::max(peak, std::fabs(v));
  }
  // Loud mixes are turned down and quiet ones left alone: a peak of 1.9 gives a scale of 0.5.
  const double scale = peak > 0.95 ? 0.95 / peak : 1.0;
  std::vector<float> out(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(mix[i] * scale);
  if (!score.loop) {
    // The last few milliseconds fade, so a cut never clicks.
    const std::size_t fade = std::min(out.size(), static_cast<std::size_t>(rate * 0.005));
    for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
  }
  return out;
}

std::string toWav(const std::vector<float>& samples, int rate) {
  std::string w;
  auto u32 = [&](uint32_t v) {
    // Shifting the bytes out from the lowest gives the little-endian order WAV needs, whatever the
    // machine's own order.
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](uint16_t v) {
    w.push_back(static_cast<char>(v & 0xff));
    w.push_back(static_cast<char>(v >> 8));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  w += "RIFF";
  // The size field leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format chunk
  // and 8 for the data chunk's head make 36.
  u32(36 + dataBytes);
  w += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  // Bytes per second: one channel of two bytes a sample.
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  w += "data";
  u32(dataBytes);
  for (float s : samples) {
    // Clamping first keeps the result within 16 bits; full scale maps to 32767 and -32767.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return w;
}

}  // namespace synth
