// Music and sound effects under the player's settings: one music track at a time, one-shot
// effects, and silence while the game has lost focus.
#pragma once

#include <climits>
#include <memory>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundChannel.h"
#include "tarnquill/utils/Service.h"

namespace pelloria {

class AudioManager : public platform::Lifetime, public tarnquill::Service<AudioManager> {
 public:
  using SoundPtr = std::shared_ptr<platform::Sound>;
  using ChannelPtr = std::shared_ptr<platform::SoundChannel>;
  // The loop count of music: it repeats for as long as it plays.
  static constexpr int MUSIC_LOOPS = INT_MAX;

  AudioManager();
  ~AudioManager() override;
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  // Plays the sound as the music from startTime (ms). The track that already plays goes on
  // untouched. A track started past 0 plays to its end once and then loops from 0; `once`
  // plays it to its end only. Gives the channel (none for a missing sound).
  ChannelPtr playMusic(const SoundPtr& sound, double startTime = 0, bool once = false);
  // Stops and forgets the music.
  void stopMusic();
  // Plays an effect once from its start, only while sound is on.
  void playSfx(const SoundPtr& sound);
  // Plays one of the sounds, chosen at random, as an effect.
  void playRandomSound(const std::vector<SoundPtr>& sounds);
  void onSoundToggle();
  // Music off keeps the track playing at volume 0.
  void onMusicToggle();
  // Focus lost: the music's place is kept and every sound silenced.
  void deactivate();
  // Focus back: the volume returns and the music resumes where it stopped.
  void activate();

  // The music that plays, or that is to be resumed after a loss of focus.
  SoundPtr currentMusic;
  // The channel of the playing music; none while the game is inactive.
  ChannelPtr currentChannel;
  // The global volume saved at a loss of focus.
  double globalVolume = 1;
  // Where the music stopped at the loss of focus (ms); -1 when none.
  double pauseMusicPosition = -1;

 private:
  // Starts the current music from the position without the same-track check.
  ChannelPtr start(const SoundPtr& sound, double startTime, bool once);
  void applyMusicVolume();
  void onMusicEnded();

  bool once_ = false;
  bool onceFinished_ = false;
  // Last: the object is current once the members above exist, and no longer before they go.
  Current current_{this};
};

}  // namespace pelloria
