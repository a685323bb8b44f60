// Decoding outside pictures. The header is checked before any decoding, so a picture that
// claims huge dimensions is refused without allocating for it.
#include "platform/image/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cairo.h>

#include <cstring>

#include "platform/display/BitmapData.h"

namespace platform {
namespace {
// Turns PNG or JPEG bytes into display pixels in stages. decode() tests the byte count, the
// signature through sniff() and the size through headerSize(), and only then has SDL_image decode
// the picture into straight RGBA. toBitmap() is a separate step that premultiplies this RGBA into
// a cairo surface. The byte helpers check no bounds, so their callers test the length first.
uint32_t be32(std::string_view b, std::size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}
// The cast matters where char is signed: 0xFF would otherwise read as -1 and match no marker.
unsigned byteAt(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

// Walks the marker segments from just after the two-byte start marker to the first frame header.
// The file stores height before width; the pair returned has width first.
std::optional<std::pair<int, int>> jpegSize(std::string_view b) {
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (byteAt(b, at) != 0xFF) return std::nullopt;
    const unsigned marker = byteAt(b, at + 1);
    if (marker == 0xFF) {  // fill byte
      // Moves one byte only, since the second 0xFF may itself begin the real marker.
      ++at;
      continue;
    }
    // These markers stand alone with no length field, so reading one would misplace the walk.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    const std::size_t length = byteAt(b, at + 2) << 8 | byteAt(b, at + 3);
    // The length counts its own two bytes, so a smaller value is malformed.
    if (length < 2) return std::nullopt;
    // Frame headers lie in 0xC0 to 0xCF, but three codes in that range mark other segments: 0xC2
    // is a frame, 0xC4 is skipped by its length.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Marker, length, precision, height and width take 2 + 2 + 1 + 2 + 2 = 9 bytes.
      if (at + 9 > b.size()) return std::nullopt;
      const int height = static_cast<int>(byteAt(b, at + 5) << 8 | byteAt(b, at + 6));
      const int width = static_cast<int>(byteAt(b, at + 7) << 8 | byteAt(b, at + 8));
      return std::make_pair(width, height);
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // samples before any frame header
    // The length leaves out the marker, so a segment of length 16 moves the position by 18.
    at += 2 + length;
  }
  return std::nullopt;
}
}  // namespace

PictureKind PictureDecoder::sniff(std::string_view b) {
  static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) return PictureKind::Png;
  if (b.size() >= 3 && byteAt(b, 0) == 0xFF && byteAt(b, 1) == 0xD8 && byteAt(b, 2) == 0xFF) return PictureKind::Jpeg;
  return PictureKind::None;
}

std::optional<std::pair<int, int>> PictureDecoder::headerSize(std::string_view b) {
  switch (sniff(b)) {
    case PictureKind::Png:
      // The signature takes 8 bytes and the chunk length 4, which puts the chunk type at 12, the
      // width at 16 and the height at 20, ending at 24.
      if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
      // Larger values would not fit in an int.
      if (be32(b, 16) > 0x7fffffffu || be32(b, 20) > 0x7fffffffu) return std::nullopt;
      return std::make_pair(static_cast<int>(be32(b, 16)), static_cast<int>(be32(b, 20)));
    case PictureKind::Jpeg:
      return jpegSize(b);
    case PictureKind::None:
      break;
  }
  return std::nullopt;
}

std::optional<RgbaPicture> PictureDecoder::decode(std::string_view bytes, const PictureLimits& limits,
                                                  std::string* why) {
  auto refuse = [&](std::string reason) -> std::optional<RgbaPicture> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (bytes.size() > limits.maxBytes) return refuse("more than " + std::to_string(limits.maxBytes) + " bytes");
  const PictureKind kind = sniff(bytes);
  if (kind == PictureKind::None) return refuse("not a PNG or JPEG picture");
  auto size = headerSize(bytes);
  if (!size || size->first <= 0 || size->second <= 0) return refuse("unreadable picture header");
  // Both tests are needed: 4096x4096 passes the default side limit, but its 16777216 pixels exceed
  // the default 8388608.
  if (size->first > limits.maxSide || size->second > limits.maxSide ||
      static_cast<uint64_t>(size->first) * static_cast<uint64_t>(size->second) > limits.maxPixels) {
    return refuse("picture too large: " + std::to_string(size->first) + "x" + std::to_string(size->second));
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return refuse("cannot read the bytes");
  SDL_Surface* surface = kind == PictureKind::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
  // The loaders leave the stream open, so it is closed here whether or not decoding worked.
  SDL_RWclose(rw);
  if (!surface) return refuse(std::string("cannot decode: ") + IMG_GetError());
  // RGBA32 means the byte order R, G, B, A on any machine, which toBitmap() relies on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return refuse(std::string("cannot convert: ") + SDL_GetError());
  // The decoder's own size wins over the header's, and it must still be within the limits.
  if (rgba->w > limits.maxSide || rgba->h > limits.maxSide) {
    SDL_FreeSurface(rgba);
    return refuse("picture too large");
  }
  RgbaPicture out;
  out.width = rgba->w;
  out.height = rgba->h;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because the surface's pitch may be larger than width * 4, while the output
  // has no padding.
  for (int y = 0; y < out.height; ++y) {
    std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * out.width * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(out.width) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

std::shared_ptr<BitmapData> PictureDecoder::toBitmap(const RgbaPicture& picture) {
  // The pixel vector's length is not tested: it must hold width * height * 4 bytes, as decode()
  // makes it.
  if (picture.width <= 0 || picture.height <= 0) return nullptr;
  auto bitmap = std::make_shared<BitmapData>(picture.width, picture.height, true);
  cairo_surface_t* surface = bitmap->surface();
  if (!surface) return nullptr;
  // Cairo requires a flush before its pixels are written directly and mark_dirty afterwards.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* in = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width * 4;
    auto* out = reinterpret_cast<uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < picture.width; ++x, in += 4) {
      // Adding 127 rounds to the nearest value: a channel of 200 at alpha 128 gives (25600 + 127)
      // / 255 = 100.
      const uint32_t a = in[3];
      // Premultiplied, as the display keeps its pixels.
      const uint32_t r = (in[0] * a + 127) / 255, g = (in[1] * a + 127) / 255, b = (in[2] * a + 127) / 255;
      out[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  cairo_surface_mark_dirty(surface);
  bitmap->markChanged();
  return bitmap;
}

}  // namespace platform
