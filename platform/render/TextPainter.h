// Native text: lays out and draws a text field's text in DejaVu Sans with cairo.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/Rect.h"

typedef struct _cairo cairo_t;

namespace platform {

struct TextStyle {
  enum class Align { Left, Center, Right };
  double size = 12;  // pixels per em
  bool bold = false;
  uint32_t color = 0x000000;  // 0xRRGGBB
  Align align = Align::Left;
  double width = 100;  // the field's box; text wraps within it less the gutters
  double height = 0;   // 0: as tall as the text
  bool wordWrap = false;
  bool multiline = false;
  double letterSpacing = 0;  // extra pixels after each character
  double leading = 0;        // extra pixels between lines
};

class TextPainter {
 public:
  // Space kept clear inside the box on every side.
  static constexpr double kGutter = 2;

  struct Line {
    std::string text;
    double width = 0;
  };
  struct Layout {
    std::vector<Line> lines;
    double lineHeight = 0;
    double ascent = 0;
    double textWidth = 0;   // the widest line
    double textHeight = 0;  // all lines
  };

  // Breaks the text into lines: at line breaks (a single-line field keeps the first one),
  // and, with wordWrap, between words so that each line fits the width less the gutters.
  static Layout layout(const std::string& text, const TextStyle& style);
  // Draws the laid-out text with the box's top-left at the context's origin.
  static void paint(cairo_t* cr, const Layout& layout, const TextStyle& style);
  // Where a line starts in the box, by the alignment.
  static double lineX(const Line& line, const TextStyle& style);

  // A raster of the box's inked part at a display scale: the bitmap's (0, 0) sits at
  // (originX, originY) of the box.
  struct Raster {
    std::shared_ptr<BitmapData> bitmap;
    double scale = 1;
    double originX = 0;
    double originY = 0;
    double boxWidth = 0;
    double boxHeight = 0;
  };
  static Raster rasterise(const std::string& text, const TextStyle& style, double scale);
  // The part of the box a raster of the text keeps, in the box's own units, made or not.
  static Rect inkBox(const std::string& text, const TextStyle& style);
};

}  // namespace platform
