// The ball kinds of level cells and of a level's first balls.
#pragma once

#include <optional>

namespace pelloria {

class BallTypes {
 public:
  // The level file's "type" codes.
  enum class Kind : int {
    NONE = 0,
    COLOR_BALL = 1,
    STONE = 2,
    METAL = 3,
    DESATURATOR = 4,
    SNOW = 5,
    FIXED = 6,
    SPIKE = 7,
    HARD = 8,
    SHIELD = 9,
    BOMB = 10,
    RAINBOW = 11,
    CALTRAP = 12,
    BALL8 = 13,
    ICE = 14,
    COLORBOMB = 15,
    POISON = 16,
  };
  using enum Kind;

  static constexpr Kind LAST = POISON;
  // The kind of a level file's code; none for a code no kind has.
  static constexpr std::optional<Kind> fromCode(int code) {
    if (code < static_cast<int>(NONE) || code > static_cast<int>(LAST)) return std::nullopt;
    return static_cast<Kind>(code);
  }
  // Kinds whose cell carries a "color".
  static constexpr bool hasColor(Kind kind) { return kind == COLOR_BALL || kind == HARD || kind == SHIELD; }
  // Kinds from which a cell builds a ball (the others leave the cell empty).
  static constexpr bool buildsBall(Kind kind) { return kind != NONE && kind != BOMB && kind != COLORBOMB; }
};

}  // namespace pelloria
