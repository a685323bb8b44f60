// Native text layout: line breaks, word wrap within the box, single-line fields, drawing.
#include "platform/render/TextPainter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace platform {
namespace {

// Checks text at two stages: the layout, which splits a string into measured lines, and the
// raster, which turns it into coloured pixels. Breaks that follow from the text alone are compared
// with exact lines. Those that depend on glyph widths are checked through rules that hold for
// whatever font is in use, and drawing is judged by where solid pixels fall in the box.
std::vector<std::string> linesOf(const std::string& text, const TextStyle& style) {
  std::vector<std::string> out;
  for (const auto& l : TextPainter::layout(text, style).lines) out.push_back(l.text);
  return out;
}

TEST(TextPainterTest, BreaksLinesByTheFieldsRules) {
  TextStyle multi;
  multi.multiline = true;
  multi.size = 20;
  multi.width = 1000;
  // The other styles are copies of multi, so a case differs from it just by the fields set here.
  TextStyle wrap = multi;
  wrap.wordWrap = true;
  wrap.width = 110;  // room for about one short word pair at 20 px
  TextStyle single = multi;
  single.multiline = false;
  struct Case {
    const char* name;
    std::string text;
    TextStyle style;
    std::vector<std::string> lines;
  };
  // "\r\n" counts as one break and a lone "\r" as another, so "a\r\nb\rc" gives three lines, not
  // four. Empty text still gives one empty line.
  const Case cases[] = {
      {"line breaks", "a\n\nb", multi, {"a", "", "b"}},
      {"carriage returns", "a\r\nb\rc", multi, {"a", "b", "c"}},
      {"single line keeps the first", "one\ntwo", single, {"one"}},
      {"no wrap keeps long lines", "one two three four five", multi, {"one two three four five"}},
      {"empty text", "", multi, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(linesOf(c.text, c.style), c.lines);
  }
  // Wrapped breaks depend on the font's widths: every line fits and no letter is lost.
  for (const std::string text : {"aa bb cc dd ee ff gg", "WWWWWWWWWW"}) {
    // The second text has no space to break at, so it can pass only if a long word is split.
    SCOPED_TRACE(text);
    auto layout = TextPainter::layout(text, wrap);
    EXPECT_GT(layout.lines.size(), 1u);
    std::string joined, expected;
    for (const auto& l : layout.lines) {
      // The gutter is taken off both sides of the box before text is fitted.
      EXPECT_LE(l.width, wrap.width - 2 * TextPainter::kGutter);
      EXPECT_TRUE(l.text.empty() || (l.text.front() != ' ' && l.text.back() != ' ')) << l.text;
      joined += l.text;
    }
    for (char ch : text)
      if (ch != ' ') expected += ch;
    // Spaces at a break may be dropped, so both sides are compared without them.
    joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
    EXPECT_EQ(joined, expected);
  }
}

TEST(TextPainterTest, DrawsInkInTheColourAndWhereTheAlignmentPutsIt) {
  TextStyle s;
  s.size = 30;
  s.bold = true;
  s.color = 0x00FF00;
  s.width = 300;
  for (auto align : {TextStyle::Align::Left, TextStyle::Align::Right}) {
    s.align = align;
    auto r = TextPainter::rasterise("HHH", s, 1);
    ASSERT_TRUE(r.bitmap && r.bitmap->valid());
    // Count ink in the left and right thirds.
    int left = 0, right = 0;
    bool green = false;
    for (int y = 0; y < r.bitmap->height(); ++y) {
      for (int x = 0; x < r.bitmap->width(); ++x) {
        uint32_t p = r.bitmap->getPixel32(x, y);
        // The top byte is alpha; faint edge pixels are not counted as ink.
        if ((p >> 24) < 200) continue;
        // Bitmap columns are not box positions: with an origin of 250 at scale 1, column 10 lies
        // at 260, in the right third.
        double boxX = r.originX + x / r.scale;  // the raster keeps only the inked part
        if (boxX < 100) ++left;
        if (boxX >= 200) ++right;
        if (p == 0xFF00FF00u) green = true;
      }
    }
    EXPECT_TRUE(green);
    if (align == TextStyle::Align::Left) {
      EXPECT_GT(left, 0);
      EXPECT_EQ(right, 0);
    } else {
      EXPECT_EQ(left, 0);
      EXPECT_GT(right, 0);
    }
  }
}

}  // namespace
}  // namespace platform
