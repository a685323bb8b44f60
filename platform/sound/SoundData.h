// The bytes of one sound file (a PCM WAV) with its format and length, shared by every Sound made of it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class SoundData {
 public:
  // Reads the WAV's header; none (with a trace line) when the bytes are not a PCM WAV.
  static std::shared_ptr<const SoundData> fromWav(std::string bytes, std::string name);

  const std::string& name() const { return name_; }
  const std::string& bytes() const { return bytes_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  int bitsPerSample() const { return bitsPerSample_; }
  uint64_t frames() const { return frames_; }
  // Length in milliseconds.
  double lengthMs() const { return sampleRate_ > 0 ? static_cast<double>(frames_) * 1000.0 / sampleRate_ : 0.0; }
  // Where the samples start in bytes(), and how many bytes they take.
  std::size_t dataOffset() const { return dataOffset_; }
  std::size_t dataSize() const { return dataSize_; }

 private:
  SoundData() = default;
  std::string name_;
  std::string bytes_;
  int sampleRate_ = 0;
  int channels_ = 0;
  int bitsPerSample_ = 0;
  uint64_t frames_ = 0;
  std::size_t dataOffset_ = 0;
  std::size_t dataSize_ = 0;
};

}  // namespace platform
