// The mixer: channels, the global volume and the device.
#include "platform/sound/SoundMixer.h"

#include <algorithm>

#include "platform/core/Trace.h"
#include "platform/sound/SdlAudioBackend.h"
#include "platform/time/Clock.h"

namespace platform {
namespace {
// Owns the one backend, the global volume and the list of playing channels, which it keeps alive
// until they end. A started channel joins the list whether or not it got a voice, so update can
// finish it by the clock. Replacing the backend ends the channels first, because their voice
// numbers belong to the old one.
std::unique_ptr<AudioBackend> gBackend;
double gGlobalVolume = 1.0;
std::vector<std::shared_ptr<SoundChannel>> gPlaying;

AudioBackend& current() {
  // Made on first use and again after a null backend was set, so callers always get an object.
  if (!gBackend) gBackend = std::make_unique<NullAudioBackend>();
  return *gBackend;
}
}  // namespace

bool SoundMixer::openDevice() {
  auto sdl = SdlAudioBackend::open();
  if (!sdl) {
    setBackend(nullptr);
    trace("sound: no sound device; the game plays silent");
    return false;
  }
  setBackend(std::move(sdl));
  return true;
}

void SoundMixer::closeDevice() { setBackend(nullptr); }

void SoundMixer::setBackend(std::unique_ptr<AudioBackend> backend) {
  stopAll();
  gBackend = std::move(backend);
}

AudioBackend& SoundMixer::backend() { return current(); }

bool SoundMixer::audible() { return current().audible(); }

double SoundMixer::globalVolume() { return gGlobalVolume; }

void SoundMixer::setGlobalVolume(double volume) {
  gGlobalVolume = std::clamp(volume, 0.0, 1.0);
  for (const auto& c : gPlaying) applyVolume(*c);
}

void SoundMixer::start(const std::shared_ptr<SoundChannel>& channel) {
  // A sound with no time left gets no voice but still joins the list, so its completion comes from
  // a later update and not from inside play().
  if (channel->data_ && !channel->finishedAt(channel->startedAt_)) {
    channel->voice_ = current().startVoice(channel->data_, channel->startMs_, channel->loops_);
  }
  gPlaying.push_back(channel);
  // The SDL backend starts a voice at volume 0, so it stays unheard until this call.
  applyVolume(*channel);
}

void SoundMixer::applyVolume(const SoundChannel& channel) {
  if (channel.voice_ > 0) current().setVoiceVolume(channel.voice_, channel.volume_ * gGlobalVolume);
}

void SoundMixer::stopChannel(SoundChannel& channel) {
  channel.playing_ = false;
  if (channel.voice_ > 0) current().stopVoice(channel.voice_);
  channel.voice_ = 0;
  // The list may hold the last reference, so the channel must not be touched after this.
  gPlaying.erase(std::remove_if(gPlaying.begin(), gPlaying.end(),
                                [&](const std::shared_ptr<SoundChannel>& c) { return c.get() == &channel; }),
                 gPlaying.end());
}

void SoundMixer::update() {
  const int64_t now = Clock::millis();
  // Collected first because stopChannel erases from gPlaying; the copies also keep the channels
  // alive for their callbacks.
  std::vector<std::shared_ptr<SoundChannel>> finished;
  for (const auto& c : gPlaying) {
    if (c->finishedAt(now)) finished.push_back(c);
  }
  for (const auto& c : finished) {
    c->stoppedPosition_ = c->data_ ? c->data_->lengthMs() : 0.0;
    stopChannel(*c);
  }
  // Completion handlers may start new sounds; those are checked from the next frame.
  for (const auto& c : finished) {
    // Moved out before the call, so the handler may replace onComplete_ while it runs.
    auto callback = std::move(c->onComplete_);
    c->onComplete_ = nullptr;
    if (!callback) continue;
    if (c->tracked_ && c->alive_.expired()) continue;
    callback();
  }
}

std::size_t SoundMixer::playingCount() { return gPlaying.size(); }

void SoundMixer::stopAll() {
  // A copy, because stopChannel erases from gPlaying during the loop.
  auto playing = gPlaying;
  for (const auto& c : playing) {
    c->stoppedPosition_ = c->positionAt(Clock::millis());
    stopChannel(*c);
  }
  gPlaying.clear();
}

}  // namespace platform
