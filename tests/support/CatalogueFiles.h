// Catalogue files of the games screen, written for tests: big-endian 32-bit signed integers, a
// record count, per record a field count and its fields (a length, then the bytes).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "TestPictures.h"

namespace pelloria::test {

// Appends a big-endian 32-bit signed integer.
inline void appendInt(std::string& out, int32_t value) {
  const auto n = static_cast<uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(n >> shift & 0xff);
}

// A field: its length, then its bytes.
inline void appendField(std::string& out, const std::string& bytes) {
  appendInt(out, static_cast<int32_t>(bytes.size()));
  out += bytes;
}

// A whole file of records, each a list of fields in order.
inline std::string catalogueFile(const std::vector<std::vector<std::string>>& records) {
  std::string out;
  appendInt(out, static_cast<int32_t>(records.size()));
  for (const auto& record : records) {
    appendInt(out, static_cast<int32_t>(record.size()));
    for (const auto& field : record) appendField(out, field);
  }
  return out;
}

struct CatalogueGame {
  std::string id;
  std::string title;
  std::string description;
  std::string picture;  // the bytes of an image file
  std::string marketLink;
  std::string prize;
  std::string condition;
  std::string conditionalValue;
};

// The ten fields of a game, in their positions (mode and advertising link as the game has them).
inline std::vector<std::string> catalogueRecord(const CatalogueGame& game) {
  return {game.id,
          game.title,
          "classic",
          game.description,
          game.picture,
          game.marketLink,
          "https://ads.example/" + game.id,
          game.prize,
          game.condition,
          game.conditionalValue};
}

inline std::string catalogueFile(const std::vector<CatalogueGame>& games) {
  std::vector<std::vector<std::string>> records;
  for (const auto& game : games) records.push_back(catalogueRecord(game));
  return catalogueFile(records);
}

// A game's 128-pixel PNG icon: a rounded tile shaded from light to dark in the colour (0xRRGGBB),
// with a white ring and a light dot in the middle.
inline std::string gameIcon(uint32_t rgb) {
  constexpr int kSize = 128;
  auto channel = [rgb](int shift, double light) {
    const double c = (rgb >> shift & 0xff) * (0.75 + 0.5 * light);
    return static_cast<uint32_t>(c > 255 ? 255 : c);
  };
  return encodedPicture(kSize, kSize, false, [&](int x, int y) -> uint32_t {
    const double cx = x - 63.5, cy = y - 63.5;
    // Outside the tile's rounded corners: clear.
    const double qx = std::abs(cx) - 40, qy = std::abs(cy) - 40;
    if (qx > 0 && qy > 0 && qx * qx + qy * qy > 24.0 * 24.0) return 0;
    const double r = std::sqrt(cx * cx + cy * cy);
    if (r >= 30 && r <= 40) return 0xFFFFFFFF;
    if (r < 14) return 0xFFFFF0FF;
    const double light = 1.0 - y / double(kSize);
    return channel(16, light) << 24 | channel(8, light) << 16 | channel(0, light) << 8 | 0xFF;
  });
}

// Four games with 128-pixel PNG pictures of their own colours: the catalogue of the road.
inline std::vector<CatalogueGame> sampleGames() {
  return {
      {"101", "Starlight Garden", "Grow glowing flowers and match them in rows.", gameIcon(0xF5A623),
       "https://market.example/apps/starlight-garden", "50", "1", "3"},
      {"102", "Rocket Hamsters", "Fly through the clouds and collect cheese on the way.", gameIcon(0x4AA3F0),
       "https://market.example/apps/rocket-hamsters", "", "", ""},
      {"103", "Deep Sea Quest", "Dive for treasure and meet the friendly fish of the reef.", gameIcon(0x2EC4A6),
       "https://market.example/apps/deep-sea-quest", "25", "2", "10"},
      {"104", "Puzzle Lab", "Mix the colours and solve a hundred puzzles in the lab.", gameIcon(0xC86BF0),
       "https://market.example/apps/puzzle-lab", "", "", ""},
  };
}

}  // namespace pelloria::test
