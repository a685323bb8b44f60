// One playing sound: position from the game's clock, so silent play keeps the same timing.
#include "platform/sound/SoundChannel.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/SoundMixer.h"
#include "platform/time/Clock.h"

namespace platform {

// Works out where a sound is from the clock alone: position and completion both come from the time
// since startedAt_ and the span from the start offset to the end. Stopping and volume changes go
// through SoundMixer, which deals with the voice.
SoundChannel::SoundChannel(std::shared_ptr<const SoundData> data, double startMs, int loops, int64_t startedAt)
    : data_(std::move(data)), startMs_(std::max(0.0, startMs)), loops_(loops), startedAt_(startedAt) {}

double SoundChannel::positionAt(int64_t now) const {
  if (!playing_) return stoppedPosition_;
  const double length = data_ ? data_->lengthMs() : 0.0;
  const double span = length - startMs_;
  // Nothing is left to play, and fmod below must not divide by zero.
  if (span <= 0) return length;
  const double elapsed = static_cast<double>(std::max<int64_t>(0, now - startedAt_));
  // A 1000 ms sound started at 400 with one loop has a span of 600: after 700 ms it is at 500, and
  // from 1200 ms on it stays at 1000.
  if (loops_ >= 0 && elapsed >= span * (loops_ + 1.0)) return length;
  return startMs_ + std::fmod(elapsed, span);
}

bool SoundChannel::finishedAt(int64_t now) const {
  const double length = data_ ? data_->lengthMs() : 0.0;
  const double span = length - startMs_;
  if (span <= 0) return true;
  if (loops_ < 0) return false;
  return static_cast<double>(now - startedAt_) >= span * (loops_ + 1.0);
}

double SoundChannel::position() const { return positionAt(Clock::millis()); }

void SoundChannel::stop() {
  if (!playing_) return;
  // Must come before stopChannel, which clears playing_ and so makes positionAt return the frozen
  // value.
  stoppedPosition_ = positionAt(Clock::millis());
  SoundMixer::stopChannel(*this);
}

void SoundChannel::setVolume(double volume) {
  volume_ = std::clamp(volume, 0.0, 1.0);
  if (playing_) SoundMixer::applyVolume(*this);
}

void SoundChannel::setOnComplete(std::function<void()> callback, std::weak_ptr<void> alive) {
  onComplete_ = std::move(callback);
  // An empty token means "always call"; any other is checked when the sound completes.
  const std::weak_ptr<void> none;
  // expired() is true for an empty token as well as a dead one; comparing owners tells them apart.
  tracked_ = alive.owner_before(none) || none.owner_before(alive);
  alive_ = std::move(alive);
}

}  // namespace platform
