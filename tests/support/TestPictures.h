// Small PNG and JPEG pictures made in memory for tests.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelloria::test {

// A picture of the given size whose pixel (x, y) has the RGBA (0xRRGGBBAA) the function gives.
inline std::string encodedPicture(int width, int height, bool jpeg, const std::function<uint32_t(int, int)>& pixel) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return {};
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < width; ++x) {
      const uint32_t rgba = pixel(x, y);
      row[x * 4 + 0] = static_cast<uint8_t>(rgba >> 24);
      row[x * 4 + 1] = static_cast<uint8_t>(rgba >> 16);
      row[x * 4 + 2] = static_cast<uint8_t>(rgba >> 8);
      row[x * 4 + 3] = static_cast<uint8_t>(rgba);
    }
  }
  std::vector<char> buffer(static_cast<std::size_t>(width) * height * 4 + (1 << 20));
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  int rc = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 95) : IMG_SavePNG_RW(s, rw, 0);
  const Sint64 size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  if (rc != 0 || size <= 0) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(size));
}

// A picture of the given size whose pixel (x, y) is RGBA (x * 40, y * 40, 200, 255), or one
// colour (0xRRGGBBAA) all over.
inline std::string encodedPicture(int width, int height, bool jpeg, std::optional<uint32_t> rgba = std::nullopt) {
  return encodedPicture(width, height, jpeg, [rgba](int x, int y) -> uint32_t {
    if (rgba) return *rgba;
    return static_cast<uint32_t>(static_cast<uint8_t>(x * 40)) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(y * 40)) << 16 | 200u << 8 | 255u;
  });
}

inline std::string pngPicture(int width, int height) { return encodedPicture(width, height, false); }
inline std::string jpegPicture(int width, int height) { return encodedPicture(width, height, true); }
inline std::string solidPng(int width, int height, uint32_t rgba) { return encodedPicture(width, height, false, rgba); }

}  // namespace pelloria::test
