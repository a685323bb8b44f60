// One glyph of a bitmap font: where it lies in the atlas and how it sits on the pen.
#pragma once

namespace pelloria {

struct GlyphRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct GlyphParams {
  GlyphRect rect;
  int xOffset = 0;
  int yOffset = 0;
  int xAdvance = 0;
};

}  // namespace pelloria
