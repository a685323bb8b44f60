// The mixer: the global volume, the playing channels and the device under them.
#pragma once

#include <memory>
#include <vector>

#include "platform/sound/AudioBackend.h"
#include "platform/sound/SoundChannel.h"

namespace platform {

class SoundMixer {
 public:
  // Opens the sound device (SDL's mixer). Without one the game plays silent; never fails.
  // True when a device was opened.
  static bool openDevice();
  // Closes the device and ends every channel.
  static void closeDevice();
  // Tests: play through this backend (none: the silent one). Ends every channel.
  static void setBackend(std::unique_ptr<AudioBackend> backend);
  static AudioBackend& backend();
  static bool audible();

  // 0 to 1 over every channel; 1 at start.
  static double globalVolume();
  static void setGlobalVolume(double volume);

  // Once per frame on the frame thread: ends the channels whose sound has played out and
  // reports their completion, in the order they were started.
  static void update();
  static std::size_t playingCount();
  // Ends every channel without reporting (tests start over; shutdown).
  static void stopAll();

 private:
  friend class Sound;
  friend class SoundChannel;
  static void start(const std::shared_ptr<SoundChannel>& channel);
  static void stopChannel(SoundChannel& channel);
  static void applyVolume(const SoundChannel& channel);
};

}  // namespace platform
