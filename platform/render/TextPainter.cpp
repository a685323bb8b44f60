// Native text laid out and drawn with cairo's text in DejaVu Sans.
#include "platform/render/TextPainter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr const char* kFace = "DejaVu Sans";

// A scratch context for measuring, one per thread of drawing (there is one).
struct Measurer {
  // Nothing is drawn here, only measured, so one pixel will do. The surface must stay declared
  // before the context, which is created from it.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  ~Measurer() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

// Used for both measuring and painting, so that the widths found by layout hold for the glyphs
// drawn. Sizes below 1 count as 1.
void selectFont(cairo_t* cr, const TextStyle& style) {
  cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL,
                         style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, std::max(1.0, style.size));
}

// Byte length of the UTF-8 character that starts at s[i].
std::size_t charLength(const std::string& s, std::size_t i) {
  // The high bits of the first byte give the length: 0xC3 starts with 110, so 2 bytes. A byte that
  // cannot start a character counts as 1, which keeps loops over damaged text moving.
  auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  // A character cut off by the end of the string yields only the bytes left.
  return std::min(n, s.size() - i);
}

std::size_t charCount(const std::string& s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += charLength(s, i)) ++n;
  return n;
}

// The font must already be selected on the context. The advance is used instead of the inked width
// so that blanks count, and spacing is added after the last character too: three characters at
// spacing 2 add 6.
double measure(cairo_t* cr, const std::string& s, const TextStyle& style) {
  if (s.empty()) return 0;
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  return e.x_advance + style.letterSpacing * static_cast<double>(charCount(s));
}

// There is at least one paragraph, even for empty text. CR LF counts as one break, and a break at
// the end adds an empty paragraph.
std::vector<std::string> paragraphs(const std::string& text, bool multiline) {
  std::vector<std::string> out(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      // A single-line field shows only what stands before the first break.
      if (!multiline) break;
      out.emplace_back();
    } else {
      out.back() += c == '\t' ? ' ' : c;
    }
  }
  return out;
}

}  // namespace

// Works in unscaled units throughout, so the line breaks do not depend on the scale the text is
// later rasterised at.
TextPainter::Layout TextPainter::layout(const std::string& text, const TextStyle& style) {
  Measurer m;
  selectFont(m.cr, style);
  cairo_font_extents_t fe;
  cairo_font_extents(m.cr, &fe);
  Layout out;
  out.ascent = fe.ascent;
  out.lineHeight = fe.ascent + fe.descent + style.leading;
  // The gutter is taken off on both sides; only wrapping uses this width.
  const double room = std::max(1.0, style.width - 2 * kGutter);

  // Trailing blanks go before the line is measured, so they do not shift centred or right-aligned
  // text.
  auto push = [&](std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    double w = measure(m.cr, line, style);
    out.textWidth = std::max(out.textWidth, w);
    out.lines.push_back({std::move(line), w});
  };

  for (const auto& para : paragraphs(text, style.multiline)) {
    if (!style.wordWrap) {
      push(para);
      continue;
    }
    // Words are added while they fit. An empty paragraph skips the loop and still pushes its empty
    // line, which keeps blank lines in the text.
    std::string line;
    std::size_t i = 0;
    while (i < para.size()) {
      // The next word with the blanks before it.
      std::size_t start = i;
      while (i < para.size() && para[i] == ' ') ++i;
      while (i < para.size() && para[i] != ' ') ++i;
      std::string word = para.substr(start, i - start);
      std::string candidate = line + word;
      // An empty line takes the word whatever its width; the character loop below then cuts it to
      // size.
      if (line.empty() || measure(m.cr, candidate, style) <= room) {
        line = std::move(candidate);
      } else {
        push(line);
        // The blanks at the break are dropped. For a word of blanks alone the search finds nothing
        // and returns npos, so the erase clears it entirely.
        word.erase(0, word.find_first_not_of(' '));
        line = word;
      }
      // A single word wider than the box breaks between characters.
      while (measure(m.cr, line, style) > room && charCount(line) > 1) {
        // Finds the longest start of the line that fits, stepping by whole characters so that no
        // UTF-8 sequence is split.
        std::size_t cut = 0, fit = 0;
        while (cut < line.size()) {
          std::size_t next = cut + charLength(line, cut);
          if (measure(m.cr, line.substr(0, next), style) > room) break;
          cut = next;
          fit = cut;
        }
        // At least one character is taken even when it is wider than the room, otherwise the loop
        // would never end.
        if (fit == 0) fit = charLength(line, 0);
        push(line.substr(0, fit));
        line = line.substr(fit);
        line.erase(0, line.find_first_not_of(' '));
      }
    }
    push(line);
  }
  // Gutters are not included; whoever needs the box height adds them.
  out.textHeight = out.lineHeight * static_cast<double>(out.lines.size());
  return out;
}

