// A sound backend for tests: hears nothing, writes down every start, stop and volume.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/AudioBackend.h"
#include "platform/sound/SoundMixer.h"

namespace pelloria::test {

class RecordingAudioBackend : public platform::AudioBackend {
 public:
  struct Start {
    int voice;
    std::string sound;
    double startMs;
    int loops;
  };
  struct Log {
    std::vector<Start> starts;
    std::vector<int> stops;
    std::map<int, double> volumes;  // last volume per voice
    std::vector<int> live;          // voices started and not stopped
  };

  explicit RecordingAudioBackend(std::shared_ptr<Log> log) : log_(std::move(log)) {}

  // Installs a recorder as the mixer's backend and gives its log.
  static std::shared_ptr<Log> install() {
    auto log = std::make_shared<Log>();
    platform::SoundMixer::setBackend(std::make_unique<RecordingAudioBackend>(log));
    return log;
  }

  int startVoice(const std::shared_ptr<const platform::SoundData>& sound, double startMs, int loops) override {
    int voice = next_++;
    log_->starts.push_back({voice, sound->name(), startMs, loops});
    log_->live.push_back(voice);
    return voice;
  }
  void stopVoice(int voice) override {
    log_->stops.push_back(voice);
    std::erase(log_->live, voice);
  }
  void setVoiceVolume(int voice, double volume) override { log_->volumes[voice] = volume; }
  bool audible() const override { return true; }

 private:
  std::shared_ptr<Log> log_;
  int next_ = 1;
};

// A silent PCM WAV of the given length (8000 frames a second, 16-bit mono).
inline std::string silentWav(int milliseconds, int rate = 8000) {
  const uint32_t frames = static_cast<uint32_t>(static_cast<int64_t>(milliseconds) * rate / 1000);
  const uint32_t dataBytes = frames * 2;
  std::string w;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](uint16_t v) {
    w.push_back(static_cast<char>(v & 0xff));
    w.push_back(static_cast<char>(v >> 8));
  };
  w += "RIFF";
  u32(36 + dataBytes);
  w += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  w += "data";
  u32(dataBytes);
  w.append(dataBytes, '\0');
  return w;
}

}  // namespace pelloria::test
