// Music and sound effects under the player's settings.
#include "system/AudioManager.h"

#include "system/SystemProperties.h"
#include "platform/core/Trace.h"
#include "platform/sound/SoundMixer.h"
#include "platform/time/Random.h"
#include "tarnquill/utils/SoundPlayer.h"

namespace pelloria {

// Keeps one music track at a time and plays effects beside it without tracking them. Every start
// of music goes through start(): from playMusic for a new track, from activate after a loss of
// focus, and from onMusicEnded for a track begun past 0. A currentMusic without a currentChannel
// is music cut off by deactivate and waiting to be resumed. Music switched off is only turned down
// to volume 0, so its position keeps moving.
AudioManager::AudioManager() {
  // The general library's buttons play their taps through here.
  tarnquill::SoundPlayer::playSfx = [this](const SoundPtr& sound) { playSfx(sound); };
}

AudioManager::~AudioManager() {
  stopMusic();
  // The hook captures this object, so it must not outlive it; a manager that no longer holds the
  // service leaves the hook to the one that does.
  if (current_.held()) tarnquill::SoundPlayer::playSfx = nullptr;
}

AudioManager::ChannelPtr AudioManager::playMusic(const SoundPtr& sound, double startTime, bool once) {
  if (!sound) {
    platform::trace("audio: no music to play");
    return nullptr;
  }
  // For the same track, startTime and once are ignored.
  if (sound == currentMusic) return currentChannel;
  stopMusic();
  return start(sound, startTime, once);
}

// The sound is dereferenced unchecked, so callers must rule out null first.
AudioManager::ChannelPtr AudioManager::start(const SoundPtr& sound, double startTime, bool once) {
  if (currentChannel) currentChannel->stop();
  // Begun at 5000 ms, a track gets 0 loops: it runs to its end, and onMusicEnded then starts it
  // from 0 with MUSIC_LOOPS. Begun at 0 without once, it loops straight away and needs no
  // completion callback.
  const int loops = (once || startTime > 0) ? 0 : MUSIC_LOOPS;
  currentMusic = sound;
  once_ = once;
  onceFinished_ = false;
  currentChannel = sound->play(startTime, loops);
  if (once || startTime > 0) currentChannel->setOnComplete([this] { onMusicEnded(); }, lifeToken());
  pauseMusicPosition = -1;
  applyMusicVolume();
  return currentChannel;
}

void AudioManager::onMusicEnded() {
  if (!currentMusic) return;
  if (once_) {
    // A track played once stays played: focus coming back does not start it again.
    onceFinished_ = true;
    return;
  }
  // Started past 0: from its start now, looping.
  auto music = currentMusic;
  start(music, 0, false);
}

void AudioManager::stopMusic() {
  if (!currentChannel) return;
  currentChannel->stop();
  currentChannel = nullptr;
  currentMusic = nullptr;
  once_ = false;
  onceFinished_ = false;
}

void AudioManager::playSfx(const SoundPtr& sound) {
  if (!sound || !SystemProperties::soundOn()) return;
  sound->play(0, 0);
}

void AudioManager::playRandomSound(const std::vector<SoundPtr>& sounds) {
  if (sounds.empty()) return;
  // With 4 sounds, a draw of 0.6 gives 2.4, cut to index 2; the min below keeps a draw of 1 from
  // running past the end.
  const auto index = static_cast<std::size_t>(platform::Random::looks().next() * static_cast<double>(sounds.size()));
  playSfx(sounds[std::min(index, sounds.size() - 1)]);
}

void AudioManager::onSoundToggle() {}

void AudioManager::onMusicToggle() { applyMusicVolume(); }

void AudioManager::applyMusicVolume() {
  if (currentChannel) currentChannel->setVolume(SystemProperties::musicOn() ? 1.0 : 0.0);
}

// Must be paired with activate: a second call in between would save the already muted volume 0 as
// the one to restore. PlatformManager's active_ flag keeps the calls paired.
void AudioManager::deactivate() {
  if (currentChannel) {
    pauseMusicPosition = currentChannel->position();
    currentChannel->stop();
    currentChannel = nullptr;
  }
  globalVolume = platform::SoundMixer::globalVolume();
  platform::SoundMixer::setGlobalVolume(0);
}

void AudioManager::activate() {
  platform::SoundMixer::setGlobalVolume(globalVolume);
  if (!currentMusic || onceFinished_) return;
  // start() takes the sound by reference and assigns currentMusic, so it gets a copy of the
  // pointer and not the member itself.
  auto music = currentMusic;
  // Music stopped at 42000 ms goes on from there and, unless once_ is set, loops from 0
  // afterwards; a position of -1 or 0 starts it from the beginning.
  const double from = pauseMusicPosition > 0 ? pauseMusicPosition : 0;
  start(music, from, once_);
}

}  // namespace pelloria
