// A colour transform: per channel, value * multiplier + offset (offsets in 0..255 units).
#pragma once

#include <cstdint>

namespace platform {

struct ColorTransform {
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

  // A tint towards a colour (0xRRGGBB) by an amount from 0 (none) to 1 (solid colour).
  static ColorTransform tint(uint32_t rgb, double amount, double alpha = 1) {
    const double keep = 1 - amount;
    return {keep, keep, keep, alpha, amount * ((rgb >> 16) & 0xFF), amount * ((rgb >> 8) & 0xFF), amount * (rgb & 0xFF),
            0};
  }
  // This transform (a child's) seen through its parent's: the child's applies first.
  ColorTransform concat(const ColorTransform& parent) const {
    return {redMultiplier * parent.redMultiplier,
            greenMultiplier * parent.greenMultiplier,
            blueMultiplier * parent.blueMultiplier,
            alphaMultiplier * parent.alphaMultiplier,
            redOffset * parent.redMultiplier + parent.redOffset,
            greenOffset * parent.greenMultiplier + parent.greenOffset,
            blueOffset * parent.blueMultiplier + parent.blueOffset,
            alphaOffset * parent.alphaMultiplier + parent.alphaOffset};
  }
  bool isIdentity() const { return *this == ColorTransform{}; }
  // True when it changes colours beyond a plain alpha multiplier (the renderer groups these).
  bool changesColour() const {
    return redMultiplier != 1 || greenMultiplier != 1 || blueMultiplier != 1 || redOffset != 0 || greenOffset != 0 ||
           blueOffset != 0 || alphaOffset != 0;
  }
  bool operator==(const ColorTransform&) const = default;
};

}  // namespace platform
