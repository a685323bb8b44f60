// Small PNG and JPEG pictures made in memory for tests.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelloria::test {

// A picture of the given size whose pixel (x, y) is RGBA (x * 40, y * 40, 200, 255), or one
// colour (0xRRGGBBAA) all over.
inline std::string encodedPicture(int width, int height, bool jpeg, std::optional<uint32_t> rgba = std::nullopt) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return {};
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < width; ++x) {
      row[x * 4 + 0] = static_cast<uint8_t>(rgba ? *rgba >> 24 : x * 40);
      row[x * 4 + 1] = static_cast<uint8_t>(rgba ? *rgba >> 16 : y * 40);
      row[x * 4 + 2] = static_cast<uint8_t>(rgba ? *rgba >> 8 : 200);
      row[x * 4 + 3] = static_cast<uint8_t>(rgba ? *rgba : 255);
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

inline std::string pngPicture(int width, int height) { return encodedPicture(width, height, false); }
inline std::string jpegPicture(int width, int height) { return encodedPicture(width, height, true); }
inline std::string solidPng(int width, int height, uint32_t rgba) { return encodedPicture(width, height, false, rgba); }

}  // namespace pelloria::test
