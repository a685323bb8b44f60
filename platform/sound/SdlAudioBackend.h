// Sound through SDL's mixer: every sound is a chunk on its own mixer channel (music included).
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/sound/AudioBackend.h"

struct Mix_Chunk;

namespace platform {

class SdlAudioBackend : public AudioBackend {
 public:
  // None when there is no sound device (or SDL_AUDIODRIVER names none that works).
  static std::unique_ptr<SdlAudioBackend> open();
  ~SdlAudioBackend() override;

  int startVoice(const std::shared_ptr<const SoundData>& sound, double startMs, int loops) override;
  void stopVoice(int voice) override;
  void setVoiceVolume(int voice, double volume) override;
  bool audible() const override { return true; }

 private:
  SdlAudioBackend() = default;
  Mix_Chunk* decoded(const std::shared_ptr<const SoundData>& sound);

  struct Decoded {
    std::shared_ptr<const SoundData> keep;
    Mix_Chunk* chunk = nullptr;
  };
  struct Voice {
    bool busy = false;
    Mix_Chunk* offsetChunk = nullptr;  // a view into a decoded chunk when started past 0
  };
  std::map<const SoundData*, Decoded> decoded_;
  std::vector<Voice> voices_;
  int frequency_ = 0;
  int frameBytes_ = 0;
};

}  // namespace platform
