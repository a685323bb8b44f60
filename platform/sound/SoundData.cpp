// Reading the header of a PCM WAV.
#include "platform/sound/SoundData.h"

#include <cstring>

#include "platform/core/Trace.h"

namespace platform {
namespace {
// Turns WAV bytes into a SoundData by walking the file's chunks: the format chunk gives rate,
// channels and block size, then the data chunk gives the sample range and frame count and ends the
// walk. The little-endian readers check no bounds, so the walk makes sure enough bytes remain
// before it calls them. The whole file is kept, and dataOffset_ counts from its first byte.
uint32_t le32(const std::string& b, std::size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t le16(const std::string& b, std::size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
}  // namespace

std::shared_ptr<const SoundData> SoundData::fromWav(std::string bytes, std::string name) {
  // Holds name by reference, so it must not be called once name has been moved into the data.
  auto refuse = [&](const char* why) -> std::shared_ptr<const SoundData> {
    trace("sound \"{}\": not a usable WAV ({})", name, why);
    return nullptr;
  };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    return refuse("no RIFF/WAVE header");
  }
  std::shared_ptr<SoundData> data(new SoundData());
  bool haveFormat = false;
  int blockAlign = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const std::size_t size = le32(bytes, at + 4);
    const std::size_t body = at + 8;
    const std::size_t available = bytes.size() - body;
    if (id == "fmt ") {
      if (size < 16 || available < 16) return refuse("short format chunk");
      const uint16_t format = le16(bytes, body);
      // 1 is integer PCM, 3 is float and 0xFFFE is the extensible form.
      if (format != 1 && format != 3 && format != 0xFFFE) return refuse("compressed samples");
      data->channels_ = le16(bytes, body + 2);
      data->sampleRate_ = static_cast<int>(le32(bytes, body + 4));
      blockAlign = le16(bytes, body + 12);
      data->bitsPerSample_ = le16(bytes, body + 14);
      if (data->channels_ < 1 || data->channels_ > 8 || data->sampleRate_ < 1000 || data->sampleRate_ > 384000 ||
          blockAlign < 1) {
        return refuse("odd format");
      }
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return refuse("samples before the format");
      data->dataOffset_ = body;
      data->dataSize_ = std::min(size, available);  // a file cut short plays what it has
      // Whole frames only: 1003 bytes at 4 per frame give 250.
      data->frames_ = data->dataSize_ / static_cast<std::size_t>(blockAlign);
      data->name_ = std::move(name);
      data->bytes_ = std::move(bytes);
      return data;
    }
    // Past this check the body lies wholly inside the file, so the step below cannot overflow.
    if (size > available) break;
    // Chunks are padded to an even length: a 5-byte body moves on by 6.
    at = body + size + (size & 1);
  }
  return refuse("no samples");
}

}  // namespace platform
