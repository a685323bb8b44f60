// How the general library plays its sound effects (a button's tap): a slot the game fills.
#pragma once

#include <functional>
#include <memory>

namespace platform {
class Sound;
}

namespace tarnquill {

struct SoundPlayer {
  // Plays an effect under the game's sound setting; the game's audio manager fills it while
  // it exists. Empty: effects are skipped.
  static inline std::function<void(const std::shared_ptr<platform::Sound>&)> playSfx;

  // Plays the sound through the slot; nothing without a sound or a slot.
  static void play(const std::shared_ptr<platform::Sound>& sound) {
    if (sound && playSfx) playSfx(sound);
  }
};

}  // namespace tarnquill
