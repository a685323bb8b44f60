// Bitmap text field: setters, drawing size, alignment, tint and clearing.
#include "ztBitmapFont/ZtTextField.h"

#include <gtest/gtest.h>

#include <functional>

#include "TestFont.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "ztBitmapFont/ZtTextAlign.h"

namespace pelloria {
namespace {

// Checks the bitmap text field from its setters to the finished pixels. Each test starts from a
// field 100 wide with the test font, whose small letters advance 10 and blank 5, changes settings,
// and then looks at the draw count, the drawn lines, the bitmap's size or its colour and scale. A
// setter redraws at once when a text is present, so the order of calls decides how often a field
// is drawn.
std::shared_ptr<ZtTextField> field(int width = 100) {
  auto f = std::make_shared<ZtTextField>(test::makeTestFont());
  f->setWidth(width);
  return f;
}

// Ink is any pixel whose alpha, the top byte, is not zero; its colour does not matter.
bool anyInk(const platform::BitmapData& b) {
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.getPixel32(x, y) >> 24) return true;
  return false;
}

TEST(ZtTextField, EachSetterRedrawsOnlyOnAChange) {
  auto f = field();
  f->setText("ab");
  // Only the text counts as a drawing; the width set before it drew nothing.
  ASSERT_EQ(f->drawCount(), 1);
  using Setter = std::function<void(ZtTextField&)>;
  // All setters run on the same field, so the order matters: the background must be on before its
  // colour is changed, or that colour would cause no redraw. Each value must also differ from what
  // the field holds by then.
  const std::pair<const char*, Setter> setters[] = {
      {"text", [](ZtTextField& t) { t.setText("abc"); }},
      {"width", [](ZtTextField& t) { t.setWidth(120); }},
      {"alignment", [](ZtTextField& t) { t.setAlignment(ZtTextAlign::RIGHT); }},
      {"multiLine", [](ZtTextField& t) { t.setMultiLine(true); }},
      {"wordWrap", [](ZtTextField& t) { t.setWordWrap(false); }},
      {"fixedWidth", [](ZtTextField& t) { t.setFixedWidth(false); }},
      {"letterSpacing", [](ZtTextField& t) { t.setLetterSpacing(2); }},
      {"lineSpacing", [](ZtTextField& t) { t.setLineSpacing(3); }},
      {"fontScale", [](ZtTextField& t) { t.setFontScale(0.5); }},
      {"autoUpperCase", [](ZtTextField& t) { t.setAutoUpperCase(true); }},
      {"padding", [](ZtTextField& t) { t.setPadding(2); }},
      {"outline", [](ZtTextField& t) { t.setOutline(true); }},
      {"background", [](ZtTextField& t) { t.setBackground(true); }},
      {"backgroundColor", [](ZtTextField& t) { t.setBackgroundColor(0x123456); }},  // redraws with a background
      {"numSpacesInTab", [](ZtTextField& t) { t.setNumSpacesInTab(2); }},
  };
  // The first call must draw exactly once, and the second, with the same value, not at all.
  for (const auto& [name, set] : setters) {
    int before = f->drawCount();
    set(*f);
    EXPECT_EQ(f->drawCount(), before + 1) << name;
    set(*f);
    EXPECT_EQ(f->drawCount(), before + 1) << name << " again";
  }
  // Without a background its colour is only kept.
  auto g = field();
  g->setText("ab");
  g->setBackgroundColor(0x00FF00);
  EXPECT_EQ(g->drawCount(), 1);
  EXPECT_EQ(g->backgroundColor(), 0x00FF00u);
  // Refused and normalised values.
  g->setNumSpacesInTab(0);
  // Zero blanks for a tab is refused and the old count stays.
  EXPECT_EQ(g->numSpacesInTab(), 4);
  g->setLineSpacing(-7);
  // Line spacing and font scale lose their sign: -7 becomes 7 and -2 becomes 2.
  EXPECT_EQ(g->lineSpacing(), 7);
  g->setFontScale(-2);
  EXPECT_EQ(g->fontScale(), 2);
  g->setWidth(0.5);
  // A width below 1 is raised to 1, and a fraction is cut off, not rounded: 99.9 gives 99.
  EXPECT_EQ(g->fieldWidth(), 1);
  g->setWidth(99.9);
  EXPECT_EQ(g->fieldWidth(), 99);
  // Shadow and outline exclude each other; the one switched on last turns the other off.
  g->setShadow(true);
  g->setOutline(true);
  EXPECT_FALSE(g->shadow());
  g->setShadow(true);
  EXPECT_FALSE(g->outline());
}

// The glyphs stay white in the drawing, and the colour is a multiplier on the bitmap that shows
// it. That is why the draw count stays at 1 through all the colour changes.
TEST(ZtTextField, ColourRetintsWithoutANewLayoutAndWhiteKeepsTheAtlas) {
  auto f = field();
  f->setText("ab");
  EXPECT_TRUE(f->bitmap()->colorTransform().isIdentity());
  f->setColor(0xFF0000);
  EXPECT_EQ(f->drawCount(), 1);
  const auto& red = f->bitmap()->colorTransform();
  EXPECT_EQ(red.redMultiplier, 1.0);
  EXPECT_EQ(red.greenMultiplier, 0.0);
  EXPECT_EQ(red.blueMultiplier, 0.0);
  f->setColor(0x336699);
  // Each multiplier is the channel divided by 255: 0x66 is 102, which gives 0.4.
  EXPECT_DOUBLE_EQ(f->bitmap()->colorTransform().greenMultiplier, 0x66 / 255.0);
  f->setColor(0xFFFFFF);
  EXPECT_TRUE(f->bitmap()->colorTransform().isIdentity());  // no trace of the colours before
  EXPECT_EQ(f->drawCount(), 1);
  // The tint holds over a new drawing.
  f->setColor(0x00FF00);
  f->setText("abc");
  EXPECT_EQ(f->bitmap()->colorTransform().redMultiplier, 0.0);
}

// Clearing the text keeps a bitmap but wipes its pixels and its list of lines, so the old text
// cannot stay on screen.
TEST(ZtTextField, AnEmptyTextClearsTheDrawing) {
  auto f = field();
  f->setText("ab");
  ASSERT_TRUE(f->bitmapData);
  EXPECT_TRUE(anyInk(*f->bitmapData));
  f->setText("");
  ASSERT_TRUE(f->bitmapData);
  EXPECT_FALSE(anyInk(*f->bitmapData));
  EXPECT_TRUE(f->drawnLines().empty());
  f->setText("ab");
  EXPECT_TRUE(anyInk(*f->bitmapData));
  // A field that never had a text has nothing to show.
  auto g = field();
  g->setWidth(50);
  EXPECT_EQ(g->bitmapData, nullptr);
  EXPECT_EQ(g->drawCount(), 0);
}

// With no extras the drawing is the field's width plus 6 by the line height plus 6: 106 by 26.
// Padding counts on both sides, so 3 adds 6 each way. An outline adds 2 each way, a shadow 1 to
// the height alone. At half scale a line is 10 high, which gives 16.
TEST(ZtTextField, TheDrawingIsSizedByLinesPaddingAndOutline) {
  struct Case {
    const char* name;
    std::function<void(ZtTextField&)> setUp;
    int width, height;
  } cases[] = {
      {"one line", [](ZtTextField&) {}, 106, 26},
      {"three lines with spacing",
       [](ZtTextField& t) {
         t.setMultiLine(true);
         t.setLineSpacing(4);
         t.setText("a\nb\nc");
       },
       106, 3 * 20 + 2 * 4 + 6},
      {"padding", [](ZtTextField& t) { t.setPadding(3); }, 112, 32},
      {"outline", [](ZtTextField& t) { t.setOutline(true); }, 108, 28},
      {"shadow", [](ZtTextField& t) { t.setShadow(true); }, 106, 27},
      {"half scale", [](ZtTextField& t) { t.setFontScale(0.5); }, 106, 16},
      {"not fixed: the widest line",
       [](ZtTextField& t) {
         t.setFixedWidth(false);
         t.setText("aaaaaaaaaaaaaaa");
       },
       156, 26},
      {"nothing fits", [](ZtTextField& t) { t.setText("aaaaaaaaaaaaaaaaaaaaa"); }, 106, 7},
  };
  for (const auto& c : cases) {
    auto f = field();
    // The field is drawn once before the case's setting is applied, so the size must follow a
    // later change as well.
    f->setText("ab");
    c.setUp(*f);
    ASSERT_TRUE(f->bitmapData) << c.name;
    EXPECT_EQ(f->bitmapData->width(), c.width) << c.name;
    EXPECT_EQ(f->bitmapData->height(), c.height) << c.name;
    // The field was set to 100, yet its width reads as that of the drawing, margins included.
    EXPECT_EQ(f->width(), c.width) << c.name;  // reading the width gives the drawing's
  }
}

// Left-aligned lines start at 2. Centred ones share out the space left: "aB " is 10 + 12 + 5 = 27
// wide, so 73 / 2 = 36.5 gives 36. Right-aligned ones end 2 before the edge, and padding is added
// after that: 100 - 25 - 2 + 3 = 76. Without a fixed width the drawing's own width takes the place
// of the 100.
TEST(ZtTextField, LinesArePlacedByAlignment) {
  struct Case {
    int alignment;
    bool fixedWidth;
    int padding;
    const char* text;
    int x;
  } cases[] = {
      {ZtTextAlign::LEFT, true, 0, "ab", 2},
      {7, true, 0, "ab", 2},  // unknown codes align left
      // The last line keeps its trailing blank: "ab " is 25 wide.
      {ZtTextAlign::CENTER, true, 0, "ab", 37},  // (100 - 25) / 2, rounded down
      {ZtTextAlign::CENTER, true, 0, "abc", 32},
      {ZtTextAlign::CENTER, true, 0, "aB", 36},
      {ZtTextAlign::RIGHT, true, 0, "ab", 73},  // 100 - 25 - 2
      {ZtTextAlign::RIGHT, true, 3, "ab", 76},
      {ZtTextAlign::CENTER, false, 0, "aaaaaaaaaaaaaaa", 3},  // (156 - 150) / 2
      {ZtTextAlign::RIGHT, false, 2, "aaaaaaaaaaaaaaa", 6},   // 160 - 150 - 4 - 2, plus padding
  };
  for (const auto& c : cases) {
    auto f = field();
    f->setAlignment(c.alignment);
    f->setFixedWidth(c.fixedWidth);
    f->setPadding(c.padding);
    f->setWordWrap(false);
    f->setText(c.text);
    // Must stop the test on failure, since the next check reads the first line.
    ASSERT_EQ(f->drawnLines().size(), 1u) << c.text;
    EXPECT_EQ(f->drawnLines()[0].x, c.x) << c.alignment << " " << c.text;
  }
  // Lines go down by the line height; the glyph sits at its offsets from the pen.
  auto f = field();
  f->setMultiLine(true);
  f->setLineSpacing(9);
  f->setText("a\nb");
  ASSERT_EQ(f->drawnLines().size(), 2u);
  EXPECT_EQ(f->drawnLines()[1].y, 20);  // line spacing does not move lines
  // The second line's pen is at 2, 20 and the glyph sits 1 right and 2 down from it, so its first
  // pixel is 3, 22. The pixels to the left and above must be clear.
  EXPECT_EQ(f->bitmapData->getPixel32(3, 22), 0xFFFFFFFFu);
  EXPECT_EQ(f->bitmapData->getPixel32(2, 22), 0u);
  EXPECT_EQ(f->bitmapData->getPixel32(3, 21), 0u);
}

// A line too wide for the field is drawn at full size, and the bitmap is then scaled by the
// field's width over the line's width plus 4. Fourteen letters take 140, so the scale is 100 /
// 144; fifteen letters and two blanks take 160, so it is 100 / 164.
TEST(ZtTextField, ATitleWiderThanItsFieldIsDrawnWholeAndScaledIntoIt) {
  struct Case {
    const char* text;
    int alignment;
    double scale;  // of the drawing
  } cases[] = {
      {"abcdefgh", ZtTextAlign::CENTER, 1},                   // 80 fits in 100
      {"abcdefghijklmn", ZtTextAlign::CENTER, 100.0 / 144},   // 140 and the margins
      {"abcde fghij klmno", ZtTextAlign::LEFT, 100.0 / 164},  // blanks kept, no word lost
      {"abcdefghijklmn", ZtTextAlign::RIGHT, 100.0 / 144},
  };
  for (const auto& c : cases) {
    auto f = field();
    f->setShrinkToFit(true);
    f->setAlignment(c.alignment);
    // Wrapping is on, yet the text must stay on one line: shrinking takes precedence.
    f->setWordWrap(true);
    f->setText(c.text);
    ASSERT_EQ(f->drawnLines().size(), 1u) << c.text;
    const auto& line = f->drawnLines()[0];
    std::string shown = ZtTextLayout::encode(line.text);
    if (!shown.empty() && shown.back() == ' ') shown.pop_back();  // a fitting line keeps its blank
    EXPECT_EQ(shown, c.text);
    EXPECT_DOUBLE_EQ(f->bitmap()->scaleX(), c.scale) << c.text;
    EXPECT_DOUBLE_EQ(f->bitmap()->scaleY(), c.scale) << c.text;
    // Scaled, the line stays within the field's width.
    EXPECT_GE(line.x * c.scale, 0) << c.text;
    // Half a pixel of tolerance at the right edge.
    EXPECT_LE((line.x + line.width) * c.scale, 100.5) << c.text;
  }
  // Without it the same title is cut; a shorter text afterwards is drawn at full size again.
  auto cut = field();
  cut->setWordWrap(false);
  cut->setText("abcdefghijklmn");
  // Ten letters would fill the 100 exactly, but the cut falls one letter earlier and leaves nine.
  EXPECT_EQ(ZtTextLayout::encode(cut->drawnLines().at(0).text), "abcdefghi");
  auto f = field();
  f->setShrinkToFit(true);
  f->setText("abcdefghijklmn");
  // The same field first shrinks and then does not, so neither the scale nor the shifted position
  // of the long title may carry over.
  f->setText("abc");
  EXPECT_DOUBLE_EQ(f->bitmap()->scaleX(), 1);
  EXPECT_DOUBLE_EQ(f->bitmap()->y(), 0);
}

// A drawing of unchanged size is written into the same pixel buffer, so whoever holds that pointer
// sees the new text. Two lines need a height of 46 instead of 26; that makes a new buffer, and the
// bitmap on display must be switched to it.
TEST(ZtTextField, ARedrawOfTheSameSizeReusesTheBitmap) {
  auto f = field();
  f->setText("ab");
  auto first = f->bitmapData;
  f->setText("cd");
  EXPECT_EQ(f->bitmapData, first);
  EXPECT_EQ(f->bitmap()->bitmapData(), first);
  f->setMultiLine(true);
  f->setText("ab\ncd");
  EXPECT_NE(f->bitmapData, first);
  EXPECT_EQ(f->bitmap()->bitmapData(), f->bitmapData);
  EXPECT_TRUE(f->bitmap()->smoothing());
}

// At scale 0 the field still gets a bitmap, but an empty one. After destroy the font, the drawing
// and the children are gone, and setting a text must cope with the null font.
TEST(ZtTextField, ZeroScaleDrawsNoLinesAndDestroyReleasesEverything) {
  auto f = field();
  f->setFontScale(0);
  f->setText("ab");
  ASSERT_TRUE(f->bitmapData);
  EXPECT_FALSE(anyInk(*f->bitmapData));
  f->destroy();
  EXPECT_EQ(f->font(), nullptr);
  EXPECT_EQ(f->bitmapData, nullptr);
  EXPECT_EQ(f->numChildren(), 0);
  f->setText("cd");  // without a font nothing is drawn
  EXPECT_EQ(f->bitmapData, nullptr);
}

}  // namespace
}  // namespace pelloria
