// Decoding outside pictures (players' photos): PNG and JPEG only, within byte and pixel limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class BitmapData;

// Straight (not premultiplied) RGBA, 4 bytes a pixel, rows from the top.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

struct PictureLimits {
  std::size_t maxBytes = 4u << 20;
  int maxSide = 4096;
  uint64_t maxPixels = 8u << 20;
};

enum class PictureKind { None, Png, Jpeg };

class PictureDecoder {
 public:
  // What the first bytes say the picture is.
  static PictureKind sniff(std::string_view bytes);
  // The picture's size as its header gives it, without decoding; none when unreadable.
  static std::optional<std::pair<int, int>> headerSize(std::string_view bytes);
  // Decodes a PNG or a JPEG within the limits; none, with the reason in `why`, otherwise.
  static std::optional<RgbaPicture> decode(std::string_view bytes, const PictureLimits& limits = {},
                                           std::string* why = nullptr);
  // The picture as bitmap pixels for the display.
  static std::shared_ptr<BitmapData> toBitmap(const RgbaPicture& picture);
};

}  // namespace platform
