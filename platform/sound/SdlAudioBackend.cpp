// Sound through SDL's mixer. Each voice owns one mixer channel until the game stops it, so a
// channel is never shared by two sounds; volumes are set per channel (the global volume is
// already folded in), which also covers what the mixer's master volume would not.
#include "platform/sound/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "platform/core/Trace.h"

namespace platform {
namespace {
constexpr int kVoices = 32;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    trace("sound: SDL audio unavailable: {}", SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    trace("sound: cannot open the sound device: {}", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&backend->frequency_, &format, &channels);
  backend->frameBytes_ = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  Mix_AllocateChannels(kVoices);
  backend->voices_.resize(kVoices);
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  Mix_HaltChannel(-1);
  for (auto& v : voices_) {
    if (v.offsetChunk) Mix_FreeChunk(v.offsetChunk);
  }
  for (auto& [key, d] : decoded_) Mix_FreeChunk(d.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::decoded(const std::shared_ptr<const SoundData>& sound) {
  if (auto it = decoded_.find(sound.get()); it != decoded_.end()) return it->second.chunk;
  SDL_RWops* rw = SDL_RWFromConstMem(sound->bytes().data(), static_cast<int>(sound->bytes().size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    trace("sound \"{}\": cannot decode: {}", sound->name(), Mix_GetError());
    return nullptr;
  }
  // The entry keeps the data alive, so its address is never reused for another sound.
  decoded_[sound.get()] = Decoded{sound, chunk};
  return chunk;
}

int SdlAudioBackend::startVoice(const std::shared_ptr<const SoundData>& sound, double startMs, int loops) {
  Mix_Chunk* chunk = decoded(sound);
  if (!chunk) return 0;
  int channel = -1;
  for (int i = 0; i < kVoices; ++i) {
    if (!voices_[i].busy) {
      channel = i;
      break;
    }
  }
  if (channel < 0) return 0;  // every channel busy: this one plays silent
  Mix_Chunk* play = chunk;
  Mix_Chunk* offsetChunk = nullptr;
  if (startMs > 0) {
    const Uint32 frame = static_cast<Uint32>(std::floor(startMs * frequency_ / 1000.0));
    const Uint32 offset = frame * static_cast<Uint32>(frameBytes_);
    if (offset >= chunk->alen) return 0;
    offsetChunk = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
    if (!offsetChunk) return 0;
    play = offsetChunk;
  }
  Mix_Volume(channel, 0);  // the caller sets the volume right after
  if (Mix_PlayChannel(channel, play, loops < 0 ? -1 : loops) < 0) {
    if (offsetChunk) Mix_FreeChunk(offsetChunk);
    return 0;
  }
  voices_[channel] = Voice{true, offsetChunk};
  return channel + 1;
}

void SdlAudioBackend::stopVoice(int voice) {
  const int channel = voice - 1;
  if (channel < 0 || channel >= kVoices || !voices_[channel].busy) return;
  Mix_HaltChannel(channel);
  if (voices_[channel].offsetChunk) Mix_FreeChunk(voices_[channel].offsetChunk);
  voices_[channel] = Voice{};
}

void SdlAudioBackend::setVoiceVolume(int voice, double volume) {
  const int channel = voice - 1;
  if (channel < 0 || channel >= kVoices || !voices_[channel].busy) return;
  Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

}  // namespace platform
