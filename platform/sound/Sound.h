// A sound class made into an object: it plays on new channels as often as asked.
#pragma once

#include <memory>
#include <string>

#include "platform/sound/SoundChannel.h"
#include "platform/sound/SoundData.h"

namespace platform {

class Sound {
 public:
  explicit Sound(std::shared_ptr<const SoundData> data) : data_(std::move(data)) {}
  // A new sound of a registered class; none, with a trace line, when no library defines it.
  static std::shared_ptr<Sound> create(const std::string& className);

  // Plays from startMs, then loops more times from startMs again (loops >= 2147483647 or < 0:
  // for ever). Always gives a channel; without a device it plays silent.
  std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 0);
  double length() const { return data_ ? data_->lengthMs() : 0.0; }
  const std::string& className() const;
  const std::shared_ptr<const SoundData>& data() const { return data_; }

 private:
  std::shared_ptr<const SoundData> data_;
};

}  // namespace platform
