// One playing sound: its position, volume, stop and completion.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/sound/SoundData.h"

namespace platform {

class SoundMixer;

class SoundChannel {
 public:
  // Milliseconds into the sound; frozen once the channel has stopped or completed.
  double position() const;
  // Ends the sound at once; completion is not reported.
  void stop();
  // 0 to 1; the global volume applies on top.
  double volume() const { return volume_; }
  void setVolume(double volume);
  // Called once on the frame thread when the sound has played to its end (never after stop).
  // A callback whose `alive` token has expired is skipped.
  void setOnComplete(std::function<void()> callback, std::weak_ptr<void> alive = {});
  bool playing() const { return playing_; }
  // Repeats after the first play (-1: for ever).
  int loops() const { return loops_; }
  double startPosition() const { return startMs_; }
  const std::shared_ptr<const SoundData>& sound() const { return data_; }

  SoundChannel(std::shared_ptr<const SoundData> data, double startMs, int loops, int64_t startedAt);

 private:
  friend class SoundMixer;
  // Played time has reached the end.
  bool finishedAt(int64_t now) const;
  double positionAt(int64_t now) const;

  std::shared_ptr<const SoundData> data_;
  double startMs_;
  int loops_;
  int64_t startedAt_;
  double volume_ = 1.0;
  bool playing_ = true;
  double stoppedPosition_ = 0;
  int voice_ = 0;
  std::function<void()> onComplete_;
  std::weak_ptr<void> alive_;
  bool tracked_ = false;
};

}  // namespace platform
