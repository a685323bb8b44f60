// A sound class made into an object.
#include "platform/sound/Sound.h"

#include <climits>

#include "platform/core/Trace.h"
#include "platform/sound/SoundLibrary.h"
#include "platform/sound/SoundMixer.h"
#include "platform/time/Clock.h"

namespace platform {

// Looks up a sound class by name and starts plays of it; each play builds a new channel stamped
// with the game clock and hands it to the mixer.
std::shared_ptr<Sound> Sound::create(const std::string& className) {
  auto data = SoundLibrary::find(className);
  if (!data) {
    trace("sound class \"{}\" is not defined", className);
    return nullptr;
  }
  return std::make_shared<Sound>(std::move(data));
}

const std::string& Sound::className() const {
  static const std::string kNone;
  return data_ ? data_->name() : kNone;
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops) {
  // SoundChannel reads a negative count as endless, so 2147483647 and -5 both become -1.
  if (loops >= INT_MAX || loops < 0) loops = -1;
  auto channel = std::make_shared<SoundChannel>(data_, startMs, loops, Clock::millis());
  SoundMixer::start(channel);
  return channel;
}

}  // namespace platform