void TextPainter::paint(cairo_t* cr, const Layout& layout, const TextStyle& style) {
  cairo_save(cr);
  selectFont(cr, style);
  cairo_set_source_rgb(cr, ((style.color >> 16) & 0xFF) / 255.0, ((style.color >> 8) & 0xFF) / 255.0,
                       (style.color & 0xFF) / 255.0);
  // Without a height the box follows the text, so there is nothing to clip to.
  if (style.height > 0) {
    cairo_rectangle(cr, 0, 0, style.width, style.height);
    cairo_clip(cr);
  }
  // Cairo places text by its baseline, which lies one ascent below the top of the line.
  double y = kGutter + layout.ascent;
  for (const auto& line : layout.lines) {
    double x = lineX(line, style);
    // Cairo has no letter spacing here, so spaced text is drawn one character at a time, moving on
    // by the same advance plus spacing that measure counted.
    if (style.letterSpacing == 0) {
      cairo_move_to(cr, x, y);
      cairo_show_text(cr, line.text.c_str());
    } else {
      for (std::size_t i = 0; i < line.text.size();) {
        std::size_t n = charLength(line.text, i);
        std::string ch = line.text.substr(i, n);
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, ch.c_str());
        cairo_text_extents_t e;
        cairo_text_extents(cr, ch.c_str(), &e);
        x += e.x_advance + style.letterSpacing;
        i += n;
      }
    }
    y += layout.lineHeight;
  }
  cairo_restore(cr);
}

// Relies on the width layout stored in the line. Centring uses the full box: a line of 60 in a box
// of 100 starts at 20, and one of 120 at -10.
double TextPainter::lineX(const Line& line, const TextStyle& style) {
  if (style.align == TextStyle::Align::Center) return (style.width - line.width) / 2;
  if (style.align == TextStyle::Align::Right) return style.width - kGutter - line.width;
  return kGutter;
}

namespace {

// Only the inked part of the box is kept: most of a field's box is empty.
Rect inkOf(const TextPainter::Layout& l, const TextStyle& style) {
  constexpr double kOverhang = 3;  // glyphs may reach past their advance
  const double boxWidth = std::max(1.0, style.width);
  const double boxHeight = style.height > 0 ? style.height : l.textHeight + 2 * TextPainter::kGutter;
  // The bounds start reversed so that the first line with text sets both. Without such a line they
  // stay reversed, and the box becomes one unit wide below.
  double left = boxWidth, right = 0;
  for (const auto& line : l.lines) {
    if (line.text.empty()) continue;
    double x = TextPainter::lineX(line, style);
    left = std::min(left, x - kOverhang);
    right = std::max(right, x + line.width + kOverhang);
  }
  // Rounded outwards to whole units and kept within the box: a line at 20.4 reaches out to 17.4
  // and gives a left edge of 17.
  left = std::max(0.0, std::floor(left));
  right = std::min(boxWidth, std::ceil(right));
  // The ink box starts at the top of the field, so this bottom edge is also its height.
  double bottom = std::min(boxHeight, std::ceil(l.textHeight + 2 * TextPainter::kGutter + kOverhang));
  if (right <= left) right = left + 1;
  return {left, 0, right - left, std::max(1.0, bottom)};
}

}  // namespace

Rect TextPainter::inkBox(const std::string& text, const TextStyle& style) { return inkOf(layout(text, style), style); }

TextPainter::Raster TextPainter::rasterise(const std::string& text, const TextStyle& style, double scale) {
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  Layout l = layout(text, style);
  Raster r;
  r.scale = scale;
  // The box is reported at full size, while the bitmap covers only the inked part, placed by the
  // origin.
  r.boxWidth = std::max(1.0, style.width);
  r.boxHeight = style.height > 0 ? style.height : l.textHeight + 2 * kGutter;
  const Rect ink = inkOf(l, style);
  const double left = ink.x, right = ink.right(), bottom = ink.height;
  r.originX = left;
  r.originY = 0;
  // Rounded up so that a partly covered pixel is kept, 51 units at 1.5 giving 77, and held between
  // 1 and 8192 pixels a side.
  int pw = std::clamp(static_cast<int>(std::ceil((right - left) * scale)), 1, 8192);
  int ph = std::clamp(static_cast<int>(std::ceil(std::max(1.0, bottom) * scale)), 1, 8192);
  r.bitmap = std::make_shared<BitmapData>(pw, ph, true, 0);
  // The caller still gets the scale, origin and box, with a bitmap that is not valid.
  if (!r.bitmap->valid()) return r;
  cairo_t* cr = cairo_create(r.bitmap->surface());
  // Scaling comes first so that the shift below is in text units: an ink edge at 17 then lands on
  // pixel 0 at any scale.
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -r.originX, -r.originY);
  paint(cr, l, style);
  cairo_destroy(cr);
  r.bitmap->markChanged();
  return r;
}

}  // namespace platform
