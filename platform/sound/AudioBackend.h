// What makes sound audible: the mixer device, or nothing at all (no device, tests).
#pragma once

#include <memory>

#include "platform/sound/SoundData.h"

namespace platform {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts the sound at startMs, playing it loops + 1 times from there (loops < 0: for ever).
  // Gives a voice id above 0, or 0 when it cannot sound (the channel then plays silent).
  virtual int startVoice(const std::shared_ptr<const SoundData>& sound, double startMs, int loops) = 0;
  virtual void stopVoice(int voice) = 0;
  // 0 to 1: the channel's volume times the global volume.
  virtual void setVoiceVolume(int voice, double volume) = 0;
  // Whether anything can be heard.
  virtual bool audible() const = 0;
};

// No device: everything plays silent, timing and completion still run.
class NullAudioBackend : public AudioBackend {
 public:
  int startVoice(const std::shared_ptr<const SoundData>&, double, int) override { return 0; }
  void stopVoice(int) override {}
  void setVoiceVolume(int, double) override {}
  bool audible() const override { return false; }
};

}  // namespace platform
